/*
 * Runs one entry window for two kinds of document, expenses and other income; kind_ and look_of
 * supply the differences. The constructor builds the widgets and then blanks them with init_dj,
 * msf_init, dw.fill and select_default_account, the same calls that follow a successful save. Grid
 * cells are edited through lines_ and tt, with the category handed to an account picker.
 * document() gathers the widgets into a Qtsz for checking and saving, and show_document does the
 * reverse for a loaded one. The enabled state of cmdok tells whether the document may be edited.
 */
#include "accounting/frmqtsz.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "accounting/frmkjkmlb.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "data/lists_yhzh.h"
#include "dialogs/frmdate.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "print/frmprn.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using dao::Money;
using platform::addControl;

namespace {

// 两个窗口只在窗口上不同的地方
struct Look {
    QString category;       // 表格第 0 列
    QString account;        // 帐户的标签
    QString node;           // 打开会计科目窗口时选中的科目
    bool printTotal;        // 打印的副标题带合计
};

// Compares addresses, not contents, so the argument must be the global object itself: a copy of
// kQtsr would get the expense wording.
Look look_of(const QtszKind& k)
{
    if (&k == &kQtsr)
        return {QStringLiteral("收入类别"), QStringLiteral("收款帐户："), QStringLiteral("__调帐收入"), false};
    return {QStringLiteral("费用类别"), QStringLiteral("支出帐户："), QStringLiteral("__调帐亏损"), true};
}

} // namespace

frmqtsz::frmqtsz(const QtszKind& kind, const QString& name, QWidget* parent)
    : ChildWindow(name, parent), kind_(kind)
{
    const Look look = look_of(kind);
    setWindowTitle(kind.name);
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(8000));

    const DocButtons bar = add_doc_buttons(this, kind.name, QStringLiteral("&C关 闭"));
    cmdok = bar.cmdok;
    cmdprn = bar.cmdprn;
    cmdcancel = bar.cmdcancel;
    lbmain = bar.lbmain;
    lbhc = addControl<QLabel>(this, "lbhc", 7500, 150, 1200, 375);
    lbhc->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));

    dw.build(this, 120, 600);
    add_caption(this, QStringLiteral("日  期："), 4800, 600);
    txtsj1 = add_box(this, "txtsj1", 5900, 600, 1900);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 7800, 600, 300, 330);
    imgsj1->setText(QStringLiteral("…"));
    add_caption(this, QStringLiteral("经办人："), 4800, 1000);
    cmbjbr = addControl<QComboBox>(this, "cmbjbr", 5900, 1000, 2200, 330);
    cmbjbr->setEditable(true);
    bind_cmb_auto(cmbjbr);
    Label7 = add_caption(this, look.account, 4800, 1400);
    cmbyhzh = addControl<QComboBox>(this, "cmbyhzh", 5900, 1400, 2200, 330);
    add_caption(this, QStringLiteral("单据号："), 8300, 600);
    txtdjh = add_box(this, "txtdjh", 9400, 600, 1800);
    add_caption(this, QStringLiteral("系统单据号："), 8300, 1000);
    txtstdjbh = add_box(this, "txtstdjbh", 9400, 1000, 1800);
    add_caption(this, QStringLiteral("合计金额："), 8300, 1400);
    txthjje = add_box(this, "txthjje", 9400, 1400, 1800);
    // These two are filled by the program, from the counter and from the lines, so typing into
    // them is blocked.
    for (QLineEdit* b : {txtstdjbh, txthjje}) {
        b->setReadOnly(true);
        b->setStyleSheet(QStringLiteral("background:#ffffc0"));
    }
    txthjje->setAlignment(Qt::AlignRight);
    add_caption(this, QStringLiteral("备  注："), 120, 1800);
    txtbz = add_box(this, "txtbz", 1200, 1800, 10000);

    const EditGrid grid = add_edit_grid(this, 120, 2250, 11000, 5300, [this](int key) { msf_KeyDown(key); },
                                        [this](int key) { tt_KeyDown(key); });
    msf = grid.msf;
    tt = grid.tt;
    // Takes the widgets just created, so it must come after them and before msf_init, which works
    // through lines_.
    lines_ = {msf, tt, txthjje};

    // Nothing in this window depends on the outcome of a partner check, hence the empty callback.
    dw.connectChecks([] {});
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(dw.cmdgetdw, &QToolButton::clicked, this, [this] { dw.pick(this, kind_.name); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { imgsj1_Click(); });

    init_dj();
    msf_init();
    dw.fill();
    cmbyhzh->clear();
    // The account list counts from 1 and the combo box from 0, so account i becomes item i - 1;
    // select_default_account relies on this.
    for (int i = 1; i <= g_yhzh.count(); ++i) cmbyhzh->addItem(g_yhzh_mc(i));
    select_default_account();
}

