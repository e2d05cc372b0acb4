/*
 * Shows one stock transfer document read-only and prints it. The constructor builds the widgets
 * first and then formats the grid; msf_load fills both the header boxes and the grid from one
 * recordset that has a record for each line. Printing takes its data back out of the boxes, the
 * grid and jqbh_, so it gives the document that msf_load loaded last. Quantities are kept in the
 * grid as values beside their text, which lets printing work without parsing text.
 */
#include "documents/frmzcd.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/settings_xtxx.h"
#include "dialogs/proc_loader.h"
#include "documents/doc_print.h"
#include "documents/doc_window.h"
#include "print/md_fr.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/twips.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using platform::addControl;

namespace {

// These constants go through platform::vbColor and follow the VB byte order with blue in the high
// byte, so 0x00FFC0C0 is a light blue.
constexpr quint32 kUnitColor = 0x00FFC0C0;     // 单位列
constexpr quint32 kDoneColor = 0x00FF8080;     // 已转完的行

// zcd_msf_init indexes this table by column number, so the entries must stay in the order of
// zccol.
const DocCol kZcdCols[zccol::count] = {
    {"序号", 550},     {"商品编号", 1200},  {"商品名称", 2400},  {"规格型号", 1200}, {"提货仓库", 900},
    {"调入仓库", 900}, {"单位1", 600},      {"总提货数1", 900},  {"已提货数1", 900}, {"待提货数1", 900},
    {"单位2", 600},    {"总提货数2", 900},  {"已提货数2", 900},  {"待提货数2", 900}, {"单位3", 600},
    {"总提货数3", 900}, {"已提货数3", 900}, {"待提货数3", 900},  {"备注", 1200},
};

// The range from zs1 to dz3 covers the quantities of all three units but also takes in the unit
// names dw2 and dw3, which are therefore excluded; dw1 lies before the range.
bool rightAligned(int c)
{
    return c == zccol::xh || (c >= zccol::zs1 && c <= zccol::dz3 && c != zccol::dw2 && c != zccol::dw3);
}

} // namespace

frmzcd::frmzcd(QWidget* parent) : ChildWindow(QStringLiteral("frmzcd"), parent)
{
    openMaximized = true;
    buildControls();
    zcd_msf_init();
}

void frmzcd::buildControls()
{
    setWindowTitle(QStringLiteral("转仓单"));
    resize(platform::twipsToPixels(14000), platform::twipsToPixels(8600));
    masterdata::set_back_color(this, kUnitColor);
    lbmain = masterdata::title_label(this, QStringLiteral("商品库存转仓单"), 5000, 60, 4000);
    masterdata::style_staff_label(txtdqgh, 12000, 60);
    txtdqgh->show();
    txtzcdlsh = doc_box(this, "txtzcdlsh", QStringLiteral("转仓单号："), 240, 720, 1300);
    txtzdr = doc_box(this, "txtzdr", QStringLiteral("制单人："), 2760, 720, 1200, 900);
    txtrq = doc_box(this, "txtrq", QStringLiteral("开单日期："), 5100, 720, 1800);
    txtbz = doc_box(this, "txtbz", QStringLiteral("备  注："), 240, 1110, 9000);
    for (QLineEdit* e : {txtzcdlsh, txtzdr, txtrq, txtbz}) e->setReadOnly(true);
    msf = addControl<platform::FlexGrid>(this, "msf", 240, 1560, 13500, 5800);
    cmdprn = addControl<QPushButton>(this, "cmdprn", 9600, 660, 2000, 400);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdcancel = addControl<QPushButton>(this, "cmdcancel", 11800, 660, 1200, 400);
    cmdcancel->setText(QStringLiteral("&C关 闭"));
    connect(cmdcancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdprn, &QPushButton::clicked, this, [this] { fr_prn_zcd(true, false); });
}

