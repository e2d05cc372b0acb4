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

struct Col {
    const char* title;
    int width;
};
const Col kCols[jhcol::count] = {
    {"序号", 500},     {"商品编号", 1200}, {"商品名称", 2700}, {"规格型号", 1000}, {"单位1", 600},  {"数量1", 700},
    {"单位2", 600},    {"数量2", 700},     {"单位3", 600},     {"数量3", 700},     {"单价", 800},   {"金额", 900},
    {"库存数", 1300},  {"单位1换算", 0},   {"单位2换算", 0},   {"单位3换算", 0},   {"分发仓库", 0}, {"备注", 1200},
};

} // namespace

frmjh::frmjh(QWidget* parent) : ChildWindow(QStringLiteral("frmjh"), parent)
{
    buildControls();
    clear_jhd();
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
    cmbgys = doc_combo(this, "cmbgys", QStringLiteral("供应商："), 5580, 720, 2800, 900);
    txtgyslsh = doc_box(this, "txtgyslsh", QStringLiteral("供应商流水号："), 9400, 720, 1200, 1300);
    txtdrlsh = doc_box(this, "txtdrlsh", QStringLiteral("当日流水号："), 11920, 720, 1200, 1200);

    txtrq = doc_box(this, "txtrq", QStringLiteral("日 期："), 240, 1110, 1800, 700);
    txtzdr = doc_box(this, "txtzdr", QStringLiteral("制 单 人："), 2860, 1110, 1000, 900);
    txtkdjqbh = doc_box(this, "txtkdjqbh", QStringLiteral("开单机器编号："), 4880, 1110, 800, 1400);
    txtyhzh = doc_box(this, "txtyhzh", QStringLiteral("银行帐户："), 7200, 1110, 1800);
    txtfkqx = doc_box(this, "txtfkqx", QStringLiteral("付款期限："), 10220, 1110, 800);

    msf = addControl<platform::FlexGrid>(this, "msf", 240, 1560, 13500, 5200);

    txtbz = doc_box(this, "txtbz", QStringLiteral("备  注："), 240, 6900, 5000, 800);
    chkcjtzd = addControl<QCheckBox>(this, "chkcjtzd", 6300, 6930, 1400, 270);
    chkcjtzd->setText(QStringLiteral("差价调整单"));
    txthjje = doc_box(this, "txthjje", QStringLiteral("合计金额："), 240, 7320, 1300);
    caption(this, QStringLiteral("元"), 2660, 7365, 240);
    lbyfk1 = caption(this, QString(), 3000, 7365, 1100);
    lbyfk1->setObjectName(QStringLiteral("lbyfk1"));
    txtyfk1 = addControl<QLineEdit>(this, "txtyfk1", 4100, 7320, 1300, 300);
    txtql = doc_box(this, "txtql", QStringLiteral("去零："), 5600, 7320, 1000, 600);
    caption(this, QStringLiteral("元"), 7220, 7365, 240);
    lbyfk2 = caption(this, QString(), 7600, 7365, 1100);
    lbyfk2->setObjectName(QStringLiteral("lbyfk2"));
    txtyfk2 = addControl<QLineEdit>(this, "txtyfk2", 8700, 7320, 1300, 300);

    cmdcopy = addControl<QPushButton>(this, "cmdcopy", 1600, 7800, 2600, 400);
    cmdcopy->setText(QStringLiteral("复制商品/单据到mdb文件"));
    cmdprn = addControl<QPushButton>(this, "cmdprn", 4400, 7800, 2000, 400);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdclose = addControl<QPushButton>(this, "cmdclose", 6600, 7800, 1200, 400);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdcopy, &QPushButton::clicked, this, [this] {
        copy_doc_lines(msf, {jhcol::spbh, jhcol::sl1, jhcol::sl2, jhcol::sl3, jhcol::dj}, doc_copy_name(QStringLiteral("cg_"), txtgyslsh->text(), txtdrlsh->text()));
    });
    connect(cmdprn, &QPushButton::clicked, this, [this] { fr_prn_jhd(true, false); });
}

// 各框、标签与复选框回到空白（载入另一张单据之前也清）
void frmjh::clear_jhd()
{
    for (QLineEdit* e : {txtdjbh, txtgyslsh, txtdrlsh, txtrq, txtzdr, txtkdjqbh, txtyhzh, txtfkqx, txtbz, txthjje,
                         txtyfk1, txtql, txtyfk2})
        e->clear();
    cmbgysbh->setEditText(QString());
    cmbgys->setEditText(QString());
    chkcjtzd->setChecked(false);
    lbkd->clear();
    lbzt->clear();
    lbyfk1->setText(QStringLiteral("实付金额："));
    lbyfk2->setText(QStringLiteral("应付帐款："));
}

void frmjh::msf_init()
{
    msf->clear();
    msf->setRows(2);
    msf->setCols(jhcol::count);
    msf->setFixedRows(1);
    msf->setFixedCols(1);
    for (int c = 0; c < jhcol::count; ++c) {
        msf->setColAlignment(c, c >= 1 && c <= 3 ? platform::flexAlignLeftTop : platform::flexAlignRightTop);
        msf->setTextMatrix(0, c, QString::fromUtf8(kCols[c].title));
        msf->setColWidth(c, kCols[c].width);
    }
    for (int unit : {2, 3}) {
        const int c = jhcol::dw2 + (unit - 2) * 2;
        msf->setColWidth(c, unit_col_width(g_dw_xsgs, unit, false) ? 600 : 0);
        msf->setColWidth(c + 1, unit_col_width(g_dw_xsgs, unit, true) ? 700 : 0);
    }
    msf->setRow(1);
}