// 第一个默认付款帐户；现金费用时留在现金
void frmqtsz::select_default_account()
{
    if (xjfy_) return;
    // Clearing first leaves no account selected when none is flagged. The first flagged one wins:
    // with accounts 2 and 4 flagged, the loop sets index 1 and stops.
    cmbyhzh->setCurrentIndex(-1);
    for (int i = 1; i <= g_yhzh.count(); ++i)
        if (g_yhzh_mrfk(i) == 1) {
            cmbyhzh->setCurrentIndex(i - 1);
            break;
        }
}

void frmqtsz::init_dj()
{
    cmbjbr->clear();
    for (int i = 1; i <= g_ygxx.count(); ++i) cmbjbr->addItem(g_yg_xm(i));
    // Qt makes the first item added to an empty combo box current, so without these two lines the
    // first employee would be filled in unasked.
    cmbjbr->setCurrentIndex(-1);
    cmbjbr->setEditText(QString());
    txtdjh->clear();
    txtbz->clear();
    txthjje->clear();
    txtsj1->setText(long_date_text(QDate::currentDate()));
    // The label's text and tag together mark a reversal and name its source document. Both are
    // cleared so that the next document does not inherit them.
    lbhc->clear();
    platform::setTag(lbhc, QString());
    dao::guarded(dao::Reads, [&] {
        // Only reads the counter, so opening the window uses up no number. The column name is put
        // in with arg because SQL cannot bind an identifier as a parameter.
        txtstdjbh->setText(djbh_text(openMain().scalar(QStringLiteral("SELECT [%1] FROM [后台编号表] LIMIT 1").arg(kind_.counter)).toLong()));
    });
}

void frmqtsz::msf_init() { lines_.init(look_of(kind_).category); }

// Works one way, as nothing sets xjfy_ back to false. From then on document() reports no partner
// and select_default_account leaves the account alone. It needs cmbyhzh to be filled already; if
// no entry has the cash name, findText gives -1 and nothing is selected.
void frmqtsz::xjfy_mode()
{
    xjfy_ = true;
    cmbyhzh->setCurrentIndex(cmbyhzh->findText(QStringLiteral("现金")));
    cmbyhzh->setEnabled(false);
    dw.setVisible(false);
    lbmain->setText(QStringLiteral("现金费用"));
    setWindowTitle(QStringLiteral("现金费用"));
}

// Disabling cmdok does more than block saving: msf_KeyDown and imgsj1_Click then do nothing, and
// hasUnsavedChanges returns false. The text boxes become read-only instead of disabled, so their
// text can still be selected and copied.
void frmqtsz::lock_all()
{
    cmdok->setEnabled(false);
    cmbjbr->setEnabled(false);
    cmbyhzh->setEnabled(false);
    for (QLineEdit* b : {txtsj1, txtbz, txtdjh}) b->setReadOnly(true);
}

void frmqtsz::msf_KeyDown(int keyCode)
{
    if (cmdok->isEnabled()) lines_.open(keyCode);
}

// The typed text is dropped on purpose, because a category may come only from the picker.
void frmqtsz::tt_KeyDown(int keyCode) { lines_.commit(keyCode, [this](const QString&) { select_kjkm(); }); }

// 会计科目窗口：只认路径上有“费用合计”（收入为“其它收入”）的末级科目；不选就关掉时类别格清空
void frmqtsz::select_kjkm()
{
    auto* picker = new frmkjkmlb;
    // The picker must outlive its own closing, since it is deleted by hand after showModal
    // returns; deleting on close as well would free it twice.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->GET_FRM(this);
    picker->lbfrom->setText(kind_.name);
    // The tag of msf carries the answer back. It is emptied first so that an earlier choice cannot
    // be taken for a new one.
    platform::setTag(msf, QString());
    const QString node = look_of(kind_).node;
    // Both key forms are tried, and when both nodes exist the one with '=' ends up selected
    // because it comes second.
    for (const QString& key : {'_' + node, '=' + node})
        if (QTreeWidgetItem* n = platform::findNode(picker->tv, key)) picker->tv->setCurrentItem(n);
    picker->txtdqgh->setText(txtdqgh->text());
    ui::showModal(picker);
    delete picker;
    msf->setTextMatrix(lines_.editRow, 0, platform::tagOf(msf));
}

Qtsz frmqtsz::document() const
{
    Qtsz d;
    d.rq = txtsj1->text();
    d.gh = txtdqgh->text();
    d.jbr = cmbjbr->currentText();
    d.djh = txtdjh->text();
    d.stdjbh = txtstdjbh->text();
    d.bz = txtbz->text();
    d.hc = lbhc->text();
    d.hcOf = platform::tagOf(lbhc);
    d.yhzh = cmbyhzh->currentText();
    // The partner fields below are filled in either case, so users of the document must look at
    // this flag before relying on them.
    d.withPartner = !xjfy_;
    d.dwlx = dw.dwlx();
    d.dwmc = dw.cmbdwmc->currentText();
    d.dwbh = dw.cmbdwbh->currentText();
    d.typed = dw.partner();
    // Takes each row below the titles, blank ones included; nothing is filtered out here.
    for (int r = 1; r < msf->rows(); ++r)
        d.lines.push_back({msf->textMatrix(r, 0), msf->textMatrix(r, 1), lines_.amount(r)});
    return d;
}