void frmzcd::zcd_msf_init()
{
    msf->clear();
    msf->setRows(2);
    msf->setCols(zccol::count);
    msf->setFixedRows(1);
    msf->setFixedCols(1);
    for (int c = 0; c < zccol::count; ++c) {
        msf->setColAlignment(c, rightAligned(c) ? platform::flexAlignRightTop : platform::flexAlignLeftTop);
        msf->setTextMatrix(0, c, QString::fromUtf8(kZcdCols[c].title));
        // Columns of units beyond the configured number are hidden by width 0 instead of being
        // left out, so the zccol indexes stay valid. With g_dw_xsgs at 2, the four columns dw3 to
        // dz3 disappear and those of unit 2 stay.
        const bool hidden = (c >= zccol::dw2 && c <= zccol::dz2 && g_dw_xsgs < 2) || (c >= zccol::dw3 && c <= zccol::dz3 && g_dw_xsgs < 3);
        msf->setColWidth(c, hidden ? 0 : kZcdCols[c].width);
    }
    for (int c : {zccol::dw1, zccol::dw2, zccol::dw3}) msf->setCellBackColor(0, c, platform::vbColor(kUnitColor));
    msf->setRow(1);
}

void frmzcd::msf_load(long zcdbh)
{
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(zcd_lines_sql(), dao::dbOpenSnapshot, {qint64(zcdbh)});
        // A number without records returns before anything is written, so the boxes, jqbh_ and the
        // grid keep their former content.
        if (rs.eof()) return;
        // The header data is repeated on the line records and is taken from the first one, so it
        // must be read before proc_rows walks through the recordset.
        txtzcdlsh->setText(djbh_text(rs["转仓单编号"].toLong()));
        txtbz->setText(rs["备注"].toString());
        txtrq->setText(rs["时间"].isNull() ? QString() : long_date_text(rs["时间"].toDate()));
        txtzdr->setText(rs["工号"].toString());
        jqbh_ = rs["机器编号"].toString();
        const int rows = db.scalar(QStringLiteral("select count(*) from [转仓单] where [转仓单编号]=?"),
                                   {qint64(zcdbh)}).toInt();
        // 换单据：清掉上一张的行与颜色，表头保留
        msf->setRows(1);
        // One row more than the count, because row 0 is the header: 5 lines give 6 rows. The count
        // comes from its own query so that the grid has its full size before the rows are filled.
        msf->setRows(rows + 1);
        dialogs::proc_rows(rs, {.cancellable = true}, [&](int i) {
            const ZcdRow row = zcd_row(rs, i, g_dw_xsgs);
            msf->setRow(i);
            for (int c = 0; c < zccol::count; ++c) {
                msf->setTextMatrix(i, c, row.cells[c]);
                if (c == 0) continue;
                const bool unit = c == zccol::dw1 || c == zccol::dw2 || c == zccol::dw3;
                // Unit columns keep their own colour even on a finished row. The other cells get
                // the finished colour or an empty QColor, and column 0 was skipped above because
                // it is the fixed column.
                msf->setCellBackColor(i, c, unit ? platform::vbColor(kUnitColor)
                                                 : row.complete ? platform::vbColor(kDoneColor) : QColor());
            }
            // Stores the values behind the quantity texts; fr_prn_zcd reads them with cellMoney.
            for (const auto& [c, q] : row.values) msf->setCellMoney(i, c, q, row.cells[c]);
        });
    });
}

void frmzcd::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_doc_grid(this, msf);
}

void frmzcd::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ChildWindow::keyPressEvent(e);
}

// 制单工号是单据的制单人，机器编号是单据的
void frmzcd::fr_prn_zcd(bool DISP_frm_flag, bool ShowDialog_flag)
{
    run_doc_print(QStringLiteral("转仓单"), set_frzd_zcd, [this](dao::Database& db, QStringList& h, std::vector<dao::Params>& rows) {
        h << txtzcdlsh->text() << txtrq->text() << txtzdr->text() << txtbz->text() << jqbh_;
        for (int r = 1; r <= msf->rows() - 1; ++r) {
            const auto cell = [&](int c) { return msf->textMatrix(r, c); };
            // Product data and the conversion factors f1 and f2 are looked up again by product
            // code at print time. A row whose product is no longer found is left out, so the
            // printout can have fewer lines than the grid.
            const GoodsPrint g = goods_print(db, cell(zccol::spbh));
            if (!g.found) continue;
            rows.push_back(print_line(cell(zccol::xh).toLong(), g, {cell(zccol::thck), cell(zccol::drck)},
                                      print_qty(msf->cellMoney(r, zccol::zs1), msf->cellMoney(r, zccol::zs2),
                                                msf->cellMoney(r, zccol::zs3), g.f1, g.f2),
                                      {cell(zccol::bz)}));
        }
    }, DISP_frm_flag, ShowDialog_flag, msf->rows() - 1);
}