void frmjh::msf_load(long jhdbh)
{
    msf_init();
    clear_jhd();
    txtdjbh->setText(djbh_text(jhdbh));
    TradeDoc doc;
    if (!dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            doc = read_trade_doc(kJhdKind, jhdbh);
        }))
        return;
    if (!doc.found) {
        ui::msgbox(missing_doc_message(jhdbh), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
        return;
    }
    fill(doc);
    if (!doc.missingGoods.isEmpty())
        ui::msgbox(missing_goods_message(doc.missingGoods), ui::vbOKOnly | ui::vbCritical, QStringLiteral("提示"));
}

void frmjh::fill(const TradeDoc& doc)
{
    const DocHead& h = doc.head;
    cmbgysbh->setEditText(h.partner);
    cmbgys->setEditText(get_gysmc(h.partner));
    txtgyslsh->setText(h.serial);
    txtdrlsh->setText(h.drlsh);
    txthjje->setText(h.hjje);
    txtyfk1->setText(h.paid);
    txtql->setText(h.ql);
    txtyfk2->setText(h.due);
    txtfkqx->setText(h.term);
    txtrq->setText(h.rq);
    txtzdr->setText(h.zdr);
    txtbz->setText(h.bz);
    txtkdjqbh->setText(h.jqbh);
    chkcjtzd->setChecked(h.tj);
    txtyhzh->setText(h.yhzh);
    lbkd->setText(h.th ? QStringLiteral("退货开单") : QStringLiteral("正常开单"));
    if (h.th) {
        lbyfk1->setText(QStringLiteral("实收金额："));
        lbyfk2->setText(QStringLiteral("应收帐款："));
    }
    lbzt->setText(h.valid ? QStringLiteral("有效单据") : QStringLiteral("作废单据"));
    msf->setColWidth(jhcol::ffck, 800);

    msf->setRedraw(false);
    if (doc.lineRows > 0) msf->setRows(doc.lineRows + 2);
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        const DocLine& l = doc.lines[i];
        const QStringList cells{QString::number(i + 1), l.code, l.name, l.spec,
                                l.units[0], dwsl_text(l.shown.c1), l.units[1], dwsl_text(l.shown.c2),
                                l.units[2], dwsl_text(l.shown.c3),
                                platform::formatNumber(l.price, g_dj_xsd), platform::formatNumber(l.amount, g_dj_xsd),
                                l.stock, dwsl_text(l.f[0]), dwsl_text(l.f[1]), dwsl_text(l.f[2]),
                                l.warehouse, l.remark};
        for (int c = 0; c < jhcol::count; ++c) msf->setTextMatrix(i + 1, c, cells[c]);
        colour_doc_line(msf, i + 1, l.negative);
    }
    msf->setRedraw(true);
}

void frmjh::lock_all()
{
    for (QWidget* w : std::initializer_list<QWidget*>{txthjje, txtyfk1, txtql, txtyfk2, txtfkqx, txtbz, txtrq, cmbgys,
                                                      cmbgysbh, txtzdr, txtkdjqbh, chkcjtzd, txtyhzh})
        w->setEnabled(false);
}

void frmjh::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_doc_grid(this, msf);
}

void frmjh::fr_prn_jhd(bool DISP_frm_flag, bool ShowDialog_flag)
{
    run_doc_print(QStringLiteral("进货单"), set_frzd_jhd, [this](dao::Database& db, QStringList& h, std::vector<dao::Params>& rows) {
        h << partner_print(db, QStringLiteral("供应商"), cmbgysbh->currentText(), {QStringLiteral("付款期限")}, get_gyslbmc);
        const dao::Money total = money_of(txthjje->text());
        h << txtdjbh->text() << (lbkd->text() == QStringLiteral("退货开单") ? QStringLiteral("退货") : QStringLiteral("进货"))
          << (lbzt->text() == QStringLiteral("有效单据") ? QString() : QStringLiteral("作废")) << txtgyslsh->text()
          << txtdrlsh->text() << txtfkqx->text() << txtrq->text() << txtzdr->text() << txtbz->text() << txtkdjqbh->text()
          << txtyhzh->text() << platform::formatNumber(total, QStringLiteral("0.00")) << conv_dxje(total)
          << txtyfk1->text() << txtql->text() << txtyfk2->text();
        for (int r = 1; r <= msf->rows() - 2; ++r) {
            const auto cell = [&](int c) { return msf->textMatrix(r, c); };
            const GoodsPrint g = goods_print(db, cell(jhcol::spbh));
            if (!g.found) continue;
            rows.push_back(print_line(cell(jhcol::xh).toLong(), g, {cell(jhcol::ffck)},
                                      print_qty(cell(jhcol::sl1), cell(jhcol::sl2), cell(jhcol::sl3),
                                                money_of(cell(jhcol::hs1)), money_of(cell(jhcol::hs2))),
                                      {platform::formatNumber(money_of(cell(jhcol::dj)), g_dj_xsd),
                                       platform::formatNumber(money_of(cell(jhcol::je)), g_dj_xsd), cell(jhcol::bz)}));
        }
    }, DISP_frm_flag, ShowDialog_flag, msf->rows() - 1);
}
