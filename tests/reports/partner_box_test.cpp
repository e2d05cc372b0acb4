// 客户或供应商名称框里是资料里没有的“xc”：每个有这种框的报表与查询窗口，每个按框或按框列出的表做事的按钮
// （刷新、查询、钻取、图表、打印、产品统计），单击、访问键、回车（缺省按钮）、Tab 离开以后单击、日期“…”以后单击，
// 每次都提示一次，光标回到名称框，表格不动，不打开别的窗口；选择“…”与日期“…”第一下就打开，不提示，框里的字留着。
// 真的屏幕上：打 xc，单击刷新两次，两次都提示；“…”第一下就打开；日历之后单击刷新也提示。
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/typed_partner.h"
#include "documents/stockdocs_windows.h"
#include "fixtures/realscreen.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "receivables/receivables_windows.h"
#include "reportframe/report_window.h"
#include "reports/reports_windows.h"
#include "support/widgets.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace {

// One row of the table that drives the refusal test. The two flags family and supplier decide
// which name box and picker are used and which word, customer or supplier, the message contains.
struct PartnerWindow {
    const char* name;       // 登记的窗口名
    const char* family;     // 查询窗口的种类（lbmain）；报表为空
    bool supplier;
    // Object names of the buttons, looked up on the window at run time, so renaming a button in a
    // window means changing it here too.
    QStringList actions;
};

// A query window serves several kinds and so appears once for each, with its family telling them
// apart. A window is covered only if it has a row here.
const PartnerWindow kWindows[] = {
    {"frmkhxshzb", "", false, {"cmdref", "cmdmxb", "cmdtb", "cmdprn"}},        // 客户销售汇总表
    {"frmkhxsmxb", "", false, {"cmdref", "cmdprn"}},                            // 客户销售明细表
    {"frmspxshzb", "", false, {"cmdref", "cmdmxb", "cmdtb", "cmdprn"}},        // 商品销售汇总表
    {"frmspxsmxb", "", false, {"cmdref", "cmdprn"}},                            // 商品销售明细表
    {"frmkhxsmlhz", "", false, {"cmdref", "cmdmxb", "cmdtb", "cmdprn"}},       // 客户销售毛利汇总表
    {"frmxsadmljs", "", false, {"cmdref", "cmdprn"}},                           // 销售按单毛利计算
    {"frmxswsdj", "", false, {"cmdref", "cmdprn"}},                             // 销售未结清单据
    {"frmyskzb", "", false, {"cmdref", "cmdmxb", "cmdprn"}},                    // 应收款帐簿
    {"frmyskzlfx", "", false, {"cmdref", "cmdprn"}},                            // 应收款帐龄分析
    {"frmyskzbmx", "", false, {"cmdref", "cmdprn"}},                            // 应收款明细
    {"frmgysghhzb", "", true, {"cmdref", "cmdmxb", "cmdtb", "cmdprn"}},        // 供应商供货汇总表
    {"frmgysghmxb", "", true, {"cmdref", "cmdprn"}},                            // 供应商供货明细表
    {"frmspcghzb", "", true, {"cmdref", "cmdmxb", "cmdtb", "cmdprn"}},         // 商品采购汇总表
    {"frmspcgmxb", "", true, {"cmdref", "cmdprn"}},                             // 商品采购明细表
    {"frmcgwfdj", "", true, {"cmdref", "cmdprn"}},                              // 采购未结清单据
    {"frmyfkzb", "", true, {"cmdref", "cmdmxb", "cmdprn"}},                     // 应付款帐簿
    {"frmyfkzlfx", "", true, {"cmdref", "cmdprn"}},                             // 应付款帐龄分析
    {"frmyfkzbmx", "", true, {"cmdref", "cmdprn"}},                             // 应付款明细
    {"frmgysspdtb", "", true, {"cmdref", "cmdcgmxb", "cmdprn"}},               // 供应商商品动态表
    {"frmfind_jjcd", "借进单", false, {"cmdfind", "cmdtj", "cmdprn"}},
    {"frmfind_jjcd", "借出单", false, {"cmdfind", "cmdtj", "cmdprn"}},
    {"frmfind_hzzsd", "商品获赠单", false, {"cmdfind", "cmdtj", "cmdprn"}},
    {"frmfind_hzzsd", "商品赠送单", false, {"cmdfind", "cmdtj", "cmdprn"}},
};

