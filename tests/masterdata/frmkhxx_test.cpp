// 客户与供应商信息窗口：经选择窗口载入、应收（应付）帐款、更改的各个拒绝与消息、只改这一行、
// 欠款上限原样保存、两个工作站
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "dialogs/recordpicker.h"
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "masterdata_fixture.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <functional>

using namespace testsupport;

namespace {

// Drives the customer window, and at the end its supplier counterpart, through the same path a
// user takes: load a record by picker, code or name, edit the boxes, press the change button,
// answer the question. Results are checked in three places: the window's boxes, the database row
// and the cached lists. The ui object supplies the answers and keeps the texts shown, so answers
// must be queued before the click that needs them. Cases with a second workstation alter the table
// between loading and saving.
struct KhxxTest : masterdatatest::MasterdataTest {
    // googletest builds a new fixture object for each test, so every test starts with its own
    // window. As a member it is constructed after the base fixture's constructor has run.
    frmkhxx w;
    void load(const QString& code) { QMetaObject::invokeMethod(&w, "get_khxx", Q_ARG(QString, code), Q_ARG(QString, "编号")); }
    QString stored(const QString& field, const QString& code = "K001")
    {
        // A column name cannot be a bound parameter, so it is inserted into the text; the customer
        // code is bound.
        return scalar(QStringLiteral("SELECT [%1] FROM [客户信息] WHERE [客户编号]=?").arg(field), {code}).toString();
    }
};

TEST_F(KhxxTest, OpensEmptyWithHundredDaysAndTheFiveBanks)
{
    EXPECT_EQ(textOf(&w, "txtkhqkqx"), "100");
    EXPECT_EQ(textOf(&w, "txtkhkhmc"), "");
    auto* bank = control<QComboBox>(&w, "cmbkhkhh3");
    // Stops the test here if the count is wrong, because the next lines read items by index.
    ASSERT_EQ(bank->count(), 5);
    EXPECT_EQ(bank->itemText(0), "中国人民银行");
    EXPECT_EQ(bank->itemText(4), "招商银行");
    EXPECT_EQ(control<QComboBox>(&w, "cmbkhlb")->itemText(1), "零售客户");
}

TEST_F(KhxxTest, PickerChoiceLoadsTheCustomerWithItsReceivable)
{
    // The name typed here narrows the picker to one customer, which chooseTheOnlyRow relies on.
    setText(&w, "txtkhkhmc", "甲");
    // Queued before the click, since the click does not return until the modal picker has closed.
    ui.answerModal(chooseTheOnlyRow());
    click(&w, "cmdgetkh");
    EXPECT_EQ(textOf(&w, "txtkhkhbh"), "K001");
    // The tag holds the code of the loaded record apart from the visible text. A lookup that finds
    // nothing empties it, as LookupByNameAndMissingCodeKeepTheBoxes checks.
    EXPECT_EQ(platform::tagOf(w.findChild<QLineEdit*>("txtkhkhbh")), "K001");
    EXPECT_EQ(textOf(&w, "cmbkhlb"), "批发客户");
    EXPECT_EQ(textOf(&w, "lblbbh"), "KA");
    EXPECT_EQ(textOf(&w, "txtkhywy"), "y01");
    EXPECT_EQ(textOf(&w, "txtkhqkqx"), "30");
    // Only the display is rounded: the stored limit is 12345.6789, and a save without touching
    // this box must keep it.
    EXPECT_EQ(textOf(&w, "txtkhqksx"), "12345.68");
    EXPECT_EQ(textOf(&w, "txtkhzje"), "1000.00");
    EXPECT_EQ(textOf(&w, "txtkhzsk"), "300.00");
    EXPECT_EQ(textOf(&w, "txtkhyszk"), "699.50");             // 1000 − 300 − 0.5
    EXPECT_EQ(textOf(&w, "txtkhwfpk"), "20.00");
    EXPECT_EQ(textOf(&w, "txtkhlsh"), "LS1");
}

// 名称框空着：选择窗口打开时不列；查询列出全部客户，双击第一个交回并关掉选择窗口（它的模态循环里
// 窗口已载入这个客户），下一次打开照常显示
TEST_F(KhxxTest, PickerOpenedWithoutANameListsOnQueryAndADoubleClickClosesItForTheNextOpening)
{
    w.show();
    // The picker may be destroyed once it closes, so it is held by a QPointer and tested for null
    // before use.
    QPointer<QWidget> first;
    QString chosen;
    ui.runModal([&](QWidget* p) {
        first = p;
        auto* picker = dynamic_cast<dialogs::RecordPicker*>(p);
        EXPECT_EQ(picker->msf->rows(), 1);
        click(picker, "cmdfind");
        // Header plus the two customers. A failed ASSERT leaves only this lambda, not the whole
        // test.
        ASSERT_EQ(picker->msf->rows(), 3);
        chosen = picker->msf->textMatrix(1, 1);
        doubleClickCell(*picker->msf, 1, 1);
        EXPECT_FALSE(p->isVisible());
    });
    click(&w, "cmdgetkh");
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_EQ(textOf(&w, "txtkhkhbh"), chosen);
    // The expected name is looked up from the code that was picked, so the test does not depend on
    // which customer is listed first.
    EXPECT_EQ(textOf(&w, "txtkhkhmc"), get_khmc(chosen));

    bool shown = false;
    ui.runModal([&](QWidget* p) {
        // Proves that the second picker really opened; without the flag a click that did nothing
        // would pass unnoticed.
        shown = true;
        click(p, "cmdclose");
    });
    click(&w, "cmdgetkh");
    EXPECT_TRUE(shown);
}

TEST_F(KhxxTest, CategoryCodeFollowsTheNameOnEnterAndOnLeaving)
{
    w.show();
    // Qt gives keyboard focus only inside the active window, and the hasFocus checks below depend
    // on it.
    QApplication::setActiveWindow(&w);
    auto* cmb = w.categoryBox();
    cmb->setFocus();
    // Selecting the old text lets the typed character replace it instead of being added to it.
    cmb->lineEdit()->selectAll();
    pressKey(cmb->lineEdit(), Qt::Key_L, Qt::NoModifier, "零");      // 输入提示补全为“零售客户”
    EXPECT_EQ(cmb->currentText(), "零售客户");
    pressKey(cmb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(textOf(&w, "lblbbh"), "KB");
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtkhlxr")->hasFocus());
    cmb->setFocus();
    cmb->setEditText("");
    // Moving the focus away makes the window look up the code again; an empty name gives an empty
    // code.
    w.findChild<QLineEdit*>("txtkhdh")->setFocus();                   // 失去焦点
    EXPECT_EQ(textOf(&w, "lblbbh"), "");
    auto* dh = w.findChild<QLineEdit*>("txtkhdh");
    pressKey(dh, Qt::Key_Return);
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtkhsj")->hasFocus());
}

// 类别的列表打开时按缓存的类别重填（窗口开着时载入的也列出），框里的文字不变，不算改过；没有类别时列表里
// 只有一行灰的说明
TEST_F(KhxxTest, CategoryListIsRefilledWhenItOpens)
{
    w.show();
    w.get_khxx("K001", "编号");
    auto* cmb = w.categoryBox();
    // The order matters: the first pass adds a category and finds it in the list, the second
    // deletes all customer categories, including the added one.
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "no categories" : "one added");
        exec(none ? "DELETE FROM [类别] WHERE [项目]='客户'"
                  : "INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES ('新类','KC',0,1,'客户')");
        // The rows were changed by direct SQL, so the cached list has to be reloaded before the
        // popup is opened.
        loadLists();
        cmb->showPopup();
        EXPECT_EQ(cmb->currentText(), "批发客户");
        EXPECT_FALSE(w.hasUnsavedChanges());
        if (none) {
            ASSERT_EQ(cmb->count(), 1);
            EXPECT_EQ(cmb->itemText(0), "（没有类别）");
            // A row without the enabled flag cannot be picked, so the explanation cannot end up as
            // the customer's category.
            EXPECT_FALSE(cmb->model()->flags(cmb->model()->index(0, 0)) & Qt::ItemIsEnabled);
        } else {
            // Index 2 is the third row, after the two categories that already existed.
            EXPECT_EQ(cmb->itemText(2), "新类");
        }
        cmb->hidePopup();
    }
}

