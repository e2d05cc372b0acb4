// 关掉钱的窗口：关闭按钮、Esc、它的访问键、MDI 子窗口框的关闭（窗口框的关闭按钮与窗口菜单的关闭都走它）、
// Ctrl+W 问的都是关闭按钮问的那句；答“否”窗口与输入的行都留着，答“是”关掉。没输入行的单据不问。
// 下拉列表开着时的访问键收起列表并按它的按钮。真的屏幕上的手势见 money_windows_screen_test.cpp
#include "accounting/frmjzpz.h"
#include "accounting/frmqcxjyh.h"
#include "accounting/frmqtsz.h"
#include "accounting/frmskfkd.h"
#include "accounting/frmxssk.h"
#include "accounting_fixture.h"
#include "type_amount.h"
#include "platform/window/registry.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <iterator>

namespace {

using accounting_test::typeAmount;
using platform::ChildWindow;

const QString kUnsavedQuestion = "单据尚未保存，你确认要退出吗？";

struct AskingWindow {
    const char* name;
    ChildWindow* (*make)();
    const char* closeButton;
    QString asks;                       // 关闭按钮总问的话；空为只在有行时问 kUnsavedQuestion
    void (*enter)(ChildWindow*);        // 输入一行；空为这个窗口不看行
};

const AskingWindow kAskingWindows[] = {
    {"收款单", [] { return static_cast<ChildWindow*>(new frmskd); }, "cmdcancel", {},
     [](ChildWindow* w) { typeAmount(*static_cast<frmskfkd*>(w), {"现金"}, 2, "12.34"); }},
    {"付款单", [] { return static_cast<ChildWindow*>(new frmfkd); }, "cmdcancel", {},
     [](ChildWindow* w) { typeAmount(*static_cast<frmskfkd*>(w), {"现金"}, 2, "12.34"); }},
    {"其它收入", [] { return static_cast<ChildWindow*>(new frmqtsr); }, "cmdcancel", {},
     [](ChildWindow* w) { typeAmount(*static_cast<frmqtsz*>(w), {"利息"}, 2, "12.34"); }},
    {"费用支出", [] { return static_cast<ChildWindow*>(new frmfyzc); }, "cmdcancel", {},
     [](ChildWindow* w) { typeAmount(*static_cast<frmqtsz*>(w), {"房租"}, 2, "12.34"); }},
    {"现金费用",
     [] {
         auto* w = new frmfyzc;
         w->xjfy_lock();
         return static_cast<ChildWindow*>(w);
     },
     "cmdcancel", {}, [](ChildWindow* w) { typeAmount(*static_cast<frmqtsz*>(w), {"房租"}, 2, "12.34"); }},
    {"记帐凭证", [] { return static_cast<ChildWindow*>(new frmjzpz); }, "cmdcancel", {},
     [](ChildWindow* w) { typeAmount(*static_cast<frmjzpz*>(w), {"", "负债类", "短期借款"}, 3, "12.34"); }},
    {"单据收款", [] { return static_cast<ChildWindow*>(new frmxssk); }, "cmdcancel", "你确认要退出销售收款吗?", nullptr},
    {"单据付款", [] { return static_cast<ChildWindow*>(new frmcgfk); }, "cmdclose", "你确认要退出采购付款吗?", nullptr},
    {"现金银行期初", [] { return static_cast<ChildWindow*>(new frmqcxjyh); }, "cmdclose", "你确认要退出当前窗口吗？", nullptr},
};

enum class CloseBy { Button, Esc, AltC, Frame, CtrlW };
const char* const kCloseByNames[] = {"button", "Esc", "Alt+C", "frame", "Ctrl+W"};

bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

struct ClosingAsks : accounting_test::TypedChart {
    QMdiArea area;
    void SetUp() override
    {
        TypedChart::SetUp();
        area.resize(1200, 900);
        area.show();
        platform::setMdiArea(&area);
    }
    void TearDown() override { platform::setMdiArea(nullptr); }

