/*
 * Shows one wholesale document and lets a user with the right 超级用户 change its salesperson and line
 * prices. msf_load fills the boxes and the grid and sets pfdbh_, lines_, amounts_ and complete_,
 * on which editing and saving rely. lines_[i] belongs to grid row i + 1. A click on a price puts
 * the combo box tt over the cell, tt_accept turns the typed text into new amounts, and
 * cmdsave_Click sends the edited lines to save_pfd_correction.
 */
#include "documents/frmpf.h"
#include "common/gridwidths.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/units.h"
#include "data/lists_yg.h"
#include "data/lists_ywy.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "common/capital.h"
#include "documents/doc_copy.h"
#include "documents/doc_print.h"
#include "documents/doc_units.h"
#include "print/md_fr.h"
#include "documents/doc_window.h"
#include "documents/pfd_save.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/staff.h"
#include "platform/window/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

using dao::Money;
using masterdata::caption;
using platform::addControl;

namespace {

const DocValueCols kPfValues{pfcol::sl1, pfcol::sl2, pfcol::sl3, pfcol::dj, pfcol::je, pfcol::hs1, pfcol::hs2, pfcol::hs3};

const DocCol kPfCols[pfcol::count] = {
    {"序号", 450},   {"商品编号", 1200}, {"客户商品编号", 1000}, {"商品名称", 2700}, {"规格型号", 1000},
    {"单位1", 540},  {"数量1", 600},     {"单位2", 540},         {"数量2", 600},     {"单位3", 540},
    {"数量3", 600},  {"单价", 650},      {"金额", 900},          {"仓库", 1100},     {"库存数", 1300},
    {"单位1换算", 0}, {"单位2换算", 0},   {"单位3换算", 0},       {"备注", 1200},     {"条形码", 1400},
};

} // namespace

frmpf::frmpf(QWidget* parent) : ChildWindow(QStringLiteral("frmpf"), parent)
{
    buildControls();
    // Form_Load：读列宽出错时按约定提示
    clear_pfd();
    dao::guarded(dao::Reads, [this] { msf_init(); });
}

