/*
 * Runs the salesperson window: a cached list on top, and below it two tabbed grids filled from the
 * main database for the row chosen above. Each reload first empties a lower grid with its init_
 * method; the load_ method then builds a query from the chosen number and the radio buttons and
 * hands it to load(), which appends the rows. loading_ is shared by the loaders and the click
 * handlers, so that a second read cannot start inside the first. grid_Click sorts and marks rows
 * in both lower grids.
 */
#include "masterdata/frmywyxx.h"
#include "data/db.h"
#include "data/lists_ywy.h"
#include "dialogs/proc_loader.h"
#include "masterdata/goods_controls.h"
#include "masterdata/salesperson_loads.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/tabs.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

using namespace masterdata;
using platform::addControl;

namespace {

// Read as &HBBGGRR: blue FF, green C0, red C0, so a light blue. colourRow writes this value and
// grid_Click compares against it, so both must use the same constant.
constexpr quint32 kMarkColor = 0x00FFC0C0;
// Fits the two lower grids only; in the salesperson list the same heading is column 0.
constexpr int kSeqCol = 1;                 // “序”：按数排序
constexpr int kFirstColoured = 2;          // 标记的行从这一列起着色（不是固定列的各列）

// The order must match the cells joined in load_msfywy, and 编号 must stay at index 2, where
// chosenYwybh reads it.
const QList<GridColumn> kYwyColumns{{"序", 800},     {"姓名", 1100}, {"编号", 1200},
                                    {"电话", 1200}, {"地址", 2000}, {"备注", 2000}};
// init_msfsp fixes the first two columns, so kFirstColoured = 2 is 商品编号, the first cell that takes
// the mark colour.
const QList<GridColumn> kSpColumns{{"业务员", 800},  {"序", 600},    {"商品编号", 1200}, {"商品名称", 2500},
                                   {"规格型号", 900}, {"类别", 800}, {"条形码", 1400}};
const QList<GridColumn> kYwyKhColumns{
    {"业务员", 800}, {"序", 600}, {"客户编号", 1000}, {"客户名称", 2500}, {"联系人", 1000}};

// An unmarked row gets an invalid QColor instead of white, so its cells carry no colour of their
// own.
void colourRow(platform::FlexGrid* grid, int r, bool marked)
{
    const QColor c = marked ? platform::vbColor(kMarkColor) : QColor();
    for (int col = kFirstColoured; col < grid->cols(); ++col) grid->setCellBackColor(r, col, c);
}

} // namespace

// The widgets must exist before anything else runs, and init_msfywy must precede load_msfywy,
// which only appends. The lower grids get just their headings here; their data waits for a click.
frmywyxx::frmywyxx(QWidget* parent) : QDialog(parent)
{
    buildControls();
    fill_cmblb();
    init_msfywy();
    load_msfywy();
    init_msfywykh();
    init_msfsp();
}

