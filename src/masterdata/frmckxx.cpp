/*
 * Shows two cached lists, warehouses and shelf numbers, each in a fixed-size dialog with one grid.
 * Both constructors run the same course: shared frame, controls, connections, then grid layout and
 * finally the rows. The layout has to come before the rows, because the load methods write into
 * columns that the init methods define. Rows are copied once from the global lists, whose entries
 * are numbered from 1 just as the grid's data rows are.
 */
#include "masterdata/frmckxx.h"
#include "data/lists_ck.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/masterdata_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace masterdata;

namespace {

// 两个窗口共同的样子：固定大小、屏幕中间、标题标签、工号
QLabel* setUp(QDialog* w, const char* name, const QString& caption, int width, int height, QLabel*& txtdqgh)
{
    w->setObjectName(QString::fromUtf8(name));
    w->setWindowTitle(caption);
    // Replaces the whole set of flags instead of adding to it, so the title bar offers a close
    // button but none for minimising or maximising, in keeping with the fixed size.
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(platform::twipsToPixels(width), platform::twipsToPixels(height));
    centre_on_screen(w);
    QLabel* lbmain = title_label(w, caption, 240, 150, 3600);
    // The label starts 2100 twips before the right edge and is 1800 wide, so 300 stay free: a 9300
    // wide window puts it at 7200 to 9000. The pointer is a reference parameter, which is how the
    // caller's member gets set.
    txtdqgh = platform::addControl<QLabel>(w, "txtdqgh", width - 2100, 240, 1800, 300);
    return lbmain;
}

// 表格里回车移到下一个控件
void enterMovesOn(platform::FlexGrid* grid)
{
    // The grid is also the context object, so the connection ends together with the grid that the
    // lambda captures.
    QObject::connect(grid, &platform::FlexGrid::keyDown, grid, [grid](int key, int) {
        if (key == platform::vbKeyReturn) platform::focusNext(grid);
    });
}

QPushButton* printButton(QDialog* w, const char* name, int left, int top)
{
    auto* b = platform::addControl<QPushButton>(w, name, left, top, 2200, 375);
    b->setText(QStringLiteral("&P打印、导出为文件"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // set off printing.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmckxx::frmckxx()
{
    lbmain = setUp(this, "frmckxx", QStringLiteral("仓库信息"), 9300, 5400, txtdqgh);
    msfck = platform::addControl<platform::FlexGrid>(this, "msfck", 240, 780, 8820, 3780);
    cmdckprn = printButton(this, "cmdckprn", 240, 4740);
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 7845, 4740, 1215, 375);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    cmdclose->setAutoDefault(false);
    connect(cmdckprn, &QPushButton::clicked, this, [this] { print_grid(msfck, QStringLiteral("仓库信息")); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    enterMovesOn(msfck);
    init_msfck();
    load_msfck();
}

void frmckxx::init_msfck()
{
    // The order of these eight columns has to match the order of the cells built in load_msfck; a
    // new column needs a change in both places.
    init_grid(msfck, {{"序", 500},
                        {"仓库名称", 1100},
                        {"仓库编号", 1200},
                        {"零售默认仓库", 1000},
                        {"批发默认仓库", 1000},
                        {"进货默认仓库", 1000},
                        {"提货默认仓库", 1000},
                        {"备注", 1500}},
              1);
}

void frmckxx::load_msfck()
{
    // One row more than there are entries, because row 0 holds the headings. Three warehouses give
    // four rows with data in 1 to 3, and an empty list leaves just the headings.
    msfck->setRows(g_ckxx.count() + 1);
    msfck->setRedraw(false);
    for (int r = 1; r <= g_ckxx.count(); ++r) {
        const Ck& e = g_ckxx.at(r);
        const QStringList cells{QString::number(r),      e.mc, e.bh, QString::number(e.lsmr), QString::number(e.pfmr),
                                QString::number(e.jhmr), QString::number(e.thmr), e.bz};
        // The cell's place in the list is its column number, and the default flags are shown as
        // plain numbers.
        for (int c = 0; c < cells.size(); ++c) msfck->setTextMatrix(r, c, cells[c]);
    }
    msfck->setRedraw(true);
}

frmhjhxx::frmhjhxx()
{
    lbmain = setUp(this, "frmhjhxx", QStringLiteral("货架号信息"), 4500, 5400, txtdqgh);
    platform::addControl<QLabel>(this, "Label1", 240, 720, 2000, 270)->setText(QStringLiteral("货架号列表："));
    msfhjh = platform::addControl<platform::FlexGrid>(this, "msfhjh", 240, 1020, 4020, 3540);
    cmdhjhprn = printButton(this, "cmdhjhprn", 240, 4740);
    connect(cmdhjhprn, &QPushButton::clicked, this, [this] { print_grid(msfhjh, QStringLiteral("货架号信息")); });
    enterMovesOn(msfhjh);
    init_msfhjh();
    load_msfhjh();
}

void frmhjhxx::init_msfhjh() { init_grid(msfhjh, {{"序", 800}, {"货架号", 1100}}, 1); }

void frmhjhxx::load_msfhjh()
{
    // Row 0 is the heading here too, so shelf r lands in row r and its running number equals its
    // position in the cache.
    msfhjh->setRows(g_hjhxx.count() + 1);
    msfhjh->setRedraw(false);
    for (int r = 1; r <= g_hjhxx.count(); ++r) {
        msfhjh->setTextMatrix(r, 0, QString::number(r));
        msfhjh->setTextMatrix(r, 1, g_hjh(r));
    }
    msfhjh->setRedraw(true);
}