void frmpf::buildControls()
{
    setWindowTitle(QStringLiteral("商品销售管理系统--批发"));
    resize(platform::twipsToPixels(14000), platform::twipsToPixels(8600));
    lbmain = masterdata::title_label(this, QStringLiteral("商品批发单"), 5000, 60, 4000);
    masterdata::style_staff_label(txtdqgh, 12000, 60);
    lbkd = addControl<QLabel>(this, "lbkd", 240, 240, 1500, 300);
    lbzt = addControl<QLabel>(this, "lbzt", 1800, 240, 1500, 300);

    txtdjbh = doc_box(this, "txtdjbh", QStringLiteral("单据编号："), 240, 720, 1300);
    cmbkhbh = doc_combo(this, "cmbkhbh", QStringLiteral("客户编号："), 2760, 720, 1500);
    cmbkh = doc_combo(this, "cmbkh", QStringLiteral("客户名称："), 5480, 720, 2200);
    txtkhlsh = doc_box(this, "txtkhlsh", QStringLiteral("客户流水号："), 8900, 720, 1200, 1200);
    txtdrlsh = doc_box(this, "txtdrlsh", QStringLiteral("当日流水号："), 11400, 720, 1200, 1200);

    txtrq = doc_box(this, "txtrq", QStringLiteral("日 期："), 240, 1110, 1800, 700);
    txtzdr = doc_box(this, "txtzdr", QStringLiteral("制 单 人:"), 2860, 1110, 1000, 900);
    txtkdjqbh = doc_box(this, "txtkdjqbh", QStringLiteral("开单机器编号："), 4880, 1110, 800, 1400);
    txtywy = doc_combo(this, "txtywy", QStringLiteral("业务员："), 7200, 1110, 1500, 800);
    txtyhzh = doc_box(this, "txtyhzh", QStringLiteral("银行帐户："), 9620, 1110, 1500);
    txtskqx = doc_box(this, "txtskqx", QStringLiteral("收款期限："), 12300, 1110, 500, 1000);
    caption(this, QStringLiteral("天"), 13850, 1155, 240);

    msf = addControl<platform::FlexGrid>(this, "msf", 240, 1560, 13500, 5200);
    // A sibling of the grid, not its child, so msf_Click has to add the grid's own position to
    // that of the cell.
    tt = addControl<QComboBox>(msf->parentWidget(), "tt", 0, 0, 650, 300);
    tt->setEditable(true);
    tt->hide();

    for (QLineEdit* e : {txtdjbh, txtkhlsh, txtdrlsh}) e->setReadOnly(true);   // 单据的编号，只显示

    bottom_ = build_doc_bottom(this);
    const DocTotals t = build_doc_totals(bottom_, "txtysk1", "txtysk2", "lbysk1", "lbysk2");
    txtbz = t.bz;
    chkcjtzd = t.tj;
    txthjje = t.hjje;
    txtysk1 = t.paid;
    txtql = t.ql;
    txtysk2 = t.due;
    lbysk1 = t.paidLabel;
    lbysk2 = t.dueLabel;

    cmdsave = addControl<QPushButton>(bottom_, "cmdsave", 240, kDocButtonTop, 1200, 400);
    cmdsave->setText(QStringLiteral("&S保 存"));
    const DocButtonRow buttons = build_doc_buttons(this, bottom_);
    cmdcopy = buttons.cmdcopy;
    cmdprn = buttons.cmdprn;
    cmdclose = buttons.cmdclose;

    connect(cmdcopy, &QPushButton::clicked, this, [this] {
        copy_doc_lines(msf, {pfcol::spbh, pfcol::sl1, pfcol::sl2, pfcol::sl3, pfcol::dj}, doc_copy_name(QStringLiteral("xs_"), txtkhlsh->text(), txtdrlsh->text()));
    });
    connect(cmdprn, &QPushButton::clicked, this, [this] { fr_prn_pfd(true, false); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
    // Scrolling moves the cell away from under the editor, so the typed price is accepted at once
    // for the row it was opened on.
    connect(msf, &platform::FlexGrid::scrolled, this, [this] {
        if (tt->isVisible()) tt_accept();
    });
    connect(tt->lineEdit(), &QLineEdit::returnPressed, this, [this] { tt_accept(); });
    tt->lineEdit()->installEventFilter(this);
}

DocHeadBoxes frmpf::headBoxes() const
{
    return {txtdjbh, txtkhlsh, txtdrlsh, txtrq, txtzdr, txtkdjqbh, txtyhzh, txtskqx, txtbz, txthjje, txtysk1, txtql, txtysk2,
            cmbkhbh, cmbkh, chkcjtzd, lbkd, lbzt, lbysk1, lbysk2,
            QStringLiteral("实收金额："), QStringLiteral("应收帐款："), QStringLiteral("实付金额："), QStringLiteral("应付帐款：")};
}

// 各框、标签与复选框回到空白（载入另一张单据之前也清）；业务员框的列表重新放
void frmpf::clear_pfd()
{
    clear_doc_head(headBoxes());
    amounts_ = {};
    txtywy->clear();
    for (int i = 1; i <= g_ywyxx.count(); ++i) txtywy->addItem(g_ywy_mc(i));
    // Adding the first item to an empty combo box selects it, so the text has to be blanked after
    // the list is filled.
    txtywy->setEditText(QString());
}

void frmpf::msf_init()
{
    tt->hide();
    // Drops what ties the window to a loaded document: pfdbh_ 0 stops saving and an empty lines_
    // stops price editing, so a failed load cannot leave the previous document open to changes.
    lines_.clear();
    pfdbh_ = 0;
    complete_ = true;
    if (check_msf_init(msf) == 1) {
        msf->setRows(2);
        return;
    }
    init_doc_grid(msf, kPfCols, pfcol::count, 3);
    load_msf_width(msf, QStringLiteral("frmpf"), QStringLiteral("msf"));
    apply_unit_widths(msf, pfcol::dw2, 540, 600);   // 单位显示格式胜过记忆的列宽
    msf->setRow(1);
}

void frmpf::msf_load(long pfdbh)
{
    if (!dao::guarded(dao::Reads, [this] { msf_init(); })) return;
    clear_pfd();
    txtdjbh->setText(djbh_text(pfdbh));
    TradeDoc doc;
    if (!load_trade_doc(kPfdKind, pfdbh, doc)) return;
    // Set only after a successful load; until then it is 0 from msf_init and cmdsave_Click returns
    // at once.
    pfdbh_ = pfdbh;
    fill_doc_head(headBoxes(), doc.head, get_khmc(doc.head.partner));
    amounts_ = doc.head.amounts;
    txtywy->setEditText(get_ywymc(doc.head.ywy));
    complete_ = doc.missingGoods.isEmpty();
    // Same order as the grid, so lines_[0] is row 1. The id names the line when saving, and q is
    // the quantity a new price is multiplied by.
    for (const DocLine& l : doc.lines) lines_.push_back({l.id, l.q});
    fill_doc_grid(msf, doc, kPfValues, [](const DocLine& l, int n) {
        return QStringList{QString::number(n), l.code, l.partnerCode, l.name, l.spec, l.units[0], {}, l.units[1], {},
                           l.units[2], {}, {}, {}, l.warehouse, l.stock, {}, {}, {}, l.remark, l.barcode};
    });
}

void frmpf::lock_all()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txthjje, txtysk1, txtql, txtysk2, txtskqx, cmbkh, cmbkhbh, txtbz,
                                                      txtrq, txtzdr, txtkdjqbh, chkcjtzd, txtywy, txtyhzh})
        w->setEnabled(false);
}