TEST_F(KhxxTest, LookupByNameAndMissingCodeKeepTheBoxes)
{
    w.get_khxx("乙商店", "名称");
    EXPECT_EQ(textOf(&w, "txtkhkhbh"), "K002");
    setText(&w, "txtkhkhmc", "新客户");
    w.get_khxx("K999", "编号");
    EXPECT_EQ(textOf(&w, "txtkhkhmc"), "新客户");
    // The typed name stays, but the empty tag shows that K002 no longer counts as the loaded
    // record.
    EXPECT_EQ(platform::tagOf(w.findChild<QLineEdit*>("txtkhkhbh")), "");
}

TEST_F(KhxxTest, ChangeRefusalsShowTheirMessages)
{
    // Each case brings the window into one state that must be refused. The last types 99999999999,
    // far above 2147483647, the largest signed 32-bit number.
    struct Case {
        const char* name;
        std::function<void(frmkhxx&)> prepare;
        QString message;
    } cases[] = {
        {"nothing loaded", [](frmkhxx&) {}, "更改失败！\r未选中客户"},
        {"empty name", [](frmkhxx& w) { w.get_khxx("K001", "编号"); setText(&w, "txtkhkhmc", ""); },
         "客户名称不能为空！\r更改失败！"},
        {"unknown category",
         [](frmkhxx& w) {
             w.get_khxx("K001", "编号");
             w.categoryBox()->setEditText("没有的类别");
             // Setting the text in code moves no focus, so the step that runs on leaving the box
             // is called directly. The unknown name has no code, hence the refusal.
             w.categoryLeft();
         },
         "客户的类别不能为空。"},
        {"name of another customer",
         [](frmkhxx& w) { w.get_khxx("K001", "编号"); setText(&w, "txtkhkhmc", "乙商店"); },
         "客户名称或客户编号已存在！\r更改失败！"},
        {"terms beyond 32 bits",
         [](frmkhxx& w) { w.get_khxx("K001", "编号"); setText(&w, "txtkhqkqx", "99999999999"); },
         "欠款期限超出范围！\r更改失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window, so what the previous case loaded or typed has to go first.
        w.clear_khxx();
        c.prepare(w);
        ui.clear();
        // Only an OK is queued: the refusal must come before the confirmation question, and the
        // single expected text confirms that.
        ui.answer(ui::vbOK);
        click(&w, "cmdkhchg");
        EXPECT_EQ(ui.texts(), QStringList{c.message});
    }
    EXPECT_EQ(stored("客户"), "甲公司");
}

TEST_F(KhxxTest, ChangeWritesOnlyThatRowUpperCasedAndClearsTheWindow)
{
    w.get_khxx("K001", "编号");
    setText(&w, "txtkhkhmc", "甲公司abc");
    // The quote and the wildcard characters must be stored, and later read back, as plain
    // characters.
    setText(&w, "txtkhlxr", "li'si*%_");
    // The leading 13.5 is read, 天 is dropped, and the value is stored as the whole number 14.
    setText(&w, "txtkhqkqx", "13.5天");
    w.categoryBox()->setEditText("零售客户");
    w.categoryLeft();
    ui.answer(ui::vbYes);
    click(&w, "cmdkhchg");
    EXPECT_EQ(ui.texts(), QStringList{"你确认要更改吗？\r客户编号:K001"});
    EXPECT_EQ(stored("客户"), "甲公司ABC");
    EXPECT_EQ(stored("客户联系人"), "LI'SI*%_");
    // This box was not edited. It loaded as y01, so upper-casing covers the untouched boxes as
    // well.
    EXPECT_EQ(stored("客户业务员"), "Y01");
    EXPECT_EQ(stored("欠款期限"), "14");
    EXPECT_EQ(stored("类别"), "KB");
    EXPECT_EQ(stored("欠款上限"), "12345.6789");          // 框没改过：存的数原样保留
    EXPECT_EQ(stored("期初应收款"), "7");
    EXPECT_EQ(stored("客户", "K002"), "乙商店");
    // The save also refreshes the cached list, where this customer has index 1, so other windows
    // reading it see the new name.
    EXPECT_EQ(g_kh_mc(1), "甲公司ABC");
    EXPECT_EQ(g_kh_lb(1), "KB");
    EXPECT_EQ(textOf(&w, "txtkhkhmc"), "");
    EXPECT_EQ(textOf(&w, "txtkhqkqx"), "100");
    // 找得到大写后的名称（引号、* % _ 按字面）
    w.get_khxx("甲公司abc", "名称");
    EXPECT_EQ(textOf(&w, "txtkhlxr"), "LI'SI*%_");
}

TEST_F(KhxxTest, CreditLimitIsReadBackWholeWhenEditedWithGrouping)
{
    // Set before loading, because the box text is formatted when the record is loaded.
    g_dj_xsd = "#,##0.00";
    w.get_khxx("K001", "编号");
    EXPECT_EQ(textOf(&w, "txtkhqksx"), "12,345.68");
    setText(&w, "txtkhqksx", "23,456.5元");
    ui.answer(ui::vbYes);
    click(&w, "cmdkhchg");
    // The grouping comma must be skipped and the trailing 元 ignored: reading that stopped at the
    // comma would store 23.
    EXPECT_EQ(stored("欠款上限"), "23456.5");
}

TEST_F(KhxxTest, NoAnswerChangesNothing)
{
    w.get_khxx("K001", "编号");
    setText(&w, "txtkhkhmc", "别的名称");
    ui.answer(ui::vbNo);
    click(&w, "cmdkhchg");
    EXPECT_EQ(stored("客户"), "甲公司");
    EXPECT_EQ(textOf(&w, "txtkhkhmc"), "别的名称");
}

TEST_F(KhxxTest, TwoWorkstationsKeepEachOthersChangesAndReceipts)
{
    // Loaded before the other workstation writes, so the window holds old figures when it saves.
    w.get_khxx("K001", "编号");
    {
        masterdatatest::OtherWorkstation other(dbs.mainPath());
        other.exec("UPDATE [客户信息] SET [客户电话]='8888' WHERE [客户编号]='K002'");
        // The window has loaded 300 received and 20 unallocated. Writing those back would wipe out
        // the other station's 50, so 350 and 70 are expected afterwards.
        other.exec("UPDATE [客户信息] SET [总收款]=[总收款]+50,[未分配款]=[未分配款]+50 WHERE [客户编号]='K001'");
    }
    setText(&w, "txtkhdh", "1234");
    ui.answer(ui::vbYes);
    click(&w, "cmdkhchg");
    EXPECT_EQ(stored("客户电话"), "1234");
    EXPECT_EQ(stored("客户电话", "K002"), "8888");
    EXPECT_EQ(stored("总收款"), "350");
    EXPECT_EQ(stored("未分配款"), "70");
}

TEST_F(KhxxTest, CustomerDeletedElsewhereIsReportedAndNotWrittenBack)
{
    w.get_khxx("K001", "编号");
    masterdatatest::OtherWorkstation(dbs.mainPath()).exec("DELETE FROM [客户信息] WHERE [客户编号]='K001'");
    // Yes goes to the confirmation question, OK to the message that the customer is gone.
    ui.answer(ui::vbYes).answer(ui::vbOK);
    click(&w, "cmdkhchg");
    EXPECT_EQ(ui.lastText(), "客户不存在或已被删除，更改失败！");
    // Two customers minus the deleted one: the save must not insert the row again.
    EXPECT_EQ(scalar("SELECT count(*) FROM [客户信息]").toInt(), 1);
}

// 两个窗口没有关闭按钮：Esc 关掉它们，焦点在哪个框里都一样
TEST_F(KhxxTest, EscClosesTheCustomerAndTheSupplierWindow)
{
    const struct {
        const char* box;
        std::function<QWidget*()> make;
    } cases[] = {
        {"txtkhkhmc", [] { return new frmkhxx; }},
        {"cmbkhlb", [] { return new frmkhxx; }},
        {"txtgyssh", [] { return new frmgysxx; }},
        {"cmbgyskhh1", [] { return new frmgysxx; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QPointer<QWidget> window = c.make();
        activate(window, c.box);
        // Text is typed but no record is loaded, so Esc closes without asking; the empty ui texts
        // at the end check this.
        typeText("x");
        pressSystemKey(window, Qt::Key_Escape);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        delete window;
    }
    EXPECT_TRUE(ui.texts().isEmpty());
}

// 载入的一条改过而没有更改：Esc、窗口框的关闭（窗口菜单的关闭也走它）、Ctrl+W 都问“你确认要退出当前窗口吗？”，
// 答“否”窗口与改的都留着，答“是”关掉；没改、改回原样时不问
TEST_F(KhxxTest, AChangedLoadedRecordAsksAtEveryWayOfClosing)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // With an area set, the window gets a sub-window frame, which the frame way of closing needs.
    platform::setMdiArea(&area);
    const struct {
        const char* name;
        bool customer;
        QString phone;          // 电话框最后的文字；空为不动
        bool asks;
    } cases[] = {
        {"customer changed", true, "88886666", true},
        {"customer unchanged", true, {}, false},
        {"customer typed back", true, "0571-1", false},
        {"supplier changed", false, "88886666", true},
        {"supplier unchanged", false, {}, false},
    };
    enum class Way { Esc, Frame, CtrlW };
    const std::pair<Way, const char*> ways[] = {{Way::Esc, "Esc"}, {Way::Frame, "frame"}, {Way::CtrlW, "Ctrl+W"}};
    // Gives K001 a known phone number, the one the "typed back" case returns to.
    exec("UPDATE [客户信息] SET [客户电话]='0571-1' WHERE [客户编号]='K001'");
    loadLists();
    for (const auto& c : cases) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + wayName);
            ui.clear();
            // The two classes share only a base, so one branch is cast to it to give the
            // conditional expression a type.
            platform::ChildWindow* made = c.customer ? static_cast<platform::ChildWindow*>(new frmkhxx) : new frmgysxx;
            QPointer<platform::ChildWindow> w = made;
            platform::showWindow(w, platform::Raise::Yes);
            QApplication::setActiveWindow(&area);
            QPointer<QWidget> sub = w->parentWidget();
            QMetaObject::invokeMethod(w, c.customer ? "get_khxx" : "get_gysxx", Q_ARG(QString, c.customer ? "K001" : "S001"),
                                      Q_ARG(QString, "编号"));
            const QString phoneBox = c.customer ? "txtkhdh" : "txtgysdh";
            if (!c.phone.isEmpty()) {
                // A different number goes in first, so the "typed back" case really changes the
                // box before restoring it.
                setText(w, phoneBox, "1234");
                setText(w, phoneBox, c.phone);
            }
            auto close = [&] {
                if (way == Way::Esc) pressSystemKey(w, Qt::Key_Escape);
                else if (way == Way::Frame) static_cast<void>(sub->close());
                else pressSystemKey(w, Qt::Key_W, Qt::ControlModifier);
                // Carries out pending deletions now, so that the pointer w can be checked for null
                // right after closing.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            if (c.asks) {
                ui.answer(ui::vbNo);
                close();
                ASSERT_TRUE(w) << "否 closed the window";
                EXPECT_TRUE(sub->isVisible());
                EXPECT_EQ(textOf(w, phoneBox), c.phone);
                ui.answer(ui::vbYes);
            }
            close();
            EXPECT_TRUE(w.isNull());
            // One copy of the question for the No and one for the Yes; the other cases must show
            // nothing.
            EXPECT_EQ(ui.texts(), c.asks ? QStringList(2, "你确认要退出当前窗口吗？") : QStringList());
            EXPECT_EQ(ui.pending(), 0);
            delete sub;
        }
    }
    // The area is a local object, so the registered pointer must not outlive it.
    platform::setMdiArea(nullptr);
}

