/*
 * Collects products with quantities in a list and previews what assembling them would need. The
 * last row of msfzzspqd is always the input row: set_zzsp_row writes the product there, and
 * cmdaddzzsp_Click gives it a quantity and appends the next empty row. The box t3 floats over a
 * quantity cell to change it afterwards. cmdyl_Click hands the rows above the input row to
 * assembly::preview and shows the result as a tree and as a table. eventFilter links the keyboard
 * to these steps, so Return leads from code to quantity to the add button.
 */
#include "documents/frmzzyl.h"
#include "data/db.h"
#include "data/lists_ck.h"
#include "data/units.h"
#include "dialogs/frmgetsp.h"
#include "documents/assembly.h"
#include "documents/doc_window.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/tabs.h"
#include "platform/window/tree.h"
#include "platform/window/twips.h"
#include "print/frmprn.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using masterdata::caption;
using platform::addControl;

namespace {

constexpr int kQtyCol = 4;   // 商品清单的数量列

// 键入的数量只解析这一次：开头的数（不是数为 0）；超出范围时提示，给 nullopt
std::optional<dao::Money> typedQty(const QString& typed)
{
    const std::optional<dao::Money> q = platform::parseTyped(typed);
    if (!q) ui::msgbox(platform::kTypedOutOfRange, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
    return q;
}

// 数量格：值与最短的数字文字（1.50 → 1.5）
void setQty(platform::FlexGrid* grid, int row, dao::Money q)
{
    grid->setCellMoney(row, kQtyCol, q, dwsl_text(q));
}

} // namespace

frmzzyl::frmzzyl(QWidget* parent) : ChildWindow(QStringLiteral("frmzzyl"), parent)
{
    openMaximized = true;
    buildControls();
    msfzzspqd_init();
    msfyl_init();
    cmbck->addItem(QStringLiteral("所有"));
    // Warehouses are numbered from 1 and index 0 of the box is 所有, so warehouse i lands at index
    // i.
    for (int i = 1; i <= g_ckxx.count(); ++i) cmbck->addItem(g_ck_mc(i));
    cmbck->setCurrentIndex(cmbck->count() > 1 ? 1 : 0);   // 没有仓库时选“所有”
}

void frmzzyl::buildControls()
{
    setWindowTitle(QStringLiteral("组装预览"));
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(8000));
    lbmain = masterdata::title_label(this, QStringLiteral("组装预览"), 150, 90, 3000);
    masterdata::style_staff_label(txtdqgh, 10125, 180);
    txtdqgh->show();
    caption(this, QStringLiteral("预览商品清单："), 135, 675, 1800);
    msfzzspqd = addControl<platform::FlexGrid>(this, "msfzzspqd", 90, 900, 11670, 2130);
    addControl<QWidget>(this, "Shape1", 90, 3060, 11670, 420)->setStyleSheet("border:1px solid gray");
    addControl<QWidget>(this, "Shape2", 90, 3510, 11670, 420)->setStyleSheet("border:1px solid gray");
    caption(this, QStringLiteral("商品编号："), 135, 3210, 900);
    txtbh_zzsp = addControl<QLineEdit>(this, "txtbh_zzsp", 1035, 3150, 1635, 270);
    cmdgetspbh_spzz = addControl<QPushButton>(this, "cmdgetspbh_spzz", 2700, 3150, 330, 285);
    cmdgetspbh_spzz->setText(QStringLiteral("…"));
    caption(this, QStringLiteral("数量："), 3645, 3210, 540);
    txtsl_zzsp = addControl<QLineEdit>(this, "txtsl_zzsp", 4185, 3150, 915, 270);
    cmdaddzzsp = addControl<QPushButton>(this, "cmdaddzzsp", 5310, 3105, 735, 330);
    cmdaddzzsp->setText(QStringLiteral("增加"));
    cmddelzzsp = addControl<QPushButton>(this, "cmddelzzsp", 6075, 3105, 735, 330);
    cmddelzzsp->setText(QStringLiteral("删除"));
    cmdclearzzsp = addControl<QPushButton>(this, "cmdclearzzsp", 6840, 3105, 735, 330);
    cmdclearzzsp->setText(QStringLiteral("清空"));
    caption(this, QStringLiteral("仓 库："), 9450, 3195, 630);
    cmbck = addControl<QComboBox>(this, "cmbck", 10080, 3105, 1635, 300);
    chknodisp = addControl<QCheckBox>(this, "chknodisp", 225, 3645, 2220, 195);
    chknodisp->setText(QStringLiteral("不显示数量满足的商品"));
    cmdyl = addControl<QPushButton>(this, "cmdyl", 9765, 3555, 960, 330);
    cmdyl->setText(QStringLiteral("&Y预 览"));
    cmdzzspqd_prn = addControl<QPushButton>(this, "cmdzzspqd_prn", 10755, 3555, 960, 330);
    cmdzzspqd_prn->setText(QStringLiteral("&P打 印"));
    SSTab1 = addControl<QTabWidget>(this, "SSTab1", 90, 3960, 11715, 3795);
    tv = addControl<QTreeWidget>(platform::addTabPage(SSTab1, QStringLiteral("报表格式_树状")), "tv", 135, 45, 11445,
                                 3255);
    tv->setHeaderHidden(true);
    tv->setRootIsDecorated(true);
    QWidget* grid = platform::addTabPage(SSTab1, QStringLiteral("报表格式_表格"));
    msf = addControl<platform::FlexGrid>(grid, "msf", 90, 90, 10725, 3210);
    cmdprn = addControl<QPushButton>(grid, "cmdprn", 10845, 2925, 825, 375);
    cmdprn->setText(QStringLiteral("&R打 印"));
    // The editor is a child of the window, not of the grid, which is why msfzzspqd_edit adds the
    // grid's position to the cell rectangle.
    t3 = addControl<QLineEdit>(this, "t3", 0, 0, 100, 100);
    t3->setStyleSheet("background:#c0c0c0; color:blue");
    t3->hide();

