#include "accounting/frmskfkd.h"
#include "accounting/celleditor.h"
#include "accounting/settle_handover.h"
#include "accounting/voucher.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yg.h"
#include "data/settings_htxtsz.h"
#include "dialogs/frmdate.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "dialogs/frmgetyhzh.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "print/frmprn.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using dao::Money;
using platform::addControl;

namespace {

enum Col { cYhzh, cZy, cJe };
const QString kTitle = QStringLiteral("提示");

// 单位框：离开时查对，回车只刷新余额
class PartnerBoxFilter : public QObject {
public:
    PartnerBoxFilter(QComboBox* box, std::function<void()> leave, std::function<void()> enter)
        : QObject(box), leave_(std::move(leave)), enter_(std::move(enter))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) leave_();
        else if (e->type() == QEvent::KeyPress && platform::vbKeyCode(static_cast<QKeyEvent*>(e)) == platform::vbKeyReturn)
            enter_();
        return false;
    }

private:
    std::function<void()> leave_, enter_;
};

} // namespace

frmskfkd::frmskfkd(const SkfkdKind& kind, const QString& name, QWidget* parent)
    : ChildWindow(name, parent), kind_(kind)
{
    setWindowTitle(kind.name);
    resize(platform::twipsToPixels(11400), platform::twipsToPixels(8000));

    auto button = [this](const char* n, const QString& text, int left, int width) {
        auto* b = addControl<QPushButton>(this, n, left, 120, width, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    cmdok = button("cmdok", QStringLiteral("&Y确 认"), 120, 1200);
    cmdprn = button("cmdprn", QStringLiteral("&P打印、导出为文件"), 1380, 2000);
    cmdcancel = button("cmdcancel", QStringLiteral("&C关 闭"), 3440, 1200);
    cmdcancel->setShortcut(Qt::Key_Escape);
    lbmain = addControl<QLabel>(this, "lbmain", 5000, 90, 2400, 450);
    lbmain->setText(kind.name);
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    txtdqgh->setParent(this);
    platform::placeAt(txtdqgh, 9000, 150, 2000, 375);
    txtdqgh->show();

    auto caption = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        platform::placeAt(l, left, top + 40, 1300, 300);
    };
    auto box = [this](const char* n, int left, int top, int width) {
        return addControl<QLineEdit>(this, n, left, top, width, 330);
    };
    auto combo = [this](const char* n, int left, int top, int width) {
        auto* c = addControl<QComboBox>(this, n, left, top, width, 330);
        c->setEditable(true);
        bind_cmb_auto(c);
        return c;
    };
    caption(QStringLiteral("单位类型："), 120, 600);
    optkh = addControl<QRadioButton>(this, "optkh", 1200, 600, 700, 330);
    optgys = addControl<QRadioButton>(this, "optgys", 1950, 600, 900, 330);
    optwldw = addControl<QRadioButton>(this, "optwldw", 2900, 600, 1500, 330);
    optkh->setText(QStringLiteral("客户"));
    optgys->setText(QStringLiteral("供应商"));
    optwldw->setText(QStringLiteral("其它往来单位"));
    optkh->setChecked(true);
    caption(QStringLiteral("单位编号："), 120, 1000);
    cmbdwbh = combo("cmbdwbh", 1200, 1000, 2400);
    caption(QStringLiteral("单位名称："), 120, 1400);
    cmbdwmc = combo("cmbdwmc", 1200, 1400, 3000);
    cmdgetdw = addControl<QToolButton>(this, "cmdgetdw", 4200, 1400, 330, 330);
    cmdgetdw->setText(QStringLiteral("…"));

    caption(kind.balance, 4800, 1000);
    txtye = box(kind.sign > 0 ? "txtysk" : "txtyfk", 6000, 1000, 1800);
    txtye->setEnabled(false);
    caption(QStringLiteral("合计%1金额：").arg(kind.verb), 4800, 1400);
    txthjje = box("txthjje", 6000, 1400, 1800);
    for (QLineEdit* b : {txtye, txthjje}) {
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        b->setStyleSheet(QStringLiteral("background:#ffc0c0"));
    }
    caption(QStringLiteral("单据号："), 8000, 600);
    txtdjh = box("txtdjh", 8900, 600, 2200);
    caption(QStringLiteral("经办人："), 8000, 1000);
    cmbjbr = combo("cmbjbr", 8900, 1000, 2200);
    caption(QStringLiteral("日  期："), 8000, 1400);
    txtsj1 = box("txtsj1", 8900, 1400, 1900);
    imgsj1 = addControl<QToolButton>(this, "imgsj1", 10800, 1400, 300, 330);
    imgsj1->setText(QStringLiteral("…"));

    msf = addControl<platform::FlexGrid>(this, "msf", 120, 1850, 11000, 5700);
    tt = addControl<QLineEdit>(this, "tt", 0, 0, 1000, 300);
    tt->setFrame(false);
    tt->setStyleSheet(QStringLiteral("background:#c0c0c0;color:blue"));
    tt->hide();
    bind_cell_editor(tt, [this](int key) { tt_KeyDown(key); });

    for (QRadioButton* o : {optkh, optgys, optwldw}) connect(o, &QRadioButton::clicked, this, [this] { fill_dw_cmb(); });
    new PartnerBoxFilter(cmbdwmc, [this] { check_dwmc(); }, [this] { show_balance(); });
    new PartnerBoxFilter(cmbdwbh, [this] { check_dwbh(); }, [this] { show_balance(); });
    connect(cmbdwmc, &QComboBox::activated, this, [this] { check_dwmc(); });
    connect(cmbdwbh, &QComboBox::activated, this, [this] { check_dwbh(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(cmdgetdw, &QToolButton::clicked, this, [this] { cmdgetdw_Click(); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { imgsj1_Click(); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_KeyDown(0); });
    connect(msf, &platform::FlexGrid::keyDown, this, [this](int key, int) { msf_KeyDown(key); });
    connect(msf, &platform::FlexGrid::scrolled, this, [this] {
        if (!tt->isHidden()) tt_KeyDown(0);
    });

    init_header();
    msf_init();
    fill_dw_cmb();
}

QString frmskfkd::money_text(Money v) const { return platform::formatNumber(v, g_dj_xsd); }

QString frmskfkd::dwlx() const
{
    return optkh->isChecked() ? QStringLiteral("客户") : optgys->isChecked() ? QStringLiteral("供应商") : QStringLiteral("往来单位");
}

void frmskfkd::init_header()
{
    cmbjbr->clear();
    for (int i = 1; i <= g_ygxx.count(); ++i) cmbjbr->addItem(g_yg_xm(i));
    cmbjbr->setCurrentIndex(-1);
    cmbjbr->setEditText(QString());
    txtdjh->clear();
    txtsj1->setText(long_date_text(QDate::currentDate()));
    txthjje->clear();
}

void frmskfkd::msf_init()
{
    msf->clear();
    msf->setRows(50);
    msf->setCols(3);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList titles{"银行帐户", "摘要", "金额"};
    const int widths[] = {5000, 3500, 1500};
    for (int c = 0; c < 3; ++c) {
        msf->setTextMatrix(0, c, titles[c]);
        msf->setColWidth(c, widths[c]);
        msf->setColAlignment(c, c == cJe ? 6 : 0);     // 右上、左上
    }
    msf->setRow(1);
    msf->setCol(0);
}

void frmskfkd::fill_dw_cmb()
{
    cmbdwmc->clear();
    cmbdwbh->clear();
    auto fill = [this](const auto& list, auto name, auto code) {
        for (int i = 1; i <= list.count(); ++i) {
            cmbdwmc->addItem(list.at(i).*name);
            cmbdwbh->addItem(list.at(i).*code);
        }
    };
    if (optkh->isChecked()) fill(g_khxx, &Kh::mc, &Kh::bh);
    else if (optgys->isChecked()) fill(g_gysxx, &Gys::mc, &Gys::bh);
    else fill(g_wldwxx, &Wldw::mc, &Wldw::bh);
    for (QComboBox* c : {cmbdwmc, cmbdwbh}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void frmskfkd::show_balance() { txtye->setText(money_text(skfkd_balance(kind_, dwlx(), cmbdwbh->currentText()))); }

void frmskfkd::check_dwmc()
{
    if (cmbdwmc->currentText().isEmpty()) return;
    if (optkh->isChecked()) check_khmc(cmbdwmc, cmbdwbh);
    else if (optgys->isChecked()) check_gysmc(cmbdwmc, cmbdwbh);
    else check_wldwmc(cmbdwmc, cmbdwbh);
    show_balance();
}

void frmskfkd::check_dwbh()
{
    if (cmbdwbh->currentText().isEmpty()) return;
    if (optkh->isChecked()) check_khbh(cmbdwmc, cmbdwbh);
    else if (optgys->isChecked()) check_gysbh(cmbdwmc, cmbdwbh);
    else check_wldwbh(cmbdwmc, cmbdwbh);
    show_balance();
}

void frmskfkd::cmdgetdw_Click()
{
    if (optkh->isChecked()) frmgetkh::pick(this, kind_.name);
    else if (optgys->isChecked()) frmgetgys::pick(this, kind_.name);
    else frmgetwldw::pick(this, kind_.name);
}

void frmskfkd::msf_KeyDown(int keyCode)
{
    if (msf->row() < 1) return;
    if (msf->col() > cJe) {
        tt->clear();
        tt->hide();
        return;
    }
    if (!open_cell_editor(msf, tt, keyCode)) return;
    editRow_ = msf->row();
    editCol_ = msf->col();
}

void frmskfkd::remove_amount(int row)
{
    txthjje->setText(money_text(amount_of(txthjje->text()) - amount_of(msf->textMatrix(row, cJe))));
    msf->setTextMatrix(row, cJe, QString());
}

void frmskfkd::tt_KeyDown(int keyCode)
{
    using namespace platform;
    if (keyCode != vbKeyReturn && keyCode != vbKeyUp && keyCode != vbKeyDown && keyCode != 0) return;
    if (tt->isHidden()) return;
    const int startRow = msf->row(), startCol = msf->col();
    msf->setRow(editRow_);
    msf->setCol(editCol_);
    switch (editCol_) {
    case cZy:
        msf->setTextMatrix(editRow_, cZy, tt->text());
        break;
    case cJe: {
        if (msf->textMatrix(editRow_, cYhzh).isEmpty()) tt->setText(QStringLiteral("0"));
        const Money now = amount_of(tt->text());
        txthjje->setText(money_text(amount_of(txthjje->text()) - amount_of(msf->textMatrix(editRow_, cJe)) + now));
        const QString shown = money_text(now);
        msf->setTextMatrix(editRow_, cJe, shown == QStringLiteral("0.00") ? QString() : shown);
        break;
    }
    default:        // 银行帐户：只能从帐户窗口选
        if (keyCode == vbKeyReturn) {
            select_yhzh();
            if (msf->textMatrix(editRow_, cYhzh).isEmpty()) remove_amount(editRow_);
        } else if (tt->text().isEmpty()) {
            msf->setTextMatrix(editRow_, cYhzh, QString());
            msf->setTextMatrix(editRow_, cZy, QString());
            remove_amount(editRow_);
        }
    }
    const QPoint to = grid_next_cell(startRow, startCol, keyCode, msf->rows() - 1, cJe);
    tt->hide();
    msf->setRow(to.y());
    msf->setCol(to.x());
    msf->setFocus();
}

// 帐户窗口关掉而没有选时格子不变
void frmskfkd::select_yhzh()
{
    const auto chosen = frmgetyhzh::pick(this, kind_.name);
    msf->setRow(editRow_);
    if (chosen) msf->setTextMatrix(editRow_, cYhzh, *chosen);
    tt->setText(msf->textMatrix(editRow_, cYhzh));
    msf->setFocus();
}

Skfkd frmskfkd::document() const
{
    Skfkd d;
    d.rq = txtsj1->text();
    d.dwlx = dwlx();
    d.dwmc = cmbdwmc->currentText();
    d.dwbh = cmbdwbh->currentText();
    d.djh = txtdjh->text();
    d.jbr = cmbjbr->currentText();
    for (int r = 1; r < msf->rows(); ++r)
        d.lines.push_back({msf->textMatrix(r, cYhzh), msf->textMatrix(r, cZy), amount_of(msf->textMatrix(r, cJe))});
    return d;
}

void frmskfkd::cmdok_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_KeyDown(0);
    auto confirmed = [] {
        return ui::msgbox(QStringLiteral("你确认要增加单据吗？"), ui::vbYesNo, kTitle) == ui::vbYes;
    };
    const Skfkd d = document();
    if (kind_.askFirst && !confirmed()) return;
    if (!check_skfkd(kind_, d)) return;
    if (!kind_.askFirst && !confirmed()) return;
    if (!save_skfkd(kind_, d)) return;      // 已提示；单据留在窗口里

    const QString done = kind_.name + QStringLiteral("增加成功！");
    if (d.dwlx == QStringLiteral("往来单位")) ui::msgbox(done, ui::vbOKOnly, kTitle);
    else if (ui::msgbox(done + "\r\r" + QStringLiteral("现在开始分配单据吗?"), ui::vbYesNo, kTitle) == ui::vbYes)
        hand_over_to_settlement({d.dwlx, txtdqgh->text(), d.dwmc, d.dwbh, d.rq});
    init_header();
    msf_init();
    fill_dw_cmb();
}

void frmskfkd::cmdcancel_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_KeyDown(0);
    if (amount_of(txthjje->text()) > Money() &&
        ui::msgbox(QStringLiteral("单据尚未保存，你确认要退出吗？"), ui::vbYesNo | ui::vbInformation, kTitle) == ui::vbNo)
        return;
    close();
}

void frmskfkd::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    QList<int> cols;
    f.get_data(msf, cols, kind_.name,
               kind_.verb + QStringLiteral("单位：") + cmbdwmc->currentText() + QString(5, ' ') + QStringLiteral("本次") +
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