void frmpf::Form_Activate()
{
    // The first entry matching the current staff number decides Save and txtywy; with no match
    // both stay as they are. For a user with the right this enables txtywy again after lock_all.
    // Hiding Save also blocks price editing, since msf_Click tests it.
    const QString gh = platform::mainStaffNumber().toUpper();
    for (int i = 1; i <= g_ygxx.count(); ++i) {
        if (g_yg_gh(i) != gh) continue;
        const bool super = holds_right(g_yg_qx(i), QStringLiteral("超级用户"));
        cmdsave->setEnabled(super);
        cmdsave->setVisible(super);
        txtywy->setEnabled(super);
        return;
    }
}

bool frmpf::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
    return ChildWindow::event(e);
}

bool frmpf::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test avoids a second pass when tt_accept itself hides the editor and so makes
    // it lose focus.
    if (watched == tt->lineEdit() && event->type() == QEvent::FocusOut && tt->isVisible()) tt_accept();
    return ChildWindow::eventFilter(watched, event);
}

void frmpf::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_doc_grid(this, msf, bottom_);
}

void frmpf::msf_Click()
{
    const int r = msf->row(), c = msf->col();
    // Row 0 is the heading, and a row past lines_ has no loaded line behind it. With 3 lines, rows
    // 1 to 3 pass.
    if (r < 1 || r > int(lines_.size()) || !cmdsave->isEnabled() || cmdsave->isHidden()) return;
    if (c != pfcol::dj) {
        tt->clear();
        tt->setEditText(QString());
        tt->hide();
        return;
    }
    const QRect cell = msf->cellRect();
    tt->setGeometry(msf->x() + cell.x(), msf->y() + cell.y(), cell.width(), cell.height());
    // Remembered because the grid's current cell may already have moved when the editor loses
    // focus; tt_accept uses these, not msf->row().
    editRow_ = r;
    editCol_ = c;
    tt->setEditText(dwsl_text(msf->cellMoney(r, pfcol::dj)));
    tt->setEnabled(true);
    tt->show();
    tt->raise();
    tt->setFocus();
}

