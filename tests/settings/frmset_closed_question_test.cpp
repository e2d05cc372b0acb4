// 系统设置的员工权限（增加、更改、删除）与软件编号的更改问“你确认要……吗？”时，窗口在提示框的事件循环里被代码关掉，
// 答“是”：什么也不存。关掉后又打开了（还是同一个窗口）也一样：早先的回答不存，又打开的窗口存它自己的
#include "fixtures/table_rows.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "settings/settings_windows.h"
#include "settings_fixture.h"
#include <QPointer>

namespace {

using namespace testsupport;

struct FrmsetClosedQuestion : settingstest::SettingsTest {
    FrmsetClosedQuestion() { register_settings_windows(); }

    // 系统设置像登录后那样打开（同一个名字只有一个窗口）
    static frmset* openSet()
    {
        // The cast relies on the registration made in the constructor: the name must stand for a
        // frmset.
        auto* w = static_cast<frmset*>(platform::loadWindow(QStringLiteral("frmset")));
        platform::showWindow(w, platform::Raise::Yes);
        return w;
    }
    static void press(QWidget* w, const char* button)
    {
        QWidget* b = findControl(w, QString::fromUtf8(button));
        systemClick(b, b->rect().center());
    }
    // The position in g_ygxx is used as the grid row, so the grid has to list the staff in that
    // same order.
    static void pickStaff(frmset* w, const QString& gh) { clickCell(*w->msfyg, g_ygxx.find(&Yg::gh, gh), 1); }
    static void typeNewStaff(QWidget* w, const QString& gh)
    {
        setText(w, "txtgh", gh);
        setText(w, "txtxm", "新员工" + gh);
        setText(w, "txtghmm", "pw1");
        setText(w, "txtghmm2", "pw1");
    }
    static QHash<qint64, QString> saved() { return fixtures::rows_by_rowid(QStringLiteral("员工信息")); }
    static QString softwareNumber() { return mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(); }
};

TEST_F(FrmsetClosedQuestion, NothingIsSavedForTheDialogClosedWhileItsQuestionWasUp)
{
    newdb::addStaff(mainDbPath(), "B02", "李四", "pw", ":进入系统:");
    const struct {
        const char* name;
        std::function<void(frmset*)> fill;
        const char* button;
        const char* question;
    } cases[] = {
        {"员工 增加", [](frmset* w) { typeNewStaff(w, "B09"); }, "cmdygzj", "你确认要增加此员工信息吗？"},
        {"员工 更改",
         [](frmset* w) {
             pickStaff(w, "B02");
             setText(w, "txtxm", "李四四");
         },
         "cmdyggg", "你确认要更改此员工信息吗？"},
        {"员工 删除", [](frmset* w) { pickStaff(w, "B02"); }, "cmdygsc", "你确认要删除此员工信息吗？"},
        {"软件编号 更改",
         [this](frmset*) { ui.answerText("plumb gadgetry").answerText("ZZ9"); },
         "cmdsoftcode", "你确认要更改软件编号吗？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a case is compared with the state just before it.
        const auto staff = saved();
        const QString number = softwareNumber();
        ui.clear();
        // The pointer turns null when the window is destroyed, which lets the end of the case
        // check that closing really freed it.
        QPointer<frmset> w = openSet();
        // The fill comes before the closing answer is queued. The software number case queues two
        // texts of its own, which must be used up by the boxes that come before the question.
        c.fill(w);
        ui.answerWith([&](const ui::Prompt& p) {
            EXPECT_TRUE(p.text.startsWith(QString::fromUtf8(c.question))) << p.text.toStdString();
            // The window is closed while the question is still up, and only then does the question
            // return yes, so the handler carries on in a window already closed.
            return answerAfter([&] { w->close(); }, ui::vbYes);
        });
        press(w, c.button);
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_TRUE(ui.lastText().startsWith(QString::fromUtf8(c.question))) << ui.texts().join('|').toStdString();
        EXPECT_EQ(saved(), staff);
        EXPECT_EQ(softwareNumber(), number);
        EXPECT_TRUE(ended.isEmpty());
        // Deferred deletion normally waits for the event loop, which doesn't run here, so it is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// 增加的问话开着时系统设置被关掉又打开（同一个窗口），打开的窗口增加 B10；之后早先的问话答“是”：B09 不加
TEST_F(FrmsetClosedQuestion, TheEarlierAnswerSavesNothingForTheDialogOpenedAgain)
{
    QPointer<frmset> w = openSet();
    typeNewStaff(w, "B09");
    // The calls nest: inside the question for B09 the window is closed, reopened and used to add
    // B10, whose own question takes the yes queued here. Only after that does the outer question
    // return yes.
    ui.answerWith([&](const ui::Prompt&) {
        return answerAfter([&] {
            w->close();
            ASSERT_EQ(openSet(), w.data());
            typeNewStaff(w, "B10");
            ui.answer(ui::vbYes);
            press(w, "cmdygzj");
        }, ui::vbYes);
    });
    press(w, "cmdygzj");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(ui.texts().size(), 2) << ui.texts().join('|').toStdString();     // 两次问话，没有别的提示
    // B10 alone shows both halves: the reopened window saved its entry and the older answer added
    // nothing.
    EXPECT_EQ(mainScalar("SELECT group_concat([工号]) FROM [员工信息] WHERE [工号] IN ('B09','B10')").toString(), "B10");
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // This window is still open, so nothing else has destroyed it.
    delete w;
}

} // namespace
