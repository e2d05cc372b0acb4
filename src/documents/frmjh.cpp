/*
 * Shows one purchase or return document by number, for reading, copying its lines and printing.
 * The constructor builds the controls and an empty grid; msf_load then clears everything, reads
 * the document into a TradeDoc and spreads it over the head boxes, the grid and amounts_. The
 * shared document helpers learn this window's layout from headBoxes(), kCols and kValues. Printing
 * takes its values back from the boxes, the grid and amounts_, so it prints what is loaded.
 */
#include "documents/frmjh.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "data/units.h"
#include "common/capital.h"
#include "documents/doc_copy.h"
#include "documents/doc_print.h"
#include "documents/doc_window.h"
#include "print/md_fr.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using masterdata::caption;
using platform::addControl;

namespace {

// Filled by position: three quantities, price, amount, then three conversion factors. Swapping two
// entries still compiles but sends values to the wrong columns.
const DocValueCols kValues{jhcol::sl1, jhcol::sl2, jhcol::sl3, jhcol::dj, jhcol::je, jhcol::hs1, jhcol::hs2, jhcol::hs3};

// One entry for each jhcol value, in the same order. Leaving one out still compiles and shifts the
// later titles against the enum. Width 0 keeps a column in the grid without showing it, as with
// the unit conversions.
const DocCol kCols[jhcol::count] = {
    {"序号", 500},     {"商品编号", 1200}, {"商品名称", 2700}, {"规格型号", 1000}, {"单位1", 600},  {"数量1", 700},
    {"单位2", 600},    {"数量2", 700},     {"单位3", 600},     {"数量3", 700},     {"单价", 800},   {"金额", 900},
    {"库存数", 1300},  {"单位1换算", 0},   {"单位2换算", 0},   {"单位3换算", 0},   {"分发仓库", 0}, {"备注", 1200},
};

} // namespace

frmjh::frmjh(QWidget* parent) : ChildWindow(QStringLiteral("frmjh"), parent)
{
    buildControls();
    clear_doc_head(headBoxes());
    msf_init();
}

void frmjh::buildControls()
{
    setWindowTitle(QStringLiteral("进货"));
    resize(platform::twipsToPixels(14000), platform::twipsToPixels(8600));
    lbmain = masterdata::title_label(this, QStringLiteral("商品进货单"), 5000, 60, 4000);
    masterdata::style_staff_label(txtdqgh, 12000, 60);
    lbkd = addControl<QLabel>(this, "lbkd", 240, 240, 1500, 300);
    lbzt = addControl<QLabel>(this, "lbzt", 1800, 240, 1500, 300);

    txtdjbh = doc_box(this, "txtdjbh", QStringLiteral("单据编号："), 240, 720, 1300);
    cmbgysbh = doc_combo(this, "cmbgysbh", QStringLiteral("供应商编号："), 2760, 720, 1500, 1200);
    cmbgys = doc_combo(this, "cmbgys", QStringLiteral("供应商："), 5580, 720, 2200, 900);
    txtgyslsh = doc_box(this, "txtgyslsh", QStringLiteral("供应商流水号："), 8800, 720, 1200, 1300);
    txtdrlsh = doc_box(this, "txtdrlsh", QStringLiteral("当日流水号："), 11400, 720, 1200, 1200);

    txtrq = doc_box(this, "txtrq", QStringLiteral("日 期："), 240, 1110, 1800, 700);
    txtzdr = doc_box(this, "txtzdr", QStringLiteral("制 单 人："), 2860, 1110, 1000, 900);
    txtkdjqbh = doc_box(this, "txtkdjqbh", QStringLiteral("开单机器编号："), 4880, 1110, 800, 1400);
    txtyhzh = doc_box(this, "txtyhzh", QStringLiteral("银行帐户："), 7200, 1110, 1800);
    txtfkqx = doc_box(this, "txtfkqx", QStringLiteral("付款期限："), 10220, 1110, 800);

    msf = addControl<platform::FlexGrid>(this, "msf", 240, 1560, 13500, 5200);

    for (QLineEdit* e : {txtdjbh, txtgyslsh, txtdrlsh}) e->setReadOnly(true);   // 单据的编号，只显示

    bottom_ = build_doc_bottom(this);
    const DocTotals t = build_doc_totals(bottom_, "txtyfk1", "txtyfk2", "lbyfk1", "lbyfk2");
    txtbz = t.bz;
    chkcjtzd = t.tj;
    txthjje = t.hjje;
    txtyfk1 = t.paid;
    txtql = t.ql;
    txtyfk2 = t.due;
    lbyfk1 = t.paidLabel;
    lbyfk2 = t.dueLabel;

    const DocButtonRow buttons = build_doc_buttons(this, bottom_);
    cmdcopy = buttons.cmdcopy;
    cmdprn = buttons.cmdprn;
    cmdclose = buttons.cmdclose;
    connect(cmdcopy, &QPushButton::clicked, this, [this] {
        copy_doc_lines(msf, {jhcol::spbh, jhcol::sl1, jhcol::sl2, jhcol::sl3, jhcol::dj}, doc_copy_name(QStringLiteral("cg_"), txtgyslsh->text(), txtdrlsh->text()));
    });
    connect(cmdprn, &QPushButton::clicked, this, [this] { fr_prn_jhd(true, false); });
}