// 接受编辑框里的单价：键入的数只解析这一次，金额 = 单价 × 数量，合计与应收跟着变；
// 超出范围的数（或算出的金额超出范围）拒收：提示，格与合计不动
void frmpf::tt_accept()
{
    tt->hide();
    if (editCol_ != pfcol::dj || editRow_ < 1 || editRow_ > int(lines_.size())) return;
    const int r = editRow_;
    // Marks the edit as finished before any message box opens, so a further call from a focus
    // change stops at the test above.
    editCol_ = 0;
    EditLine& l = lines_[size_t(r - 1)];
    const std::optional<Money> price = platform::parseTyped(tt->currentText());
    // The sums are done on a copy, so an exception half way leaves amounts_ unchanged.
    DocAmounts a = amounts_;
    Money amount;
    bool fits = price.has_value();
    if (fits) {
        try {
            amount = *price * l.q;
            // The total moves by the change in this line. Quantity 3 going from 10 to 12 takes the
            // line from 30 to 36, so a total of 100 becomes 106; with 60 paid and ql 0, due goes
            // from 40 to 46.
            a.hjje += amount - msf->cellMoney(r, pfcol::je);
            a.due = a.hjje - a.paid - a.ql;
        } catch (const dao::DaoError&) {
            fits = false;
        }
    }
    if (!fits) {
        ui::msgbox(platform::kTypedOutOfRange, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
        msf->setFocus();
        return;
    }
    l.edited = true;
    set_doc_money(msf, r, pfcol::dj, *price);
    set_doc_money(msf, r, pfcol::je, amount);
    amounts_ = a;
    show_doc_amounts(headBoxes(), amounts_);
    colour_doc_line(msf, r, l.q < Money());
    msf->setFocus();
}

// 只存载入的那张单据（按 pfdbh_，不读编号框）；合计与应收由存盘按行金额的变化算
void frmpf::cmdsave_Click()
{
    if (!pfdbh_) return;
    if (ui::msgbox(QStringLiteral("注：允许修改项目：业务员，商品的销售单价\n您确认要保存修改吗？"), ui::vbYesNo) != ui::vbYes)
        return;
    if (!complete_) {
        ui::msgbox(missing_goods_message(QString()), ui::vbOKOnly | ui::vbCritical, QStringLiteral("提示"));
        return;
    }
    // The price list starts empty and gets only edited lines, named by id. With no edited line it
    // stays empty and the salesperson is still sent.
    PfdCorrection c{pfdbh_, get_ywybh(txtywy->currentText()), {}, txtywy->currentText()};
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].edited) c.prices.push_back({lines_[i].id, msf->cellMoney(int(i) + 1, pfcol::dj)});
    DocAmounts stored;
    // Any result but Saved leaves the edited flags and the screen as they are, so the next save
    // sends the same prices. After success the amounts handed back replace the ones worked out
    // here.
    if (save_pfd_correction(c, &stored) != PfdSaveResult::Saved) return;
    for (EditLine& l : lines_) l.edited = false;
    amounts_ = stored;
    show_doc_amounts(headBoxes(), amounts_);
}

void frmpf::fr_prn_pfd(bool DISP_frm_flag, bool ShowDialog_flag)
{
    run_doc_print(QStringLiteral("批发单"), set_frzd_pfd, [this](dao::Database& db, QStringList& h, std::vector<dao::Params>& rows) {
        dao::Recordset kh;
        // This call also fills kh, which the balance below needs, so it has to come first.
        h << partner_print(db, QStringLiteral("客户"), cmbkhbh->currentText(),
                           {QStringLiteral("欠款期限"), QStringLiteral("欠款上限")}, get_khlbmc, &kh);
        // The balance is total sales less receipts less amounts rounded off: 1000 - 700 - 5 prints
        // 295.00. Without a customer record an empty string is still added, so the later values
        // keep their places.
        h << (kh.eof() ? QString()
                       : platform::formatNumber(kh["总金额"].toMoney() - kh["总收款"].toMoney() - kh["总去零金额"].toMoney(),
                                                QStringLiteral("0.00")));
        const Money total = amounts_.hjje;
        h << txtdjbh->text() << (lbkd->text() == QStringLiteral("退货开单") ? QStringLiteral("退货") : QStringLiteral("销售"))
          << (lbzt->text() == QStringLiteral("有效单据") ? QString() : QStringLiteral("作废"))
          << (chkcjtzd->checkState() == Qt::Unchecked ? QStringLiteral("销售") : QStringLiteral("调价"))
          << txtkhlsh->text() << txtdrlsh->text() << txtskqx->text() << txtrq->text() << txtzdr->text() << txtbz->text()
          << txtkdjqbh->text() << get_ywybh(txtywy->currentText().toUpper()) << txtyhzh->text()
          << platform::formatNumber(total, QStringLiteral("0.00")) << conv_dxje(total) << txtysk1->text()
          << txtql->text() << txtysk2->text();
        trade_print_rows(db, msf, {pfcol::xh, pfcol::spbh, {pfcol::ck, pfcol::khspbh}, kPfValues, pfcol::bz}, rows);
    }, DISP_frm_flag, ShowDialog_flag, msf->rows() - 1);
}
