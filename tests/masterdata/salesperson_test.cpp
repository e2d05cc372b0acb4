// 业务员信息：负责商品与客户的语句（筛选按字面、类别连同下面各层不限个数），业务员列表，
// 单击业务员的两次加载，行标记（单击、Ctrl、Shift，重新列出之后），取消加载
#include "goods_fixture.h"
#include "masterdata/frmywyxx.h"
#include "masterdata/salesperson_loads.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmproc.h"
#include "dialogs/frmsplb.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/tree.h"
#include "platform/window/twips.h"
#include "support/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace testsupport;
using masterdata::GoodsFilter;

namespace {

struct SalespersonTest : goodstest::GoodsTest {};

// Runs the query and returns one field in record order, so the comparisons check the sorting too.
// A missing query gives the marker "(no query)", which keeps it distinct from a query that finds
// no rows.
QStringList codesOf(const std::optional<dialogs::PickQuery>& q, const char* field)
{
    QStringList out;
    if (!q) return {"(no query)"};
    dao::Database db = openMain();
    for (dao::Recordset rs = db.openRecordset(q->sql, dao::dbOpenSnapshot, q->params); !rs.eof(); rs.moveNext())
        out << rs.field(QString::fromUtf8(field)).toString();
    return out;
}

TEST_F(SalespersonTest, GoodsFiltersAreLiteralAndCategoriesIncludeEveryLevelBelow)
{
    const QString odd = goodstest::kOddCode;
    // Expected codes are in query order. 水果 reaches G001 in the category itself, G002 in 进口水果 and
    // G005 one level deeper. An unknown category must still give a query, one that finds nothing:
    // a missing query would return the marker text and fail against the empty list.
    struct Case {
        const char* name;
        GoodsFilter f;
        bool own;
        QStringList codes;
    } cases[] = {
        {"own goods, no filter (Null name left out)", {}, true, {"G001", "G002", "G005"}},
        {"all goods by category then code", {}, false, {"G001", "G002", "G005", odd, "G003"}},
        {"category with two levels below", {.lb = "水果"}, false, {"G001", "G002", "G005"}},
        {"category one level down", {.lb = "进口水果"}, false, {"G002", "G005"}},
        {"category name not known", {.lb = "无此类"}, false, {}},
        {"quote in the name", {.spmc = "'"}, false, {odd}},
        {"percent in the code", {.spbh = "%"}, false, {odd}},
        {"underscore in the code", {.spbh = "_"}, false, {odd}},
        {"barcode anywhere", {.txm = "9G00"}, false, {"G002", "G005", "G003"}},
        {"injection is just text", {.spbh = "' or 1=1 --"}, false, {}},
        {"filters combine", {.spmc = "果", .lb = "水果"}, true, {"G001"}},
    };
    // The salesperson is passed as y01 although the stored code is Y01, so the own-goods cases
    // also require a match that ignores case.
    for (const Case& c : cases)
        EXPECT_EQ(codesOf(masterdata::ywy_goods_query(c.f, "y01", c.own), "商品编号"), c.codes) << c.name;
    EXPECT_EQ(codesOf(masterdata::ywy_customer_query("Y01", true), "客户编号"), QStringList({"K001", "K002"}));
    EXPECT_EQ(codesOf(masterdata::ywy_customer_query("Y01", false), "客户编号"),
              QStringList({"K001", "K002", "K003", "K004"}));
}

TEST_F(SalespersonTest, ACategoryWithThousandsOfSubCategoriesStillFilters)
{
    // One transaction around the 2500 inserts saves a commit for each row.
    dao::DBEngine().beginTrans();
    // The new categories are tied to 饮料 only by their codes starting with SB; their levels vary
    // from 2 to 4. SB2500, for instance, gets level 2 + 2500 % 3 = 3.
    for (int i = 1; i <= 2500; ++i)
        exec("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,1,?,'商品')",
             {QStringLiteral("子%1").arg(i), QStringLiteral("SB%1").arg(i), 2 + i % 3});
    dao::DBEngine().commitTrans();
    // The product sits in the last category added, so a filter that stopped after some number of
    // subcategories would miss it.
    goods("G900", "深处的商品", "SB2500");
    EXPECT_EQ(codesOf(masterdata::ywy_goods_query({.lb = "饮料"}, {}, false), "商品编号"),
              QStringList({goodstest::kOddCode, "G003", "G900"}));
}

TEST_F(SalespersonTest, RowsShowTheCategoryNameAndTheSalespersonCode)
{
    dao::Database db = openMain();
    dao::Recordset rs = db.openRecordset("SELECT * FROM [商品信息] WHERE [商品编号]='G001'", dao::dbOpenSnapshot);
    // Fields are joined by tabs in grid column order. The running number comes from the caller,
    // and the category appears as its name although the record stores a code.
    EXPECT_EQ(masterdata::ywy_goods_row(3, rs), "Y01\t3\tG001\t苹果\t500g\t水果\t6901");
    dao::Recordset kh = db.openRecordset("SELECT * FROM [客户信息] WHERE [客户编号]='K002'", dao::dbOpenSnapshot);
    // K002 has no contact, yet the final tab stays, so the row keeps its full number of columns.
    EXPECT_EQ(masterdata::ywy_customer_row(1, kh), "Y01\t1\tK002\t乙商店\t");
}

TEST_F(SalespersonTest, ClickingASalespersonListsHisGoodsAndCustomers)
{
    frmywyxx w;
    EXPECT_EQ(gridRows(*w.msfywy), (QList<QStringList>{{"1", "李四", "Y01", "138", "", ""},
                                                      {"2", "王五", "Y02", "139", "", ""}}));
    EXPECT_EQ(w.msfsp->rows(), 1);                      // 载入时只有表头
    EXPECT_EQ(w.msfywykh->rows(), 1);
    click(&w, "cmdywyspdisp");                          // 还没单击业务员：最后一个
    EXPECT_EQ(gridRows(*w.msfsp), (QList<QStringList>{{"Y02", "1", "G003", "橙汁", "规格G003", "饮料", "69G003"}}));

    clickCell(*w.msfywy, 1, 2);
    // One click runs both loads: three goods and two customers of Y01.
    EXPECT_EQ(gridRows(*w.msfsp).size(), 3);
    EXPECT_EQ(gridRows(*w.msfywykh), (QList<QStringList>{{"Y01", "1", "K001", "甲公司", "张三"},
                                                        {"Y01", "2", "K002", "乙商店", ""}}));
    // Filling the other two grids must not move the selection away from the clicked salesperson.
    EXPECT_EQ(w.msfywy->row(), 1);
    click(&w, "optallkh");
    // The header and all four customers, whoever looks after them.
    EXPECT_EQ(w.msfywykh->rows(), 5);
    click(&w, "optallsp");
    EXPECT_EQ(w.msfsp->rows(), 6);
    // The first column shows the owner of each product, not the clicked salesperson: G003, last by
    // category, belongs to Y02 while Y01 is selected.
    EXPECT_EQ(w.msfsp->textMatrix(5, 0), "Y02");
    EXPECT_TRUE(ui.shown().isEmpty());                  // 只有一次的进度窗口不问话
}

// Collects the coloured goods rows and, on the way, checks that the colour in the last column
// agrees with goodsMarks in every row. Each call thus tests that what is painted and what is
// remembered have not drifted apart.
QList<int> markedRows(const frmywyxx& w)
{
    QList<int> rows;
    const QColor mark = platform::vbColor(0x00FFC0C0);
    for (int r = 1; r < w.msfsp->rows(); ++r) {
        if (w.msfsp->cellBackColor(r, 2) == mark) rows << r;
        EXPECT_FALSE(w.msfsp->cellBackColor(r, 1).isValid()) << r;   // 固定列不着色
        EXPECT_EQ(w.msfsp->cellBackColor(r, 6) == mark, w.goodsMarks().marked(r)) << r;
    }
    return rows;
}

TEST_F(SalespersonTest, PlainCtrlAndShiftClicksMarkRowsAlsoAfterAReload)
{
    frmywyxx w;
    w.show();
    clickCell(*w.msfsp, 1, 3);                          // 列出之前：什么也不做
    click(&w, "optallsp");
    ASSERT_EQ(w.msfsp->rows(), 6);
    clickCell(*w.msfsp, 4, 3);
    EXPECT_EQ(markedRows(w), QList<int>({4}));
    clickCell(*w.msfsp, 2, 3, Qt::ControlModifier);
    EXPECT_EQ(markedRows(w), QList<int>({2, 4}));
    // Unmarking row 4 still makes it the anchor, and the next Shift click depends on that: it
    // marks 4 and 5 again.
    clickCell(*w.msfsp, 4, 3, Qt::ControlModifier);     // 已标的行去掉
    EXPECT_EQ(markedRows(w), QList<int>({2}));
    clickCell(*w.msfsp, 5, 3, Qt::ShiftModifier);       // 锚行 4 到 5，原有的标记留着
    EXPECT_EQ(markedRows(w), QList<int>({2, 4, 5}));
    // The range runs upwards from anchor 5 to 3; the separate mark on row 2 stays, since Shift
    // adds to what is marked.
    clickCell(*w.msfsp, 3, 3, Qt::ShiftModifier);       // 锚行现在是 5
    EXPECT_EQ(markedRows(w), QList<int>({2, 3, 4, 5}));
    EXPECT_EQ(w.goodsMarks().anchor(), 3);
    clickCell(*w.msfsp, 1, 3);
    EXPECT_EQ(markedRows(w), QList<int>({1}));

    clickHeader(*w.msfsp, 3);                           // 按名称排序后单击当前行（第 1 行）
    EXPECT_EQ(markedRows(w), QList<int>({1}));

    // 重新列出（行变少）：标记全清，锚行留着，Shift 从收回范围内的锚行起
    clickCell(*w.msfsp, 5, 3);
    // The anchor was row 5 and only one row remains, so it is drawn back to row 1 and the Shift
    // click below marks that row alone.
    click(&w, "optfzsp");
    ASSERT_EQ(w.msfsp->rows(), 2);                      // 最后一个业务员 Y02 只有一个商品
    EXPECT_EQ(markedRows(w), QList<int>{});
    clickCell(*w.msfsp, 1, 3, Qt::ShiftModifier);
    EXPECT_EQ(markedRows(w), QList<int>({1}));

    clickCell(*w.msfywykh, 1, 3);                       // 客户表格的标记是另一套
    // No customers were listed in this test, so there are no customer marks, whatever was clicked
    // in the goods grid.
    EXPECT_FALSE(w.customerMarks().exists());
}

// 点在最后一行下面或最后一列右边不是哪一行：两张表格的标记都不变（也不动上次单击的行）
TEST_F(SalespersonTest, AClickBesideTheRowsChangesNoMark)
{
    frmywyxx w;
    w.show();
    click(&w, "optallsp");
    click(&w, "optallkh");
    // Holds the marks by reference, so the lambda below reads them as they stand after each click.
    struct Grid {
        platform::FlexGrid* grid;
        const masterdata::RowMarks& marks;
    };
    const QColor mark = platform::vbColor(0x00FFC0C0);
    for (const Grid& g : {Grid{w.msfsp, w.goodsMarks()}, Grid{w.msfywykh, w.customerMarks()}}) {
        const auto marked = [&] {
            QList<int> rows;
            for (int r = 1; r < g.grid->rows(); ++r) {
                if (g.grid->cellBackColor(r, 2) == mark) rows << r;
                EXPECT_EQ(g.grid->cellBackColor(r, 2) == mark, g.marks.marked(r)) << r;
            }
            return rows;
        };
        // System clicks need a visible grid, and the two grids lie on different tabs. The page is
        // found as the grid's parent widget, so the grid must be a direct child of its page.
        if (!g.grid->isVisible()) {     // 另一页：点它的选项卡
            QTabBar* tabs = w.SSTab1->tabBar();
            systemClick(tabs, tabs->tabRect(w.SSTab1->indexOf(g.grid->parentWidget())).center());
            ASSERT_TRUE(g.grid->isVisible());
        }
        for (const BesideClick& c : kBesideClicks) {
            SCOPED_TRACE(g.grid->objectName().toStdString() + ": " + c.name);
            // The plain click drops earlier marks, so each round starts again from {2, 4} with row
            // 4 as the anchor. If the click beside the rows were taken for row 4, it would leave
            // {4} when plain, or {2} with Ctrl.
            systemClickCell(*g.grid, 2, 3);
            systemClickCell(*g.grid, 4, 3, Qt::ControlModifier);
            systemClickBeside(*g.grid, c.where, 4, c.keys);
            EXPECT_EQ(marked(), (QList<int>{2, 4}));
        }
    }
}

TEST_F(SalespersonTest, CancellingTheGoodsLoadStillLoadsTheCustomers)
{
    frmywyxx w;
    ui.answer(ui::vbYes);
    // The timer is set before the click because the load runs inside clickCell, and its first
    // event processing fires the timer. The progress window exists only then, so it is searched
    // for among the top-level widgets.
    QTimer::singleShot(0, [] {                           // 第一次让事件跑时按进度窗口的取消
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* proc = qobject_cast<frmproc*>(top); proc && proc->isVisible()) proc->cmdcancel->click();
    });
    clickCell(*w.msfywy, 1, 2);
    EXPECT_EQ(ui.texts(), QStringList{"你确认要终止当前的操作吗？"});
    // The cancel arrived before the first product was listed, leaving just the header. The
    // customer load that follows runs to its end with two rows.
    EXPECT_EQ(w.msfsp->rows(), 1);
    EXPECT_EQ(w.msfywykh->rows(), 3);
    // topLevelWidgets also returns hidden windows, so this requires the progress window to be
    // destroyed and not merely hidden.
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmproc*>(top)) << "progress left";
}

} // namespace

