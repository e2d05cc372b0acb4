/*
 * Shows one stock price adjustment document read-only and prints its lines. The constructor builds
 * the header boxes and an empty grid; msf_load then resets the grid, reads the document lines in
 * one guarded database call and fills header and rows from the same recordset. The printout is
 * taken from the grid and the header boxes, not from the database, so it shows what was last
 * loaded. The grid follows the window size, and the window is maximized on its first showing only.
 */
#include "documents/frmchtjd.h"
#include "common/dateformats.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "documents/stockdocs_lines.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <cstdlib>

using masterdata::caption;
using platform::addControl;

frmchtjd::frmchtjd(QWidget* parent) : ChildWindow(QStringLiteral("frmchtjd"), parent)
{
    setWindowTitle(QStringLiteral("存货调价单"));
    const DocTop top = build_doc_top(this, QStringLiteral("存货调价单"), 1875, true);
    lbmain = top.lbmain;
    cmdprn = top.cmdprn;
    cmdclose = top.cmdclose;
    // Puts the caption 45 twips lower than its box and gives it the whole gap up to the box as
    // width: for txtdjbh that is 1125 - 180 = 945. The parameter top hides the DocTop variable of
    // the same name inside the lambda.
    auto box = [this](const char* name, const char* label, int labelLeft, int left, int top, int width, int height) {
        caption(this, QString::fromUtf8(label), labelLeft, top + 45, left - labelLeft);
        return addControl<QLineEdit>(this, name, left, top, width, height);
    };
    txtdjbh = box("txtdjbh", "单据编号：", 180, 1125, 1125, 2310, 315);
    txtrq = box("txtrq", "日 期：", 4500, 5220, 1125, 1320, 315);
    txtzdr = box("txtzdr", "制 单 人：", 7900, 8730, 1125, 1320, 315);
    txtbz = box("txtbz", "备  注：", 180, 1125, 1485, 5415, 270);
    txthjsl = box("txthjsl", "数量小计：", 6700, 7650, 1485, 1320, 270);
    txthjje = box("txthjje", "金额小计：", 9050, 10000, 1485, 1320, 270);
    // These four are read-only from the start; the date and the remark stay open until lock_all
    // disables them.
    for (QLineEdit* e : {txtdjbh, txtzdr, txthjsl, txthjje}) {
        e->setReadOnly(true);
        e->setStyleSheet("color:blue");
    }
    msf = addControl<platform::FlexGrid>(this, "msf", 0, 1845, 11895, 6405);
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    // Needs msf to exist already, so it comes after the grid is created.
    msf_init();
    txtrq->setText(long_date_text(QDate::currentDate()));
}

void frmchtjd::msf_init()
{
    using namespace platform;
    // The column order here is the order of the cells list in msf_load; a column added in one
    // place must be added in the other.
    masterdata::init_grid(msf, {{"序号", 450}, {"商品编号", 1200}, {"商品名称", 2500}, {"规格型号", 1000},
                                {"单位", 540}, {"库存数", 600}, {"原加权价", 800}, {"新加权价", 800},
                                {"调价金额", 800}, {"原库存总价", 1000}, {"新库存总价", 1000}}, 1);
    for (int c = 0; c < msf->cols(); ++c) msf->setColAlignment(c, c >= 1 && c <= 3 ? flexAlignLeftTop : flexAlignRightTop);
    // Leaves one blank row under the header, so that row 1 exists when it is made current.
    msf->setRows(2);
    msf->setRow(1);
}

// Disabled boxes still accept setText, so this may run before msf_load, as the query window does
// it.
void frmchtjd::lock_all()
{
    txtrq->setEnabled(false);
    txtbz->setEnabled(false);
}