DocHeadBoxes frmjh::headBoxes() const
{
    // Order matters, as the boxes are matched by position. The first caption pair is for money
    // paid and owed to the supplier, the second for the opposite direction, money received and due
    // from the supplier.
    return {txtdjbh, txtgyslsh, txtdrlsh, txtrq, txtzdr, txtkdjqbh, txtyhzh, txtfkqx, txtbz, txthjje, txtyfk1, txtql, txtyfk2,
            cmbgysbh, cmbgys, chkcjtzd, lbkd, lbzt, lbyfk1, lbyfk2,
            QStringLiteral("实付金额："), QStringLiteral("应付帐款："), QStringLiteral("实收金额："), QStringLiteral("应收帐款：")};
}

void frmjh::msf_init()
{
    init_doc_grid(msf, kCols, jhcol::count, 3);
    apply_unit_widths(msf, jhcol::dw2, 600, 700);
    msf->setRow(1);
}

void frmjh::msf_load(long jhdbh)
{
    // Clearing comes before loading, so a number that cannot be loaded leaves an empty form
    // instead of the previous document. The number is set after clear_doc_head, which would
    // otherwise wipe it.
    msf_init();
    clear_doc_head(headBoxes());
    amounts_ = {};
    txtdjbh->setText(djbh_text(jhdbh));
    TradeDoc doc;
    if (!load_trade_doc(kJhdKind, jhdbh, doc)) return;
    fill_doc_head(headBoxes(), doc.head, get_gysmc(doc.head.partner));
    amounts_ = doc.head.amounts;
    // msf_init gives this column width 0, so it appears only once a document has loaded.
    msf->setColWidth(jhcol::ffck, 800);
    fill_doc_grid(msf, doc, kValues, [](const DocLine& l, int n) {
        // The empty strings keep the places of the kValues columns, so 18 texts line up with the
        // 18 jhcol columns; dropping one would move the stock, warehouse and remark texts to the
        // left.
        return QStringList{QString::number(n), l.code, l.name, l.spec, l.units[0], {}, l.units[1], {}, l.units[2], {},
                           {}, {}, l.stock, {}, {}, {}, l.warehouse, l.remark};
    });
}

void frmjh::lock_all()
{
    // The grid and the copy, print and close buttons are not in this list, so a locked document
    // can still be scrolled, copied and printed.
    for (QWidget* w : std::initializer_list<QWidget*>{txthjje, txtyfk1, txtql, txtyfk2, txtfkqx, txtbz, txtrq, cmbgys,
                                                      cmbgysbh, txtzdr, txtkdjqbh, chkcjtzd, txtyhzh})
        w->setEnabled(false);
}

void frmjh::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_doc_grid(this, msf, bottom_);
}

void frmjh::fr_prn_jhd(bool DISP_frm_flag, bool ShowDialog_flag)
{
    run_doc_print(QStringLiteral("进货单"), set_frzd_jhd, [this](dao::Database& db, QStringList& h, std::vector<dao::Params>& rows) {
        h << partner_print(db, QStringLiteral("供应商"), cmbgysbh->currentText(), {QStringLiteral("付款期限")}, get_gyslbmc);
        const dao::Money total = amounts_.hjje;
        // Values go into h without names, so their order is what identifies them. Any state other
        // than 有效单据 prints as 作废, and any kind other than 退货开单 as 进货.
        h << txtdjbh->text() << (lbkd->text() == QStringLiteral("退货开单") ? QStringLiteral("退货") : QStringLiteral("进货"))
          << (lbzt->text() == QStringLiteral("有效单据") ? QString() : QStringLiteral("作废")) << txtgyslsh->text()
          << txtdrlsh->text() << txtfkqx->text() << txtrq->text() << txtzdr->text() << txtbz->text() << txtkdjqbh->text()
          << txtyhzh->text() << platform::formatNumber(total, QStringLiteral("0.00")) << conv_dxje(total)
          << txtyfk1->text() << txtql->text() << txtyfk2->text();
        trade_print_rows(db, msf, {jhcol::xh, jhcol::spbh, {jhcol::ffck}, kValues, jhcol::bz}, rows);
    }, DISP_frm_flag, ShowDialog_flag, msf->rows() - 1);
}