// The ways of reaching a button differ in where the focus is beforehand: Click, AccessKey and
// Return start in the name box, while AfterTab and AfterDate first try to leave it.
enum class Gesture { Click, AccessKey, Return, AfterTab, AfterDate };
const struct {
    Gesture gesture;
    const char* what;
} kGestures[] = {{Gesture::Click, "click"},
                 {Gesture::AccessKey, "access key"},
                 {Gesture::Return, "Return in the box (the default button)"},
                 {Gesture::AfterTab, "click after Tab"},
                 {Gesture::AfterDate, "click after the date picker"}};

// Two customers and two suppliers are put on file, none of them called xc. The lists in memory,
// the window registry and the staff number are shared by the whole process, so SetUp fills them
// and TearDown empties the lists and the number again.
struct PartnerBoxes : liststest::ListsTest {
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K01'),('乙','K02')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('供甲','G01'),('供乙','G02')");
        // The rows must be inserted before this, since the boxes are checked against the loaded
        // lists.
        ASSERT_TRUE(load_khxx() && load_gysxx());
        register_reports_windows();
        register_receivables_windows();
        register_stockdocs_windows();
        platform::setMainStaffNumber(QStringLiteral("E1"));
    }
    void TearDown() override
    {
        platform::setMainStaffNumber(QString());
        g_khxx.clear();
        g_gysxx.clear();
    }
    // Loads the window by name and, for a query window, sets its kind through the lbmain label
    // before anything is typed. Returns null if the window cannot be loaded, which the caller has
    // to check.
    static QWidget* open(const PartnerWindow& pw)
    {
        QWidget* w = platform::loadWindow(QString::fromUtf8(pw.name));
        if (w && *pw.family) w->findChild<QLabel*>(QStringLiteral("lbmain"))->setText(QString::fromUtf8(pw.family));
        return w;
    }
    // 名称框、选择按钮、选择窗口：报表的 cmbkh/cmbgys，查询窗口的 cmbdwmc
    static QString nameBox(const PartnerWindow& pw)
    {
        if (*pw.family) return QStringLiteral("cmbdwmc");
        return pw.supplier ? QStringLiteral("cmbgys") : QStringLiteral("cmbkh");
    }
    static QString picker(const PartnerWindow& pw)
    {
        if (*pw.family) return QStringLiteral("cmdgetdw");
        return pw.supplier ? QStringLiteral("cmdgetgys") : QStringLiteral("cmdgetkh");
    }
    // The wording comes from the same function the program uses, so the tests check which message
    // appears and not its exact text.
    static QString told(const PartnerWindow& pw)
    {
        return lists::notOnFileText(pw.supplier ? QStringLiteral("供应商") : QStringLiteral("客户"), QStringLiteral("xc"));
    }
    static void press(QWidget* w, const QString& name)
    {
        auto* b = testsupport::control<QAbstractButton>(w, name);
        testsupport::systemClick(b, b->rect().center());
    }
    // Counts only visible top-level windows. Comparing the count before and after an action shows
    // whether a drill-down opened something.
    static qsizetype shownWindows()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::count_if(all.begin(), all.end(), [](const QWidget* t) { return t->isVisible(); });
    }
    // Reads the key from the button's own text, so the test follows a changed caption. The button
    // must have a mnemonic in its text.
    static int accessKey(QWidget* w, const QString& name)
    {
        return QKeySequence::mnemonic(testsupport::control<QAbstractButton>(w, name)->text())[0].key();
    }
};

