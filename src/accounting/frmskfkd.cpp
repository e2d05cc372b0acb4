/*
 * Runs the entry window shared by receipts and payments, with kind_ supplying the wording, the
 * balance and the moment of confirmation. The partner boxes refresh the balance through
 * show_balance, and the lines are typed into the grid through lines_ and tt. cmdok_Click commits
 * an open cell, gathers document(), checks and saves it, may pass on to settlement, and then
 * blanks the window with the same three calls that end the constructor. Its prompts let the window
 * be closed meanwhile, so it tests alive before touching members again.
 */
#include "accounting/frmskfkd.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/settle_handover.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "data/lists_yg.h"
#include "data/lists_yhzh.h"
#include "dialogs/frmdate.h"
#include "dialogs/frmgetyhzh.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "print/frmprn.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using dao::Money;
using platform::addControl;

frmskfkd::frmskfkd(const SkfkdKind& kind, const QString& name, QWidget* parent)
    : ChildWindow(name, parent), kind_(kind)
{
    openMaximized = true;
    setWindowTitle(kind.name);
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(8000));

    const DocButtons bar = add_doc_buttons(this, kind.name, QStringLiteral("&C关 闭"));
    cmdok = bar.cmdok;
    cmdprn = bar.cmdprn;
    cmdcancel = bar.cmdcancel;
    lbmain = bar.lbmain;

    auto combo = [this](const char* n, int left, int top, int width) {
        auto* c = addControl<QComboBox>(this, n, left, top, width, 330);
        c->setEditable(true);
        bind_cmb_auto(c);
        return c;
    };
    dw.build(this, 120, 600);

    add_caption(this, kind.balance, 4700, 1000);
    // The object name follows the direction: a positive sign gives the receivable box, any other
    // the payable one.
    txtye = add_box(this, kind.sign > 0 ? "txtysk" : "txtyfk", 6000, 1000, 1800);
    txtye->setEnabled(false);
    add_caption(this, QStringLiteral("合计%1金额：").arg(kind.verb), 4700, 1400);
    txthjje = add_box(this, "txthjje", 6000, 1400, 1800);
    for (QLineEdit* b : {txtye, txthjje}) {
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        b->setStyleSheet(QStringLiteral("background:#ffc0c0"));
    }
    add_caption(this, QStringLiteral("单据号："), 8000, 600);
    txtdjh = add_box(this, "txtdjh", 8900, 600, 2200);
    add_caption(this, QStringLiteral("经办人："), 8000, 1000);
    cmbjbr = combo("cmbjbr", 8900, 1000, 2200);
    add_caption(this, QStringLiteral("日  期："), 8000, 1400);
    txtsj1 = add_box(this, "txtsj1", 8900, 1400, 1900);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 10800, 1400, 300, 330);
    imgsj1->setText(QStringLiteral("…"));

    const EditGrid grid = add_edit_grid(this, 120, 1850, 11000, 5700, [this](int key) { msf_KeyDown(key); },
                                        [this](int key) { tt_KeyDown(key); });
    msf = grid.msf;
    tt = grid.tt;

    // Ties the line logic to this window's grid, editor and total box; msf_init and both key
    // handlers work through it, so it must be set before they run.
    lines_ = {msf, tt, txthjje};
    dw.connectChecks([this] { show_balance(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(dw.cmdgetdw, &QToolButton::clicked, this, [this] { dw.pick(this, kind_.name); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { imgsj1_Click(); });

    init_header();
    msf_init();
    dw.fill();
}

void frmskfkd::init_header()
{
    cmbjbr->clear();
    for (int i = 1; i <= g_ygxx.count(); ++i) cmbjbr->addItem(g_yg_xm(i));
    // Qt selects the first employee as soon as it is added; clearing index and text leaves the
    // choice to the user.
    cmbjbr->setCurrentIndex(-1);
    cmbjbr->setEditText(QString());
    txtdjh->clear();
    txtsj1->setText(long_date_text(QDate::currentDate()));
    txthjje->clear();
}

void frmskfkd::msf_init() { lines_.init(QStringLiteral("银行帐户")); }

// Looks the balance up by partner type and code, not by name, so it has to run again whenever code
// changes the partner boxes.
void frmskfkd::show_balance()
{
    txtye->setText(money_text(skfkd_balance(kind_, dw.dwlx(), dw.cmbdwbh->currentText())));
}

// Needs no test for a locked window, because nothing in this class disables cmdok.
void frmskfkd::msf_KeyDown(int keyCode) { lines_.open(keyCode); }

void frmskfkd::tt_KeyDown(int keyCode) { lines_.commit(keyCode, [this](const QString& typed) { select_yhzh(typed); }); }

// 键入了别的帐户名称：帐户列表里有（本机没有时从表里重新载入一次再找）就写进格，没有时说明，格子不变。
// 没有键入别的时打开帐户窗口；窗口关掉而没有选时格子不变
void frmskfkd::select_yhzh(const QString& typed)
{
    // Copied before a prompt or picker opens, so the result goes to the row being edited even if
    // lines_.editRow changes meanwhile.
    const int row = lines_.editRow;
    // Empty text, or text equal to what the cell already holds, names no new account and leads to
    // the picker.
    if (!typed.isEmpty() && typed != msf->textMatrix(row, 0)) {
        // findTyped gives a position counted from 1, with 0 for no match, so it can serve as the
        // condition. A result of 3 writes the name stored for account 3, not the text as typed.
        if (const int i = g_yhzh.findTyped(&Yhzh::mc, typed)) msf->setTextMatrix(row, 0, g_yhzh_mc(i));
        else ui::msgbox(QStringLiteral("找不到银行帐户“%1”，请查对！").arg(typed), ui::vbOKOnly, ui::kPromptTitle);
        return;
    }
    if (const auto chosen = frmgetyhzh::pick(this, kind_.name)) msf->setTextMatrix(row, 0, *chosen);
}

Skfkd frmskfkd::document() const
{
    Skfkd d;
    d.rq = txtsj1->text();
    d.dwlx = dw.dwlx();
    d.dwmc = dw.cmbdwmc->currentText();
    d.dwbh = dw.cmbdwbh->currentText();
    d.typed = dw.partner();
    d.djh = txtdjh->text();
    d.jbr = cmbjbr->currentText();
    for (int r = 1; r < msf->rows(); ++r)
        d.lines.push_back({msf->textMatrix(r, 0), msf->textMatrix(r, 1), lines_.amount(r)});
    return d;
}

void frmskfkd::cmdok_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_KeyDown(0);
    // One question, asked at one of two points: with askFirst before the check, otherwise only
    // after the check has passed.
    auto confirmed = [] {
        return ui::msgbox(QStringLiteral("你确认要增加单据吗？"), ui::vbYesNo, ui::kPromptTitle) == ui::vbYes;
    };
    // 每个提示开着时窗口都可能被关掉：之后窗口没了就不再碰它
    const platform::Alive alive(this);
    Skfkd d = document();
    // The order inside the condition matters: alive is tested after the prompt has returned, since
    // the window may have been closed while it was open.
    if (kind_.askFirst && (!confirmed() || !alive)) return;
    const bool checked = check_skfkd(kind_, d);
    if (!alive) return;
    dw.show({d.dwbh, d.dwmc});      // 键入的单位在表里现在的那一行：记在它名下（已在别处改动时也显示）
    // The partner boxes may just have been changed by dw.show, so the balance is looked up again.
    show_balance();
    if (!checked || (!kind_.askFirst && (!confirmed() || !alive))) return;
    lists::PartnerRow meant;
    const bool saved = save_skfkd(kind_, d, &meant);
    if (!alive) return;
    // Comes before the test of saved, so a partner row returned by save_skfkd is shown after a
    // failed save too.
    if (!meant.code.isEmpty()) {
        dw.show(meant);
        show_balance();
    }
    if (!saved) return;     // 已提示；单据留在窗口里

    const QString done = kind_.name + QStringLiteral("增加成功！");
    // Copied while the window is known to exist: it may be gone once the next prompt is answered,
    // and the hand-over then uses only local values.
    const QString staff = txtdqgh->text();
    // Partners of this type get a plain notice; the others are also asked whether to go on to
    // settlement, and only Yes starts it.
    if (d.dwlx == QStringLiteral("往来单位")) ui::msgbox(done, ui::vbOKOnly, ui::kPromptTitle);
    else if (ui::msgbox(done + "\r\r" + QStringLiteral("现在开始分配单据吗?"), ui::vbYesNo, ui::kPromptTitle) == ui::vbYes)
        hand_over_to_settlement({d.dwlx, staff, meant.code, d.rq});
    if (!alive) return;
    init_header();
    msf_init();
    dw.fill();
}

void frmskfkd::cmdcancel_Click()
{
    QCoreApplication::processEvents();
    close();        // 有没保存的行时先问（confirmClose）
}

// Closing the editor first makes an amount that is still being typed count towards the sum.
bool frmskfkd::hasUnsavedChanges()
{
    if (!tt->isHidden()) tt_KeyDown(0);
    return lines_.sum() > Money();
}

void frmskfkd::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, kind_.name,
               kind_.verb + QStringLiteral("单位：") + dw.cmbdwmc->currentText() + QString(5, ' ') + QStringLiteral("本次") +
                   kind_.verb + QStringLiteral("：：") + txthjje->text(),
               QString());
    ui::showModal(&f);
}

void frmskfkd::imgsj1_Click() { frmdate::popup(imgsj1, txtsj1, 1600); }

void frmskfkd::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