void frmchtjd::msf_load(qint64 djbh)
{
    msf_init();
    txtdjbh->setText(djbh_text(djbh));
    auto money = [](dao::Money m) { return platform::formatNumber(m, g_dj_xsd); };
    // A return inside this lambda leaves only the lambda; doEvents at the end of msf_load still
    // runs.
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = open_doc_lines(db, QStringLiteral("存货调价单"), djbh);
        if (rs.eof()) return;
        // DAO reports the full recordCount only after the last record has been visited, and the
        // row count below depends on it.
        rs.moveLast();
        rs.moveFirst();
        // The header values repeat on the document's lines, so they are taken from the first one.
        txtrq->setText(long_date_text(rs.field(QStringLiteral("日期")).toDate()));
        txtzdr->setText(rs.field(QStringLiteral("工号")).toString());
        txtbz->setText(rs.field(QStringLiteral("备注")).toString());
        txthjsl->setText(dwsl_text(rs.field(QStringLiteral("合计数量")).toMoney()));
        txthjje->setText(dwsl_text(rs.field(QStringLiteral("合计调价金额")).toMoney()));
        // One row for the header, one per line and a blank one at the end: 3 lines give 5 rows,
        // with data in rows 1 to 3.
        msf->setRows(rs.recordCount() + 2);
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            const QString code = rs.field(QStringLiteral("商品编号")).toString();
            // Stops the load at this line; the rows filled before it stay, and the rest remain
            // blank.
            if (doc_line_goods_missing(rs)) return;
            const dao::Money qty = rs.field(QStringLiteral("数量")).toMoney();
            const dao::Money adjust = rs.field(QStringLiteral("调价金额")).toMoney();
            // The two stock totals are computed, not stored: a quantity of 10 with prices 5 and
            // 4.5 shows 50 and 45. The adjustment amount is the stored field and is not derived
            // from them.
            const QStringList cells{QString::number(i), code, rs.field(QStringLiteral("商品名称")).toString(),
                                    rs.field(QStringLiteral("规格型号")).toString(),
                                    rs.field(QStringLiteral("单位1")).toString(),
                                    rs.field(QStringLiteral("数量")).toString(),
                                    money(rs.field(QStringLiteral("原加权价")).toMoney()),
                                    money(rs.field(QStringLiteral("新加权价")).toMoney()), money(adjust),
                                    money(qty * rs.field(QStringLiteral("原加权价")).toMoney()),
                                    money(qty * rs.field(QStringLiteral("新加权价")).toMoney())};
            for (int c = 0; c < cells.size(); ++c) msf->setTextMatrix(i, c, cells[c]);
            // A negative adjustment turns the row light red; zero counts as not negative and stays
            // white. Column 0 keeps its own colour.
            const QColor back = adjust < dao::Money() ? QColor(255, 128, 128) : QColor(255, 255, 255);
            for (int c = 1; c < cells.size(); ++c) msf->setCellBackColor(i, c, back);
        }
    });
    platform::doEvents();
}

// 问过后经表格打印窗口打印单据的各行
void frmchtjd::cmdprn_Click()
{
    platform::doEvents();
    if (ui::msgbox(QStringLiteral("你确认要打印此单据吗？"), ui::vbYesNo | ui::vbInformation, QStringLiteral("提示")) !=
        ui::vbYes)
        return;
    // frmprn lives on the stack, which works because showModal returns only after the print window
    // is closed.
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, QStringLiteral("存货调价单"),
               QStringLiteral("单据编号：") + txtdjbh->text() + QStringLiteral("  日期：") + txtrq->text(), QString());
    ui::showModal(&f);
}

void frmchtjd::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    // A resize can arrive before the constructor has created the grid; msf is still null then.
    if (!msf) return;
    const int w = platform::pixelsToTwips(width()), h = platform::pixelsToTwips(height());
    platform::placeAt(msf, 0, 1845, std::max(0, w - 150), std::abs(h - 1845 - 500));
}

void frmchtjd::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    // Maximizes once, so a size the user chooses later survives hiding and showing again.
    if (shown_) return;
    shown_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