TEST_F(KhxxTest, SupplierTwinShowsPayableAndNamesItInTheQuestion)
{
    frmgysxx g;
    g.get_gysxx("S001", "编号");
    EXPECT_EQ(textOf(&g, "txtgysyfzk"), "599.00");         // 800 − 200 − 1
    EXPECT_EQ(textOf(&g, "txtgysfkqx"), "45");
    setText(&g, "txtgysgysmc", "新名");
    setText(&g, "txtgysfkqx", "");
    ui.answer(ui::vbYes);
    click(&g, "cmdgyschg");
    // The question names the supplier by the newly typed name, not by the stored name or the code.
    EXPECT_EQ(ui.texts(), QStringList{"你确认要更改此新名信息吗？"});
    EXPECT_EQ(scalar("SELECT [供应商] FROM [供应商信息] WHERE [供应商编号]='S001'").toString(), "新名");
    // An emptied payment term is stored as 0, while the cleared window goes back to its default of
    // 100.
    EXPECT_EQ(scalar("SELECT [付款期限] FROM [供应商信息] WHERE [供应商编号]='S001'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT [总付款] FROM [供应商信息] WHERE [供应商编号]='S001'").toDouble(), 200);
    EXPECT_EQ(textOf(&g, "txtgysfkqx"), "100");
}

} // namespace