namespace {

TEST_F(SalespersonTest, PickersWriteTheFilterBoxesAndListNothing)
{
    frmywyxx w;
    w.filterBoxes.txtspbh->setText("G00");
    QString chosen;
    // The handler is installed first because the picker opens and closes inside sendEvent below.
    // The code is copied before the double click, which makes the choice.
    ui.answerModal([&chosen](QWidget* p) {              // 双击编号框即按选择按钮；打开时按框里的文字查过
        auto* picker = static_cast<frmgetsp*>(p);
        EXPECT_EQ(picker->txtval->text(), "G00");
        chosen = picker->msf->textMatrix(1, 1);
        doubleClickCell(*picker->msf, 1, 1);
        return 0;
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w.filterBoxes.txtspbh, &dbl);
    EXPECT_TRUE(chosen.startsWith("G00"));
    EXPECT_EQ(w.filterBoxes.txtspbh->text(), chosen);

    ui.answerModal([](QWidget* p) {
        auto* picker = static_cast<frmsplb*>(p);
        picker->tv->setCurrentItem(platform::findCodeNode(picker->tv, "SA1"));
        picker->choose();
        return 0;
    });
    click(&w, "cmdgetsplb");
    EXPECT_EQ(w.filterBoxes.cmblb->currentText(), "进口水果");
    EXPECT_EQ(w.msfsp->rows(), 1);                      // 选了不列：按“列出商品”才列
    // The filters combine, so the code chosen above would narrow the category further. With the
    // box empty, the category alone decides.
    w.filterBoxes.txtspbh->clear();
    click(&w, "optallsp");
    EXPECT_EQ(w.msfsp->rows(), 3);                      // G002 与下一层的 G005
    // The two pickers are all that was shown; no message came up with them.
    EXPECT_EQ(ui.shown().size(), 2);
}

} // namespace

namespace {

TEST_F(SalespersonTest, CancellingALongLoadKeepsTheRowsReadSoFar)
{
    dao::DBEngine().beginTrans();
    // Codes are padded to four digits, H0000 to H2999, so text order equals number order. With
    // G003 the salesperson has 3001 goods.
    for (int i = 0; i < 3000; ++i)
        exec("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别],[业务员]) VALUES (?,'批量','SB','Y02')",
             {QStringLiteral("H%1").arg(i, 4, 10, QChar('0'))});
    dao::DBEngine().commitTrans();
    frmywyxx w;
    ui.answer(ui::vbYes);
    // 第一次让事件跑时再排一个定时器：下一次让事件跑（列了一些行之后）时按取消
    QTimer::singleShot(0, [] {
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* proc = qobject_cast<frmproc*>(top); proc && proc->isVisible()) proc->cmdcancel->click();
        });
    });
    click(&w, "cmdywyspdisp");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要终止当前的操作吗？"});
    const int rows = w.msfsp->rows() - 1;
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 3001);                          // Y02 有 3001 个商品：最后一个没有列出
    // The running number in the last row equals the row count, so the interrupted grid has neither
    // gaps nor blank rows left at its end.
    EXPECT_EQ(w.msfsp->textMatrix(rows, 1), QString::number(rows));     // 行是连着的
    EXPECT_EQ(w.msfsp->row(), 1);                                        // 与列完时一样选中第 1 行
    // The marks must cover the rows really listed, or a click on the last one would fall outside
    // them.
    clickCell(*w.msfsp, rows, 3, Qt::ShiftModifier);                    // 标记按实际的行
    EXPECT_TRUE(w.goodsMarks().marked(rows));
}

} // namespace