void frmywyxx::buildControls()
{
    setup_top_window(this, "frmywyxx", QStringLiteral("业务员信息"), 9255, 7020, 0x00FFC0C0);
    lbmain = title_label(this, QStringLiteral("业务员信息"), 120, 60, 3000);
    txtdqgh = staff_label(this, 7600, 60);
    caption(this, QStringLiteral("业务员列表："), 120, 600, 1500);
    msfywy = addControl<platform::FlexGrid>(this, "msfywy", 120, 840, 9000, 2000);

    SSTab1 = addControl<QTabWidget>(this, "SSTab1", 120, 2950, 9000, 3900);
    QWidget* sp = platform::addTabPage(SSTab1, QStringLiteral("负责商品"));
    filterBoxes = build_goods_filter_boxes(sp, 120, 120, this, QStringLiteral("业务员信息"));
    optallsp = addControl<QRadioButton>(sp, "optallsp", 3150, 495, 1100, 270);
    optallsp->setText(QStringLiteral("所有商品"));
    optfzsp = addControl<QRadioButton>(sp, "optfzsp", 4300, 495, 1100, 270);
    optfzsp->setText(QStringLiteral("负责商品"));
    optfzsp->setChecked(true);
    cmdywyspdisp = addControl<QPushButton>(sp, "cmdywyspdisp", 7000, 465, 1200, 330);
    cmdywyspdisp->setText(QStringLiteral("列出商品"));
    msfsp = addControl<platform::FlexGrid>(sp, "msfsp", 120, 870, 8700, 2550);

    QWidget* kh = platform::addTabPage(SSTab1, QStringLiteral("负责客户"));
    optallkh = addControl<QRadioButton>(kh, "optallkh", 120, 135, 1100, 270);
    optallkh->setText(QStringLiteral("所有客户"));
    optfzkh = addControl<QRadioButton>(kh, "optfzkh", 1400, 135, 1100, 270);
    optfzkh->setText(QStringLiteral("负责客户"));
    optfzkh->setChecked(true);
    msfywykh = addControl<platform::FlexGrid>(kh, "msfywykh", 120, 480, 8700, 2940);

    // Qt makes push buttons in a dialog auto-default, so Return could press one of them. The
    // search must come after the last button is created, or that button would be missed.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // load_msfsp appends to whatever the grid holds, so without init_msfsp first the old rows
    // would stay above the new ones.
    auto goodsLoad = [this] {
        init_msfsp();
        load_msfsp();
    };
    auto customerLoad = [this] {
        init_msfywykh();
        load_msfywykh();
    };
    connect(msfywy, &platform::FlexGrid::clicked, this, [this] { msfywy_Click(); });
    connect(msfywy, &platform::FlexGrid::keyDown, this, [this](int key, int) {
        if (key == platform::vbKeyReturn) platform::focusNext(msfywy);
    });
    connect(cmdywyspdisp, &QPushButton::clicked, this, goodsLoad);
    // clicked is emitted for a user's click but not for setChecked, so switching the option in
    // code reads nothing. Clicking the option that is already chosen reads again.
    connect(optallsp, &QRadioButton::clicked, this, goodsLoad);
    connect(optfzsp, &QRadioButton::clicked, this, goodsLoad);
    connect(optallkh, &QRadioButton::clicked, this, customerLoad);
    connect(optfzkh, &QRadioButton::clicked, this, customerLoad);
    connect(msfsp, &platform::FlexGrid::clicked, this, [this] { grid_Click(msfsp, spMarks_); });
    connect(msfywykh, &platform::FlexGrid::clicked, this, [this] { grid_Click(msfywykh, khMarks_); });
    for (QLineEdit* e : {filterBoxes.txtspmc, filterBoxes.txttxm, filterBoxes.txtspbh}) e->installEventFilter(this);
}

void frmywyxx::fill_cmblb() { filterBoxes.reset(); }

void frmywyxx::init_msfywy() { init_grid(msfywy, kYwyColumns, 1); }

void frmywyxx::load_msfywy()
{
    // The cache is addressed from 1, so entry i lands on grid row i, below the heading in row 0.
    const int n = g_ywyxx.count();
    msfywy->setRedraw(false);
    for (int i = 1; i <= n; ++i)
        msfywy->addItem(QStringList{QString::number(i), g_ywy_mc(i), g_ywy_bh(i), g_ywy_dh(i), g_ywy_dz(i), g_ywy_bz(i)}
                            .join('\t'));
    msfywy->setRedraw(true);
    // With an empty cache n is 0, the heading row, and chosenYwybh then returns an empty number.
    msfywy->setRow(n);                   // 没单击业务员之前，加载按最后一个业务员
}

void frmywyxx::init_msfsp() { init_grid(msfsp, kSpColumns, 2); }
void frmywyxx::init_msfywykh() { init_grid(msfywykh, kYwyKhColumns, 2); }

// Gives the number in the current row of the upper grid, or an empty string when that row is the
// heading or out of range. It also moves the current column to 2, which msfywy_Click makes good
// afterwards.
QString frmywyxx::chosenYwybh()
{
    const int r = msfywy->row();
    if (r < 1 || r >= msfywy->rows()) return {};
    msfywy->setCol(2);
    return msfywy->textMatrix(r, 2);
}