void frmqtsz::cmdok_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_KeyDown(0);
    // Tested after processEvents, since a queued event may have locked the window in the meantime.
    if (!cmdok->isEnabled()) return;
    const platform::Alive alive(this);      // 提示开着时窗口可能被关掉：之后不再碰它
    Qtsz d = document();
    const bool checked = check_qtsz(kind_, d);
    if (!alive) return;
    if (d.withPartner) dw.show({d.dwbh, d.dwmc});     // 键入的单位在表里现在的那一行（已在别处改动时也显示）
    if (!checked) return;
    // Shows the total of the document about to be saved, taken from d and not from the grid.
    txthjje->setText(money_text(d.total()));
    // Receives a partner row from save_qtsz. After a failed save it is shown if it has a code;
    // with an empty code the partner boxes stay as they are.
    lists::PartnerRow meant;
    const bool saved = save_qtsz(kind_, d, &meant).has_value();
    if (!alive) return;
    if (!saved) {     // 已提示；单据留在窗口里
        if (!meant.code.isEmpty()) dw.show(meant);
        return;
    }
    ui::msgbox(kind_.name + QStringLiteral("增加成功！"), ui::vbOKOnly, ui::kPromptTitle);
    if (!alive) return;
    // Blanks the window for the next document; init_dj also reads the counter again, so the number
    // shown is up to date.
    init_dj();
    msf_init();
    dw.fill();
    select_default_account();
}

void frmqtsz::cmdcancel_Click()
{
    QCoreApplication::processEvents();
    close();        // 有没保存的行时先问（confirmClose）
}

// Commits an open cell first so that an amount just typed is counted. Only the sum matters: a line
// with a category and summary but no amount does not count as unsaved, nor does anything in a
// locked window.
bool frmqtsz::hasUnsavedChanges()
{
    if (!tt->isHidden()) tt_KeyDown(0);
    return cmdok->isEnabled() && lines_.sum() > Money();
}

void frmqtsz::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    const QString gap(5, ' ');
    QString sub = QStringLiteral("日期：") + txtsj1->text() + gap + QStringLiteral("经办人：") + cmbjbr->currentText() + gap +
                  QStringLiteral("单据号：") + txtdjh->text();
    if (look_of(kind_).printTotal) sub += gap + QStringLiteral("合计金额：") + money_text(lines_.sum());
    f.get_data(msf, PrnColumns::EveryVisible, kind_.name + QStringLiteral("单(系统单据号：") + txtstdjbh->text() + ')', sub,
               QStringLiteral("备注：") + txtbz->text());
    ui::showModal(&f);
}

void frmqtsz::imgsj1_Click()
{
    if (cmdok->isEnabled()) frmdate::popup(imgsj1, txtsj1);
}

void frmqtsz::show_document(const Qtsz& d, QtszLoad how)
{
    set_text_plain(cmbjbr, d.jbr);
    txtsj1->setText(d.rq);
    txtbz->setText(d.bz);
    lbhc->setText(d.hc);
    txtdjh->setText(d.djh);
    // Only viewing shows the stored number; a copy or a reversal is a new document and keeps the
    // one init_dj read.
    if (how == QtszLoad::View) txtstdjbh->setText(d.stdjbh);
    // Must come before xjfy_mode below, which replaces the account with cash.
    cmbyhzh->setCurrentIndex(cmbyhzh->findText(d.yhzh));
    if (!d.withPartner) {
        // An expense without a partner is a cash expense. Any other document without one leaves
        // the partner boxes untouched.
        if (&kind_ == &kFyzc) xjfy_mode();
    } else {
        dw.setPartner(d.dwlx, d.dwbh, d.dwmc);
    }
    // Sizes the grid to the document, so 3 lines give 4 rows with the titles.
    msf->setRows(int(d.lines.size()) + 1);
    int r = 1;
    for (const QtszLine& l : d.lines) {
        msf->setTextMatrix(r, 0, l.lb);
        msf->setTextMatrix(r, 1, l.zy);
        // r moves on only here, after the two text cells of the same row have been written.
        lines_.setAmount(r++, l.je);
    }
    msf->setRow(int(d.lines.size()));
    msf->setCol(2);
}

// The three loaders differ only in the mode they pass; when load_qtsz returns nothing, the window
// stays as it was.
void frmqtsz::msf_load(int stdjh)
{
    if (auto d = load_qtsz(kind_, stdjh, QtszLoad::View)) show_document(*d, QtszLoad::View);
}

void frmqtsz::copy_load(int stdjh)
{
    if (auto d = load_qtsz(kind_, stdjh, QtszLoad::Copy)) show_document(*d, QtszLoad::Copy);
}

void frmqtsz::hc_load(int stdjh)
{
    if (auto d = load_qtsz(kind_, stdjh, QtszLoad::Reverse)) show_document(*d, QtszLoad::Reverse);
}

void frmqtsz::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