// Every action of a window is tried with each gesture on one and the same window, so a refusal
// must leave it fit for the next attempt. The grid and the window count are recorded once, before
// the first action, and compared after each gesture.
TEST_F(PartnerBoxes, AnUnknownNameIsRefusedAtEveryActionOfEveryWindow)
{
    for (const PartnerWindow& pw : kWindows) {
        SCOPED_TRACE(std::string(pw.name) + " " + pw.family);
        QWidget* w = open(pw);
        ASSERT_TRUE(w);
        const QString box = nameBox(pw);
        testsupport::activate(w, box);
        testsupport::typeText(QStringLiteral("xc"));
        const auto* grid = w->findChild<platform::FlexGrid*>(QStringLiteral("msf"));
        const QList<QStringList> listed = testsupport::gridRows(*grid, 0);
        const qsizetype windows = shownWindows();

        // 选择“…”第一下就打开，不查对，框里的字留着
        ui.clear();
        // Returning 0 closes the picker at once with nothing chosen, so the text in the box must
        // survive.
        ui.answerModal([](QWidget*) { return 0; });
        press(w, picker(pw));
        EXPECT_EQ(ui.texts(), QStringList{pw.supplier ? "frmgetgys" : "frmgetkh"});
        EXPECT_EQ(testsupport::textOf(w, box), "xc");
        // The picker took the focus away, and the gestures below start from the name box.
        testsupport::activate(w, box);

        for (const QString& action : pw.actions) {
            for (const auto& g : kGestures) {
                SCOPED_TRACE(action.toStdString() + ", " + g.what);
                // Return in the box presses the default button only, so this gesture has no
                // meaning for the other actions.
                if (g.gesture == Gesture::Return && !testsupport::control<QPushButton>(w, action)->isDefault()) continue;
                ui.clear();
                if (g.gesture == Gesture::AfterTab) {
                    testsupport::pressFocusedKey(Qt::Key_Tab);    // 离开名称框时也提示，光标回来
                    EXPECT_EQ(ui.texts(), QStringList{told(pw)});
                    EXPECT_EQ(testsupport::focusedName(), box);
                    // The message for leaving the box has been checked. Clearing it lets the later
                    // check require exactly one more message from the button itself.
                    ui.clear();
                } else if (g.gesture == Gesture::AfterDate) {
                    ui.answerModal([](QWidget*) { return 0; });
                    press(w, "imgsj1");
                    EXPECT_EQ(ui.texts(), QStringList{"frmdate"});     // 日历第一下就打开，不查对
                    // The focus is now outside the name box, so the click that follows cannot rely
                    // on the check made on leaving it. The button has to check the name itself.
                    EXPECT_NE(testsupport::focusedName(), box);
                    ui.clear();
                }
                if (g.gesture == Gesture::AccessKey) testsupport::pressAccessKey(w, accessKey(w, action));
                else if (g.gesture == Gesture::Return) testsupport::pressFocusedKey(Qt::Key_Return);
                else press(w, action);
                EXPECT_EQ(testsupport::gridRows(*grid, 0), listed);
                EXPECT_EQ(shownWindows(), windows);       // 钻取、产品统计没有打开窗口
                // Comparing the whole list catches a missing message as well as one shown twice.
                EXPECT_EQ(ui.texts(), QStringList{told(pw)});
                // This is also the starting point of the next gesture, since Tab and Return go to
                // whatever has the focus.
                EXPECT_EQ(testsupport::focusedName(), box);
                EXPECT_EQ(testsupport::textOf(w, box), "xc");
            }
        }
        delete w;
    }
}