void frmywyxx::load_msfsp()
{
    // Rows are read under a progress window that can be cancelled, so user events can arrive in
    // the middle of a read.
    if (loading_) return;
    const QString ywybh = chosenYwybh();
    load(msfsp, ywy_goods_query(filterBoxes.filter(), ywybh, optfzsp->isChecked()), ywy_goods_row, spMarks_);
}

void frmywyxx::load_msfywykh()
{
    if (loading_) return;
    load(msfywykh, ywy_customer_query(chosenYwybh(), optfzkh->isChecked()), ywy_customer_row, khMarks_);
}

// Shared by both lower grids: the caller supplies the query, the function that turns a record into
// tab-separated cells, and the marks that belong to the grid. An absent query means that building
// it failed, and the grid is left as it was.
void frmywyxx::load(platform::FlexGrid* grid, const std::optional<dialogs::PickQuery>& q,
                    const std::function<QString(int, const dao::Recordset&)>& row, RowMarks& marks)
{
    if (!q) return;
    loading_ = true;
    grid->setRedraw(false);
    dao::guarded(dao::Reads, [&] {
        platform::WaitCursor wait;            // 出错的提示显示之前恢复
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(q->sql, dao::dbOpenSnapshot, q->params);
        dialogs::proc_rows(rs, {.cancellable = true}, [&](int i) {
            // Reset once per result, at its first record. An empty result never gets here;
            // grid_Click then stops at its own test for data rows.
            if (i == 1) marks.reset(rs.recordCount());
            grid->addItem(row(i, rs));
        });
    });
    grid->setRedraw(true);
    grid->setFocus();
    // Selects the whole first data row. A grid with only its heading has rows() == 1 and no row 1
    // to select.
    if (grid->rows() > 1) {
        grid->setRow(1);
        grid->setCol(0);
        grid->setColSel(grid->cols() - 1);
    }
    loading_ = false;
}

void frmywyxx::msfywy_Click()
{
    if (loading_ || msfywy->row() < 1) return;
    // Kept because the current cell is set again at the end: chosenYwybh has moved the column, and
    // the highlight should again span columns 1 to 5 of the clicked row.
    const int r = msfywy->row();
    init_msfsp();
    load_msfsp();
    init_msfywykh();
    load_msfywykh();
    msfywy->setRow(r);
    msfywy->setCol(1);
    msfywy->setColSel(msfywy->cols() - 1);
}

void frmywyxx::grid_Click(platform::FlexGrid* grid, RowMarks& marks)
{
    if (loading_ || !marks.exists() || grid->rows() < 2) return;
    std::optional<int> row;     // 单击的数据行；无值：按下鼠标时它下面的行
    // Only a click on the heading sorts; any other click leaves row empty and goes straight to
    // click_marks.
    if (sort_on_header_click(grid, kSeqCol)) {
        // 颜色随行移动：标记按各行的颜色重新对上；之后单击当前行（第 1 行）
        for (int r = 1; r < grid->rows(); ++r)
            marks.set(r, grid->cellBackColor(r, kFirstColoured) == platform::vbColor(kMarkColor));
        grid->setRow(1);
        row = 1;
    }
    // The callback recolours a row whenever its mark changes. Colour and mark must agree, since
    // the next sort rebuilds the marks from the colour in column 2.
    click_marks(*grid, marks, [grid](int r, bool on) { colourRow(grid, r, on); }, row);
}

bool frmywyxx::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the goods number box does the same as the picker button beside it.
    if (watched == filterBoxes.txtspbh && event->type() == QEvent::MouseButtonDblClick) {
        filterBoxes.cmdgetspbh->click();
        return true;
    } else if (event->type() == QEvent::KeyPress &&
               platform::vbKeyCode(static_cast<QKeyEvent*>(event)) == platform::vbKeyReturn) {
        // The cast holds because buildControls installs this filter on line edits only. Returning
        // true keeps the key from the box and the dialog.
        platform::focusNext(static_cast<QWidget*>(watched));       // 回车当 Tab
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmywyxx::keyPressEvent(QKeyEvent* e)
{
    // QDialog would answer Esc with reject() and close the window.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