    ChildWindow* open(const AskingWindow& m)
    {
        ChildWindow* w = m.make();
        w->txtdqgh->setText("ADMIN");
        platform::showWindow(w, platform::Raise::Yes);
        QApplication::setActiveWindow(&area);
        return w;
    }
    static void close(ChildWindow* w, const AskingWindow& m, CloseBy way)
    {
        switch (way) {
        case CloseBy::Button: return testsupport::click(w, QString::fromLatin1(m.closeButton));
        case CloseBy::Esc: return testsupport::pressSystemKey(w, Qt::Key_Escape);
        case CloseBy::AltC: return testsupport::pressSystemKey(w, Qt::Key_C, Qt::AltModifier);
        case CloseBy::Frame: static_cast<void>(w->parentWidget()->close()); return;
        case CloseBy::CtrlW: return testsupport::pressSystemKey(w, Qt::Key_W, Qt::ControlModifier);
        }
    }
};

TEST_F(ClosingAsks, EveryWayOfClosingAsksWhatTheCloseButtonAsksAndNoKeepsTheLine)
{
    for (const AskingWindow& m : kAskingWindows) {
        for (const bool line : {false, true}) {
            if (line && !m.enter) continue;
            const QString question = m.asks.isEmpty() && line ? kUnsavedQuestion : m.asks;
            for (const CloseBy way : {CloseBy::Button, CloseBy::Esc, CloseBy::AltC, CloseBy::Frame, CloseBy::CtrlW}) {
                SCOPED_TRACE(std::string(m.name) + (line ? " with a line, " : " empty, ") + kCloseByNames[int(way)]);
                ui.clear();
                QPointer<ChildWindow> w = open(m);
                QPointer<QWidget> sub = w->parentWidget();
                if (line) m.enter(w);
                if (!question.isEmpty()) {
                    ui.answer(ui::vbNo);
                    close(w, m, way);
                    waitUntil([&] { return ui.pending() == 0; });
                    QApplication::processEvents();
                    ASSERT_TRUE(w) << "否 closed the window";
                    EXPECT_TRUE(sub && sub->isVisible());
                    EXPECT_EQ(ui.texts(), QStringList{question});
                    EXPECT_EQ(w->hasUnsavedChanges(), line);        // 行还在
                    ui.clear();
                    ui.answer(ui::vbYes);
                }
                close(w, m, way);
                EXPECT_TRUE(waitUntil([&] { return w.isNull() && sub.isNull(); }));
                EXPECT_EQ(ui.texts(), question.isEmpty() ? QStringList() : QStringList{question});
                EXPECT_EQ(ui.pending(), 0);
                delete sub;
            }
        }
    }
}

// 保存后自己关掉的窗口不再问
TEST_F(ClosingAsks, AWindowThatClosesItselfAfterSavingDoesNotAsk)
{
    QPointer<ChildWindow> w = open(kAskingWindows[std::size(kAskingWindows) - 1]);
    w->closeUnasked();
    EXPECT_TRUE(waitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(ui.texts(), QStringList());
}

// 单位名称的下拉列表开着（Alt+Down）：Alt+Y、Alt+C 收起列表并按确认、关闭
TEST_F(ClosingAsks, AnAccessKeyPressedWithAListOpenClosesTheListAndActs)
{
    struct Case {
        const char* key;
        Qt::Key letter;
        const char* button;
    };
    for (const Case& c : {Case{"Alt+Y", Qt::Key_Y, "cmdok"}, Case{"Alt+C", Qt::Key_C, "cmdcancel"}}) {
        SCOPED_TRACE(c.key);
        ui.clear();
        QPointer<ChildWindow> w = open(kAskingWindows[0]);
        auto* box = w->findChild<QComboBox*>(QStringLiteral("cmbdwmc"));
        box->setFocus();
        int clicks = 0;
        QObject::connect(w->findChild<QPushButton*>(QString::fromLatin1(c.button)), &QPushButton::clicked, [&] { ++clicks; });
        testsupport::pressSystemKey(box, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        if (c.letter == Qt::Key_Y) ui.answer(ui::vbNo);        // 确认先问（或先说缺了什么）
        testsupport::pressSystemKey(QApplication::activePopupWidget(), c.letter, Qt::AltModifier);
        EXPECT_TRUE(waitUntil([&] { return clicks == 1; }));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ui.pending(), 0);
        if (w) delete w->parentWidget();
    }
}

} // namespace
