// 关闭按钮先问一句的对话框：关闭按钮、它的访问键 Alt+C、Esc、标题栏的关闭问的都是关闭按钮问的那句，只问一次；
// 答“否”对话框与键入的都留着，答“是”关掉。做完了自己关的不问。
#include "closing/frmback_deldj.h"
#include "closing_fixture.h"
#include "fixtures/realscreen.h"
#include "masterdata/frmadd.h"
#include "masterdata/frmwldwxx.h"
#include "masterdata/frmyhzh.h"
#include "platform/grid/flexgrid.h"
#include "print/frmprn.h"
#include "support/widgets.h"
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

using platform::AskingDialog;

// The factory is a plain function pointer, so the entries below must be lambdas without captures.
// Whatever a dialog needs is therefore passed in, and the grid is used by the print window alone.
struct Dialog {
    const char* name;
    AskingDialog* (*make)(platform::FlexGrid* grid);
    const char* typedBox;
    QString asks;
};

const Dialog kDialogs[] = {
    {"银行帐户", [](platform::FlexGrid*) -> AskingDialog* { return new frmyhzh; }, "txtbz", "你确认要退出当前窗口吗？"},
    {"其它往来单位信息", [](platform::FlexGrid*) -> AskingDialog* { return new frmwldwxx; }, "txtwldwlxr",
     "你确认要退出当前窗口吗？"},
    {"商品档案", [](platform::FlexGrid*) -> AskingDialog* { return new frmadd; }, "txtbh", "你确认要关闭当前窗口吗？"},
    {"删除后台单据", [](platform::FlexGrid*) -> AskingDialog* { return new frmback_deldj; }, "txtsj1",
     "你确认要关闭当前窗口吗？"},
    {"打印",
     [](platform::FlexGrid* grid) -> AskingDialog* {
         auto* f = new frmprn;
         f->get_data(grid, PrnColumns::EveryVisible, "表", "", "");
         return f;
     },
     "txtmaintitle", "你确认要退出当前窗口吗？"},
};

enum class CloseBy { Button, AltC, Esc, TitleBar };
// Indexed by the numeric value of CloseBy, so both lists must keep the same order.
const char* const kCloseByNames[] = {"button", "Alt+C", "Esc", "title bar"};

struct DialogClosingAsks : closingtest::Closing {
    platform::FlexGrid grid;

    void SetUp() override
    {
        Closing::SetUp();
        // Builds the small table for the print window: one fixed heading row, then a data row
        // whose cells are separated by a tab. The grid belongs to the fixture and so outlives the
        // dialogs opened in a test.
        grid.setCols(2);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setTextMatrix(0, 0, "编号");
        grid.setTextMatrix(0, 1, "名称");
        grid.addItem("1\t甲");
    }
    AskingDialog* open(const Dialog& d)
    {
        AskingDialog* w = d.make(&grid);
        w->setAttribute(Qt::WA_DeleteOnClose);
        testsupport::activate(w, d.typedBox);
        testsupport::setText(w, d.typedBox, "键入的");
        return w;
    }
    static void close(AskingDialog* w, CloseBy way)
    {
        switch (way) {
        case CloseBy::Button: return testsupport::click(w, "cmdclose");
        case CloseBy::AltC: return testsupport::pressSystemKey(w, Qt::Key_C, Qt::AltModifier);
        case CloseBy::Esc: return testsupport::pressSystemKey(w, Qt::Key_Escape);
        // close() sends the same kind of close event that a title bar button causes, so the window
        // manager is not needed. Its result is dropped because the test looks at the dialog
        // itself.
        case CloseBy::TitleBar: static_cast<void>(w->close()); return;
        }
    }
};

TEST_F(DialogClosingAsks, EveryWayOfClosingAsksWhatTheCloseButtonAsksAndNoKeepsWhatWasTyped)
{
    for (const Dialog& d : kDialogs) {
        for (const CloseBy way : {CloseBy::Button, CloseBy::AltC, CloseBy::Esc, CloseBy::TitleBar}) {
            SCOPED_TRACE(std::string(d.name) + ", " + kCloseByNames[int(way)]);
            ui.clear();
            QPointer<AskingDialog> w = open(d);
            // The answer is queued before closing, since the question may appear while the call is
            // still running. A second question would show up as an extra text in the comparison
            // below.
            ui.answer(ui::vbNo);
            close(w, way);
            fixtures::waitFor([&] { return ui.pending() == 0; }, 3000);   // 访问键的点击稍后才到
            QApplication::processEvents();
            ASSERT_TRUE(w) << "否 closed the dialog";
            // The pointer alone does not prove that the dialog stayed: a closed one may be hidden
            // and still await its deferred deletion. Visibility and the typed text complete the
            // check.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(testsupport::textOf(w, d.typedBox), "键入的");
            EXPECT_EQ(ui.texts(), QStringList{d.asks});
            ui.clear();
            ui.answer(ui::vbYes);
            close(w, way);
            EXPECT_TRUE(fixtures::waitFor([&] { return !w || !w->isVisible(); }, 3000));
            // Deletion on close is deferred, and processing events outside a running event loop
            // does not carry it out. Sending these events by hand makes the null check that
            // follows meaningful.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w.isNull());
            EXPECT_EQ(ui.texts(), QStringList{d.asks});
            EXPECT_EQ(ui.pending(), 0);
            // Does nothing when the dialog has been freed as expected, and otherwise keeps a
            // failed round from leaving its window to the next one.
            delete w;
        }
    }
}

// 做完了自己关的（打印窗口打印失败后）不问
TEST_F(DialogClosingAsks, ADialogClosingItselfDoesNotAsk)
{
    for (const Dialog& d : kDialogs) {
        SCOPED_TRACE(d.name);
        ui.clear();
        QPointer<AskingDialog> w = open(d);
        // No answer is queued, and the empty list of texts proves that none was needed. This is
        // the way for a dialog that has finished its work and closes itself.
        w->closeUnasked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(ui.texts(), QStringList());
    }
}

} // namespace
