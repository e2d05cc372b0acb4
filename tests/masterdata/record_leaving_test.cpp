// 客户与供应商信息：载入的一条改过而没有更改时，退出程序（退出对话框之后）问窗口关掉时问的那句，用“…”另选之前
// 问改过的不保存、要不要另选；答“否”程序、窗口与改的都留着，答“是”照做；没改过时不问
#include "masterdata/frmgysxx.h"
#include "masterdata/frmkhxx.h"
#include "masterdata_fixture.h"
#include "platform/window/registry.h"
#include "shell/frmmain.h"
#include <QPointer>

using namespace testsupport;

namespace {

// Compared as a whole text, unlike kPickAnother, which is searched for inside a longer question.
const QString kLeave = QStringLiteral("你确认要退出当前窗口吗？");
const QString kPickAnother = QStringLiteral("这一条改过的内容还没有按“更改”保存，另选一条时改过的内容不保存。");

struct RecordLeaving : masterdatatest::MasterdataTest {
    QList<int> ended;
    // Replaces the real program end with a note of the exit code, otherwise the test process would
    // end. The previous ender is kept and put back in the destructor.
    ui::ProgramEnder oldEnder = ui::setProgramEnder([this](int code) { ended << code; });
    ~RecordLeaving() override { ui::setProgramEnder(oldEnder); }

    // 载入 code（客户 K…，供应商 S…），电话框改成 phone（空为不改）
    static platform::ChildWindow* loaded(const char* window, const QString& code, const QString& phone)
    {
        const bool customer = QString::fromLatin1(window) == QLatin1String("frmkhxx");
        // The cast gives both branches a common type; the two window classes have none by
        // themselves in a conditional expression.
        platform::ChildWindow* w = customer ? static_cast<platform::ChildWindow*>(new frmkhxx) : new frmgysxx;
        platform::showWindow(w, platform::Raise::Yes);
        // The loader is called by name because w is held by its base class. It runs directly in
        // the same thread, so the record is loaded before the phone box is changed.
        QMetaObject::invokeMethod(w, customer ? "get_khxx" : "get_gysxx", Q_ARG(QString, code), Q_ARG(QString, "编号"));
        if (!phone.isEmpty()) setText(w, customer ? "txtkhdh" : "txtgysdh", phone);
        return w;
    }
};

// Closes the main window with one record window open. The exit dialog comes first, then the
// record's own question if it was changed; K001 with 否 must leave the program running, with no
// exit code noted.
TEST_F(RecordLeaving, TheExitAsksWhatTheRecordWindowsCloseAsks)
{
    const struct {
        const char* window;
        const char* code;
        const char* phone;     // 空：没改
        int answer;            // 0：不该问
    } cases[] = {
        {"frmkhxx", "K001", "88886666", ui::vbNo},
        {"frmkhxx", "K001", "88886666", ui::vbYes},
        {"frmgysxx", "S001", "88886666", ui::vbNo},
        {"frmkhxx", "K001", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.phone + " " + std::to_string(c.answer));
        ended.clear();
        ui.clear();
        frmmain main;
        main.show();
        QPointer<platform::ChildWindow> w = loaded(c.window, c.code, c.phone);
        // Answers are queued in the order in which the dialogs appear, before main.close() starts
        // them.
        ui.answerModal([](QWidget* d) {
            click(d, "cmdexit");         // 直接退出
            return 0;
        });
        if (c.answer) ui.answer(c.answer);
        // True for 是 and also for the case without a question.
        const bool exits = c.answer != ui::vbNo;
        EXPECT_EQ(main.close(), exits);
        EXPECT_EQ(ended, exits ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(ui.texts().count(kLeave), c.answer ? 1 : 0);
        // A scripted answer left over would mean that an expected dialog did not come.
        EXPECT_EQ(ui.pending(), 0);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->isVisible(), !exits);      // 退出时主窗口连同它藏起来
        // The typed phone is still in the box in both outcomes. In the unchanged case it is empty,
        // as the fixture gives K001 no phone.
        EXPECT_EQ(textOf(w, QString::fromLatin1(c.window) == "frmkhxx" ? "txtkhdh" : "txtgysdh"), c.phone);
        // Deleting the parent takes the record window with it and sends no close event, so no
        // further question comes up before the next case.
        delete w->parentWidget();
    }
}

// “…”：改过的先问（不问退出窗口：窗口不关）；答“否”不开选择窗口，名称与改的都留着；答“是”选中的那一条换上来
TEST_F(RecordLeaving, PickingAgainAsksFirstWhenTheShownRecordWasChanged)
{
    // The third case picks the customer already shown: the record is loaded afresh, so the typed
    // phone is gone although the code stays K001.
    const struct {
        const char* name;
        const char* phone;      // 空：没改
        const char* typedName;  // 名称框里打的（选择窗口按它预查）
        int answer;             // 0：不该问
        const char* codeAfter;
        const char* phoneAfter;
    } cases[] = {
        {"changed, 否", "88886666", "乙商店", ui::vbNo, "K001", "88886666"},
        {"changed, 是: another customer", "88886666", "乙商店", ui::vbYes, "K002", ""},
        {"changed, 是: the same customer", "88886666", "甲公司", ui::vbYes, "K001", ""},
        {"unchanged", "", "甲公司", 0, "K001", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        QPointer<platform::ChildWindow> w = loaded("frmkhxx", "K001", c.phone);
        // The name box is left alone when it already holds the text, so the unchanged case really
        // has no edit.
        if (QString::fromUtf8(c.typedName) != textOf(w, "txtkhkhmc")) setText(w, "txtkhkhmc", c.typedName);
        if (c.answer) ui.answer(c.answer);
        // After 否 the picker must not open, so no reply is queued for it; pending would otherwise
        // not come down to 0.
        if (c.answer != ui::vbNo) ui.answerModal(chooseTheOnlyRow());
        click(w, "cmdgetkh");
        EXPECT_EQ(ui.texts().filter(kPickAnother).size(), c.answer ? 1 : 0);
        // 是 shows the question and the picker, 2 texts. 否 shows just the question, and an
        // unchanged record just the picker.
        EXPECT_EQ(ui.texts().size(), c.answer == ui::vbYes ? 2 : 1);    // 问的话、选择窗口
        EXPECT_EQ(ui.pending(), 0);
        EXPECT_EQ(textOf(w, "txtkhkhbh"), c.codeAfter);
        EXPECT_EQ(textOf(w, "txtkhdh"), c.phoneAfter);
        if (c.answer == ui::vbNo) {
            EXPECT_EQ(textOf(w, "txtkhkhmc"), c.typedName);
        }
        // Closes without a question and then carries out the deferred deletion, so the next case
        // starts with no window left.
        static_cast<frmkhxx*>(w.data())->closeUnasked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