// 键入的单位在别的电脑上改了名、删了（本机列表还是旧的）：刷新按表里现在的样子认。键入的名称已不是编号框那一行的：
// 提示已在别处改动，两个框换成现在的那一行，不列；再刷新就按框里的列，不再提示。键入的编号：名称框换成现在的名称，照样列
TEST_F(PartnerBoxes, APartnerChangedElsewhereIsToldAndShownAsItIsNow)
{
    const QString renameK01 = "UPDATE [客户信息] SET [客户]='戊' WHERE [客户编号]='K01'";
    // The cases differ in what the typed text still matches. After a plain rename the code K01
    // leads to 戊, but after the swap the name 甲 belongs to K02, so the boxes follow the typed name
    // to K02. For the deleted customer there is no row to change to, and the boxes keep K01 and 甲.
    const struct {
        const char* name;
        const char* window;
        bool byCode;
        QStringList elsewhere;      // 另一台电脑的改动
        QString told;               // 刷新时的提示；空为不提示，照样列
        QString code, shown;        // 之后的编号框与名称框
    } cases[] = {
        {"a customer renamed", "frmkhxshzb", false, {renameK01},
         "输入的客户“甲”已在别处改动，框里已换成现在的客户“戊”（编号 K01），请重新核对。", "K01", "戊"},
        {"two customers' names swapped", "frmkhxshzb", false,
         {renameK01, "UPDATE [客户信息] SET [客户]='甲' WHERE [客户编号]='K02'"},
         "输入的客户“甲”已在别处改动，框里已换成现在的客户“甲”（编号 K02），请重新核对。", "K02", "甲"},
        {"a customer deleted", "frmkhxshzb", false, {"DELETE FROM [客户信息] WHERE [客户编号]='K01'"},
         lists::notOnFileText("客户", "甲"), "K01", "甲"},
        {"a customer's code typed, renamed", "frmkhxshzb", true, {renameK01}, {}, "K01", "戊"},
        {"a supplier renamed", "frmgysghhzb", false, {"UPDATE [供应商信息] SET [供应商]='供戊' WHERE [供应商编号]='G01'"},
         "输入的供应商“供甲”已在别处改动，框里已换成现在的供应商“供戊”（编号 G01），请重新核对。", "G01", "供戊"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have changed or deleted these rows, so the names are reset each time. An
        // UPDATE cannot bring back a deleted K01, hence the INSERT below.
        exec("UPDATE [客户信息] SET [客户]=CASE [客户编号] WHEN 'K01' THEN '甲' ELSE '乙' END");
        exec("UPDATE [供应商信息] SET [供应商]=CASE [供应商编号] WHEN 'G01' THEN '供甲' ELSE '供乙' END");
        if (!scalar("SELECT count(*) FROM [客户信息] WHERE [客户编号]='K01'").toLong())
            exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K01')");
        // The lists are reloaded while they still agree with the tables. The changes come later,
        // which is what makes the lists stale when the refresh is pressed.
        ASSERT_TRUE(load_khxx() && load_gysxx());
        auto* w = qobject_cast<report::ReportWindow*>(platform::loadWindow(QString::fromLatin1(c.window)));
        ASSERT_TRUE(w);
        const bool supplier = w->cmbbh->objectName() == "cmbgysbh";
        ui.clear();
        testsupport::activate(w, (c.byCode ? w->cmbbh : w->cmbmc)->objectName());
        testsupport::typeText(c.byCode ? (supplier ? "G01" : "K01") : (supplier ? "供甲" : "甲"));
        // Leaving the box lets the window accept the entry and fill in the partner while it is
        // still valid, so no message may appear yet.
        testsupport::pressFocusedKey(Qt::Key_Tab);
        ASSERT_EQ(ui.texts(), QStringList());
        // This must come after the typing and before the refresh. Done earlier, the entry would
        // already be checked against changed data.
        for (const QString& sql : c.elsewhere) otherPc(sql);
        const QList<QStringList> listed = testsupport::gridRows(*w->msf, 0);
        press(w, "cmdref");
        EXPECT_EQ(ui.texts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ((QStringList{w->cmbbh->currentText(), w->cmbmc->currentText()}), (QStringList{c.code, c.shown}));
        // Only a refusal leaves the grid alone. The typed code has an empty told and goes on to
        // list, so its rows may change.
        if (!c.told.isEmpty()) {
            EXPECT_EQ(testsupport::gridRows(*w->msf, 0), listed);     // 没有列
        }
        // The deleted customer is left out, because its message does not begin this way and its
        // boxes were not replaced by a valid row.
        if (c.told.startsWith("输入的")) {        // 再刷新按框里的列（列出的表可以说这期间没有记录）
            ui.clear();
            press(w, "cmdref");
            EXPECT_FALSE(ui.texts().contains(c.told));
            EXPECT_EQ((QStringList{w->cmbbh->currentText(), w->cmbmc->currentText()}), (QStringList{c.code, c.shown}));
        }
        delete w;
    }
}

// 子进程：由下面的测试在真的屏幕上启动
TEST_F(PartnerBoxes, DISABLED_UnknownNameOnARealScreen)
{
    // Real mouse and keyboard input needs an X11 session, so the test stops here when it is
    // started on another platform.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fixtures::MdiMainWindow screen;
    auto* w = report::open_report(QStringLiteral("frmkhxshzb"));     // 在主窗口的 MDI 区里
    ASSERT_TRUE(w);
    const QString told = lists::notOnFileText(QStringLiteral("客户"), QStringLiteral("xc"));
    // A step has a label, a condition to wait for and an action to take then. This one waits until
    // no dialog is open and the name box has the focus again, so each use also checks that the
    // cursor came back.
    const auto inNameBox = [&](const char* what, std::function<void()> act) {
        return fixtures::Step{what, [&] { return !QApplication::activeModalWidget() && w->cmbmc->hasFocus(); }, std::move(act)};
    };
    // Waiting for the dialog to be the active window matters, because the Escape sent next goes to
    // whichever window has the keyboard.
    const auto modalOpen = [](const char* what, const char* name, std::function<void()> act) {
        return fixtures::Step{what, [name] {
                                  const QWidget* m = QApplication::activeModalWidget();
                                  return m && m->objectName() == QLatin1String(name) && m->isActiveWindow();
                              },
                              std::move(act)};
    };
    // Filled in while the picker is open and compared at the end, so it shows the text was kept
    // during the choice and not merely restored afterwards.
    QString boxWhilePicking;
    // Each action brings about the condition of the next step, so the order is fixed: two refused
    // refreshes, the picker, the calendar, then one more refresh.
    std::vector<fixtures::Step> steps{
        {"the window active", [&] { return w->isActiveWindow(); }, [&] { fixtures::realClick(w->cmbmc); }},
        inNameBox("the name box focused", [] { fixtures::realType(QStringLiteral("xc")); }),
        {"xc typed", [&] { return w->cmbmc->currentText() == "xc"; }, [&] { fixtures::realClick(w->cmdref); }},
        fixtures::answerBox("told on the first click", told),
        // 另一点：鼠标已在的地方 xdotool 要等到超时
        inNameBox("back in the name box", [&] { fixtures::realClick(w->cmdref, w->cmdref->rect().center() - QPoint(8, 0)); }),
        fixtures::answerBox("told on the second click", told),
        inNameBox("back in the name box again", [&] { fixtures::realClick(w->cmdget); }),
        modalOpen("the picker open", "frmgetkh",
                  [&] {
                      boxWhilePicking = w->cmbmc->currentText();
                      fixtures::realKeys(QStringLiteral("Escape"));
                  }),
        {"the picker closed", [&] { return !QApplication::activeModalWidget() && w->isActiveWindow(); },
         [&] { fixtures::realClick(w->imgsj1); }},
        modalOpen("the calendar open", "frmdate", [] { fixtures::realKeys(QStringLiteral("Escape")); }),
        {"the calendar closed", [&] { return !QApplication::activeModalWidget() && w->isActiveWindow(); },
         [&] { fixtures::realClick(w->cmdref); }},
        fixtures::answerBox("told after the calendar", told),
        inNameBox("back in the name box at the end", [] {}),
    };
    const QStringList shown = fixtures::performShowing(std::move(steps));
    // One message for each of the three refresh clicks. Any message from opening the picker or the
    // calendar would make the list longer.
    EXPECT_EQ(shown, (QStringList{told, told, told}));
    EXPECT_EQ(boxWhilePicking, "xc");
    EXPECT_EQ(w->cmbmc->currentText(), "xc");
    EXPECT_EQ(w->msf->rows(), 1);      // 只有表头
    // The report sits inside an MDI subwindow, so deleting the parent removes both the frame and
    // the report.
    delete w->parentWidget();
}

// Starts the disabled test above in a process of its own and passes if that one passes. Where the
// screen or the input tools are absent it is skipped, naming what is missing.
TEST(PartnerBoxesOnScreen, AnUnknownNameIsToldAtEveryClickAndThePickersOpenAtTheFirst)
{
    fixtures::RealScreen screen;
    if (!screen.missing().isEmpty()) GTEST_SKIP() << "no " << screen.missing().toStdString();
    if (!fixtures::realInputMissing().isEmpty()) GTEST_SKIP() << "no " << fixtures::realInputMissing().toStdString();
    // The test is named by text, so renaming it above without changing this string would leave
    // nothing to run.
    screen.expectPasses(QStringLiteral("PartnerBoxes.DISABLED_UnknownNameOnARealScreen"));
}

} // namespace