    connect(cmdgetspbh_spzz, &QPushButton::clicked, this, [this] { cmdgetspbh_spzz_Click(); });
    connect(cmdaddzzsp, &QPushButton::clicked, this, [this] { cmdaddzzsp_Click(); });
    connect(cmddelzzsp, &QPushButton::clicked, this, [this] { cmddelzzsp_Click(); });
    connect(cmdclearzzsp, &QPushButton::clicked, this, [this] { msfzzspqd_init(); });
    connect(cmdyl, &QPushButton::clicked, this, [this] { cmdyl_Click(); });
    connect(cmdzzspqd_prn, &QPushButton::clicked, this,
            [this] { print(msfzzspqd, QStringLiteral("组装商品清单")); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { print(msf, QStringLiteral("组装预览报表")); });
    connect(msfzzspqd, &platform::FlexGrid::clicked, this, [this] { msfzzspqd_edit(); });
    connect(msfzzspqd, &platform::FlexGrid::keyDown, this, [this](int key, int) {
        if (key == platform::vbKeySpace) msfzzspqd_edit();
    });
    // Scrolling moves the cell away from under the editor, so the edit is taken over before the
    // box would float above another row.
    connect(msfzzspqd, &platform::FlexGrid::scrolled, this, [this] {
        if (t3->isVisible()) t3_commit();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{txtbh_zzsp, txtsl_zzsp, t3}) w->installEventFilter(this);
}

void frmzzyl::msfzzspqd_init()
{
    msfzzspqd->clear();
    msfzzspqd->setFixedCols(1);
    masterdata::init_grid(msfzzspqd, {{"序号", 600}, {"商品编号", 1200}, {"商品名称", 2200}, {"规格型号", 1200},
                                      {"数量", 1000}}, 1);
    // The header plus one empty row is the state of an empty list; that row is the input row the
    // other methods rely on.
    msfzzspqd->setRows(2);
}

void frmzzyl::msfyl_init()
{
    masterdata::init_grid(msf, {{"商品编号", 1200}, {"商品名称", 2200}, {"规格型号", 1000}, {"库存", 1000},
                                {"组装需求", 1000}, {"欠缺", 1000}, {"产品状态", 1000}}, 1);
}

// Turns the typed code into a product in the input row. With an empty box, Return opens the
// product picker instead.
void frmzzyl::txtbh_zzsp_KeyDown(int KeyCode, int)
{
    if (KeyCode != platform::vbKeyReturn) return;
    if (txtbh_zzsp->text().isEmpty()) {
        cmdgetspbh_spzz_Click();
        return;
    }
    // Cleared before the lookup so that a quantity typed for the previous product cannot be
    // carried over to the next one.
    txtsl_zzsp->clear();
    QList<QStringList> found;
    const bool ok = dao::guarded(dao::Reads, [&] {
        // Makes the block repeatable: if it ran twice without this, the same product would be
        // counted twice and fail the test for exactly one match.
        found.clear();
        dao::Recordset rs = openMain().openRecordset(
            QStringLiteral("SELECT [商品编号],[商品名称],[规格型号] FROM [商品信息] WHERE [商品编号]=?"),
            dao::dbOpenSnapshot, {txtbh_zzsp->text()});
        // Two records are enough to know that the code is not unique, so reading stops there.
        for (; !rs.eof() && found.size() < 2; rs.moveNext())
            found << QStringList{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString()};
    });
    // A failed read, no match and more than one match are treated alike: the focus returns to the
    // code box and the input row is not written.
    if (!ok || found.size() != 1) {
        txtbh_zzsp->setFocus();
        return;
    }
    set_zzsp_row(found.first());
    txtsl_zzsp->setFocus();
}

void frmzzyl::set_zzsp_row(const QStringList& product)
{
    const int last = msfzzspqd->rows() - 1;
    const int rowHeight = std::max(1, msfzzspqd->rowHeight(1));
    // An estimate of how many rows fit in the grid, less 3, with both heights in twips. A height
    // of 2130 and a row height of 255 give 8 - 3 = 5; with 12 rows and top row 1, 12 - 1 exceeds
    // 5, so the top row becomes 7 and the input row comes into view. The minimum of 1 for the row
    // height prevents a division by zero.
    const int v = platform::pixelsToTwips(msfzzspqd->height()) / rowHeight - 3;
    if (msfzzspqd->rows() - msfzzspqd->topRow() > v) msfzzspqd->setTopRow(std::max(1, msfzzspqd->rows() - v));
    msfzzspqd->setTextMatrix(last, 0, QString::number(last));
    for (int c = 0; c < 3; ++c) msfzzspqd->setTextMatrix(last, c + 1, product[c]);
    msfzzspqd->setTextMatrix(last, kQtyCol, QString());
}

// Nothing is returned here; the picker delivers its choice by calling txtbh_zzsp_KeyDown, just as
// if Return had been pressed in the code box.
void frmzzyl::cmdgetspbh_spzz_Click()
{
    frmgetsp::pick(this, QStringLiteral("商品组装预览"));
}

void frmzzyl::cmdaddzzsp_Click()
{
    const int last = msfzzspqd->rows() - 1;
    msfzzspqd->setRow(last);
    msfzzspqd->setCol(1);
    // There is nothing to add until set_zzsp_row has put a product code in the input row and while
    // the code box is empty.
    if (msfzzspqd->textMatrix(last, 1).isEmpty() || txtbh_zzsp->text().isEmpty()) return;
    const std::optional<dao::Money> q = typedQty(txtsl_zzsp->text());
    if (!q) {
        txtsl_zzsp->setFocus();
        return;
    }
    // Text that does not start with a number counts as 0, so an empty quantity box also leads to
    // this question. Answering no leaves the input row and both boxes as they are.
    if (*q <= dao::Money() &&
        ui::msgbox(QStringLiteral("数量小于等于0，是否继续？"), ui::vbYesNo, QStringLiteral("提示")) == ui::vbNo)
        return;
    setQty(msfzzspqd, last, *q);
    // Turns the input row into a list row by appending a new one: with last = 1 the grid grows
    // from 2 to 3 rows, and row 2 is the new input row.
    msfzzspqd->setRows(last + 2);
    msfzzspqd->setRow(last + 1);
    txtbh_zzsp->clear();
    txtsl_zzsp->clear();
    txtbh_zzsp->setFocus();
}

void frmzzyl::cmddelzzsp_Click()
{
    platform::doEvents();
    // Pending events are handled before the current row is read. From then on r is fixed, so the
    // row named in the question is the row that gets deleted.
    const int r = msfzzspqd->row();
    if (r == 0) return;
    // 问的时候窗口被关掉了：不动它的表格
    const auto ask = [r] {
        return ui::msgbox(QStringLiteral("你确认要删除第") + QString::number(r) + QStringLiteral("条记录吗（Y/N）？"),
                          ui::vbYesNo | ui::vbInformation, QStringLiteral("提示")) != ui::vbNo;
    };
    if (!platform::agreedWhileOpen(this, ask)) return;
    const int last = msfzzspqd->rows() - 1;
    // The input row must continue to exist, so it is only blanked; a list row is really removed.
    if (r == last) {
        for (int c = 1; c <= kQtyCol; ++c) msfzzspqd->setTextMatrix(r, c, QString());
    } else {
        msfzzspqd->removeItem(r);   // 数量的值随行上移
        // Rows below the deleted one have moved up and need new numbers. With last = 4 and r = 2,
        // the former rows 3 and 4 are now 2 and 3, which are exactly the values i takes.
        for (int i = r; i < last; ++i) msfzzspqd->setTextMatrix(i, 0, QString::number(i));
    }
    msfzzspqd->setRow(msfzzspqd->rows() - 1);
    msfzzspqd->setCol(1);
    txtbh_zzsp->setFocus();
}

void frmzzyl::msfzzspqd_edit()
{
    if (msfzzspqd->row() == 0) return;
    if (msfzzspqd->col() != kQtyCol) {
        t3->clear();
        t3->hide();
        return;
    }
    const QRect cell = msfzzspqd->cellRect();
    t3->setGeometry(msfzzspqd->x() + cell.x(), msfzzspqd->y() + cell.y() + 1, cell.width(), cell.height() - 2);
    // Remembered because the grid's current row may already be another one when the edit is taken
    // over, for instance after a click on a different row.
    editRow_ = msfzzspqd->row();
    t3->setText(msfzzspqd->text());
    t3->show();
    t3->raise();
    t3->setFocus();
    t3->selectAll();
}

void frmzzyl::t3_commit()
{
    const int row = msfzzspqd->row(), col = msfzzspqd->col();
    // Hidden before the text is parsed, because the out-of-range message takes the focus and
    // eventFilter commits on focus loss only while the box is visible. This keeps one edit from
    // being committed twice.
    t3->hide();
    // Written to the remembered row, not the current one. A number out of range leaves the cell's
    // old quantity in place.
    if (const std::optional<dao::Money> q = typedQty(t3->text())) setQty(msfzzspqd, editRow_, *q);
    msfzzspqd->setRow(row);
    msfzzspqd->setCol(col);
}

void frmzzyl::cmdyl_Click()
{
    platform::WaitCursor wait;
    // Old results are cleared before any check, so an empty list or a failed read leaves an empty
    // preview instead of one that belongs to an earlier list.
    msfyl_init();
    tv->clear();
    if (msfzzspqd->rows() <= 2) return;
    std::vector<assembly::Line> lines;
    // Stops before the input row: of 4 grid rows, rows 1 and 2 are passed on and row 3 is not.
    for (int r = 1; r <= msfzzspqd->rows() - 2; ++r)
        lines.push_back({msfzzspqd->textMatrix(r, 1), msfzzspqd->cellMoney(r, kQtyCol)});
    // The choice 所有 is passed on as an empty warehouse name.
    const QString warehouse = cmbck->currentText() == QStringLiteral("所有") ? QString() : cmbck->currentText();
    assembly::Preview p;
    if (!dao::guarded(dao::Reads, [&] { p = assembly::preview(lines, warehouse, chknodisp->isChecked()); })) return;
    std::vector<QTreeWidgetItem*> items;
    for (const assembly::Node& n : p.nodes) {
        // parent is an index into the nodes already handled, so a parent must come before its
        // children in p.nodes. A node with parent 0 is hung below items[0]; a negative parent
        // makes a top-level node.
        auto* item = n.parent < 0 ? new QTreeWidgetItem(tv) : new QTreeWidgetItem(items[n.parent]);
        item->setText(0, assembly::node_text(n));
        // The counter is not reset between previews: if the first one used k1 to k5, the next one
        // starts at k6.
        platform::setNodeKey(item, QStringLiteral("k") + QString::number(++nodeKey_));
        if (n.shortage > dao::Money()) item->setBackground(0, QColor(255, 0, 0));
        items.push_back(item);
    }
    tv->expandAll();
    // The tab-joined fields fill the columns from left to right, so each row must follow the
    // column order set in msfyl_init.
    for (const QStringList& row : p.rows) msf->addItem(row.join('\t'));
}

void frmzzyl::print(platform::FlexGrid* grid, const QString& title)
{
    platform::doEvents();
    // The dialog lives on the stack, which works because showModal returns only after it is
    // closed; the grid's data must be handed over before that call.
    frmprn f;
    f.get_data(grid, PrnColumns::EveryVisible, title, QString(), QString());
    ui::showModal(&f);
}

bool frmzzyl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        if (watched == txtbh_zzsp) {
            txtbh_zzsp_KeyDown(key, 0);
            // Return is consumed here, whatever the lookup gave; other keys go on to the box as
            // normal input.
            if (key == platform::vbKeyReturn) return true;
        } else if (watched == txtsl_zzsp && key == platform::vbKeyReturn) {
            cmdaddzzsp->setFocus();
            return true;
        } else if (watched == t3 && key == platform::vbKeyReturn) {
            t3_commit();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == txtbh_zzsp) {
        cmdgetspbh_spzz_Click();
        return true;
    } else if (event->type() == QEvent::FocusOut && watched == t3 && t3->isVisible()) {
        // The event is not consumed, so the box still gets its own focus-out handling.
        t3_commit();
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmzzyl::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    // Maximizes on the first show only, so that hiding and showing the window again does not undo
    // a size chosen by the user. Outside an MDI subwindow the cast gives null and nothing happens.
    if (shown_) return;
    shown_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
}
