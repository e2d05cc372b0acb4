/*
 * Checks the program's message, input, file, folder and modal dialogs from two sides. Most tests
 * create a UiScript, queue answers on it, call the ui functions and then read what was asked from
 * shown(); answers are used up in the order queued, so the calls must follow the same order. Two
 * tests send a prompt through showQtDialog to a real QMessageBox and inspect or close it from a
 * timer, because the call blocks until the box is done. The rest cover the file filter conversion,
 * the printer list, and the failures raised for dialogs without an answer or inside an open
 * transaction.
 */
#include "platform/dao/dao.h"
#include "platform/ui/prompt.h"
#include "platform/ui/qtdialogs.h"
#include "support/fakeprinters.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

using testsupport::UiScript;

TEST(UiSeam, ScriptAnswersMessageAndInputBoxesInOrder)
{
    UiScript script;
    // Four answers serve five boxes, since the last one has only an OK button. The text "ignored"
    // goes with a cancel and must not come back: a cancelled input box returns an empty string,
    // the same as one confirmed while empty.
    script.answer(ui::vbNo).answerText("新备注").answerText("ignored", ui::vbCancel).answerText("");
    EXPECT_EQ(ui::msgbox("确认删除？", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "提示"), ui::vbNo);
    EXPECT_EQ(ui::inputbox("更改备注", "更改备注", "旧备注"), "新备注");
    EXPECT_EQ(ui::inputbox("请输入行数（1-50）：", "图表行数", "10"), "");   // 取消
    EXPECT_EQ(ui::inputbox("选择往来单位文件 BTYPE.MDB："), "");                // 清空后确定，一样为空
    ui::msgbox("操作成功!");                                                  // 只有“确定”的不用准备

    // Fatal, because the checks below index into the list.
    ASSERT_EQ(script.shown().size(), 5);
    const ui::Prompt& box = script.shown()[0];
    EXPECT_EQ(box.kind, ui::Prompt::MsgBox);
    // The call adds the flags and this line combines them with |. The results agree because the
    // flags share no bits.
    EXPECT_EQ(box.style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(script.shown()[1].kind, ui::Prompt::InputBox);
    EXPECT_EQ(script.shown()[1].defaultText, "旧备注");
    EXPECT_EQ(script.shown()[3].title, ui::appTitle());   // 不给标题时用程序标题
    EXPECT_EQ(script.texts(), QStringList({"确认删除？", "更改备注", "请输入行数（1-50）：",
                                           "选择往来单位文件 BTYPE.MDB：", "操作成功!"}));
}

TEST(UiSeam, FileAndFolderDialogsRecordWhatWasAsked)
{
    UiScript script;
    // One answer type serves message, input and path dialogs: the text is the chosen path, and a
    // cancel gives an empty one.
    script.answerText("/tmp/out.xls").answerText({}, ui::vbCancel).answerText({}, ui::vbCancel);
    EXPECT_EQ(ui::saveFileDialog({}, "输出到文件：电子表格 |*.xls", "/prog"), "/tmp/out.xls");
    EXPECT_EQ(ui::openFileDialog({}, "数据库备份文件(korvi_back.bak)|korvi_back.bak", "/backup"), "");
    EXPECT_EQ(ui::browseFolder(), "");
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown()[0].kind, ui::Prompt::SaveFile);
    EXPECT_EQ(script.shown()[0].filter, "输出到文件：电子表格 |*.xls");
    // The start folder is recorded in the same field that holds an input box's default text.
    EXPECT_EQ(script.shown()[0].defaultText, "/prog");
    EXPECT_EQ(script.shown()[1].kind, ui::Prompt::OpenFile);
    // browseFolder was called without arguments, so this title is its own default.
    EXPECT_EQ(script.shown()[2].title, "选择目录");
}

TEST(UiSeam, ModalWindowIsHandedToTheScript)
{
    UiScript script;
    QWidget picker;
    picker.setObjectName("frmgetkh");
    // The handler takes the place of the user working in the window: it receives the very widget
    // passed to showModal, and its return value becomes the result of the call.
    script.answerModal([&](QWidget* w) {
        EXPECT_EQ(w, &picker);
        return 1;
    });
    EXPECT_EQ(ui::showModal(&picker), 1);
    // A window has no prompt text, so its object name is what gets recorded.
    EXPECT_EQ(script.lastText(), "frmgetkh");
}

TEST(UiSeam, FileFiltersBecomeQtFilters)
{
    // The source text alternates description and pattern, separated by |. A trailing space in the
    // description doesn't double up before the bracket.
    EXPECT_EQ(ui::qtFileFilter("输出到文件：电子表格 |*.xls"), "输出到文件：电子表格 (*.xls)");
    EXPECT_EQ(ui::qtFileFilter("数据库文件(korvi_back.mdb)|korvi_back.mdb"),
              "数据库文件(korvi_back.mdb) (korvi_back.mdb)");
    // Four fields make two filters, joined by ;; as Qt expects, and the semicolon between two
    // patterns of one filter becomes a space.
    EXPECT_EQ(ui::qtFileFilter("打印格式文件(*.fr3)|*.fr3|全部|*.fr3;*.txt"),
              "打印格式文件(*.fr3) (*.fr3);;全部 (*.fr3 *.txt)");
}

// 程序因注销结束时消息框没按按钮就回来：回答取消、否或终止，不是缺省按钮（只有一个按钮时是它）
TEST(UiSeam, AMessageBoxLeftWithoutAButtonAnswersNoRatherThanItsDefault)
{
    const struct {
        int style;
        int answer;
    } cases[] = {
        {ui::vbOKOnly, ui::vbOK},          {ui::vbOKCancel, ui::vbCancel}, {ui::vbAbortRetryIgnore, ui::vbAbort},
        {ui::vbYesNoCancel, ui::vbCancel}, {ui::vbYesNo, ui::vbNo},        {ui::vbRetryCancel, ui::vbCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ui::Prompt p;
        p.kind = ui::Prompt::MsgBox;
        p.text = "要保存吗？";
        p.style = c.style;
        // Set up before the blocking call and fired by the box's own event loop. done(0) closes
        // the box without a button having been pressed.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
        });
        // Yes/No, for instance, gives vbNo. Returning the default button would mean agreeing to
        // something nobody confirmed.
        EXPECT_EQ(ui::showQtDialog(p).button, c.answer);
    }
}

// 一长串备份那样长的文字：提示框不高过屏幕，按钮都在框里，文字一字不少、滚得到最后一行；短的照旧
TEST(UiSeam, AMessageTallerThanTheScreenScrollsItsTextAndKeepsItsButtonsOnTheScreen)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QString("    /备份/2026111%1090000/korvi_back.bak（2026-11-1%1 09:00:00 备份）：员工信息里没有一个员工有“系统设置”权限").arg(i);
    const struct {
        const char* name;
        QString text;
        bool scrolls;
    } cases[] = {
        {"a short question", "要保存吗？", false},
        {"a hundred and twenty backups", "可以从备份放回这项权限：\r" + lines.join('\r') + "\r\r要现在放回吗？", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Prompt p;
        p.kind = ui::Prompt::MsgBox;
        p.text = c.text;
        p.style = ui::vbYesNo | ui::vbDefaultButton2;
        // Shows that the checks in the timer ran on a real box; without it, a box that never
        // appeared would go unnoticed.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            seen = true;
            const QRect screen = box->screen()->availableGeometry();
            // frameGeometry includes the title bar and borders, so the whole window must fit in
            // the usable part of the screen, not just its contents.
            EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height();
            for (QAbstractButton* b : box->buttons())
                EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint()), b->size()))) << b->text().toStdString();
            // This is the object name Qt gives the text label inside a QMessageBox.
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_TRUE(label);
            // The texts use \r as line break and the label needs \n. Comparing the whole text also
            // rules out shortening.
            EXPECT_EQ(label->text(), QString(c.text).replace('\r', '\n'));
            auto* area = box->findChild<QScrollArea*>();
            EXPECT_EQ(area != nullptr, c.scrolls);
            if (area) {
                // The visible height plus the furthest scroll position is the height that can be
                // reached. With 600 visible and a maximum of 1800, a label of up to 2400 can be
                // read to its last line.
                EXPECT_GE(area->viewport()->height() + area->verticalScrollBar()->maximum(), label->height());
            }
            box->done(0);
        });
        EXPECT_EQ(ui::showQtDialog(p).button, ui::vbNo);
        EXPECT_TRUE(seen);
    }
}

// 脚本没准备的对话框：立即失败（失败信息带文字），并结束测试
TEST(UiSeam, UnscriptedDialogsFailTheTestAtOnceWithTheirText)
{
    struct Case { const char* name; bool withScript; QString text; int style; };
    const Case cases[] = {
        {"no script at all, plain box", false, "操作成功!", ui::vbOKOnly},
        {"question without an answer", true, "确认删除？", ui::vbYesNo},
        {"engine error box", true, "ERR:无当前记录。\rerr.numer:3021", ui::vbOKOnly},
        {"lock box", true, "网络忙，请稍后重试!\r3260\rx", ui::vbOKOnly},
        {"critical icon", true, "备份失败", ui::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stopped = false;
        // Expects exactly one non-fatal failure containing the first characters of the text. The
        // exception is caught inside the statement, because it would otherwise leave the macro
        // before the failure could be checked.
        EXPECT_NONFATAL_FAILURE(
            {
                std::optional<UiScript> script;
                if (c.withScript) script.emplace();
                try {
                    ui::msgbox(c.text, c.style);
                } catch (const testsupport::UnexpectedDialog& e) {
                    // The failure alone wouldn't prove that the code after the dialog was stopped;
                    // the flag records that the exception came too, carrying the full text.
                    stopped = e.text == c.text;
                }
            },
            c.text.left(4).toStdString());
        EXPECT_TRUE(stopped);
    }
}

// 写事务扣着写锁：事务开着时来的提示（不论哪种）让测试失败；事务结束之后照常
TEST(UiSeam, APromptWhileATransactionIsOpenFailsTheTest)
{
    UiScript script;
    const std::pair<const char*, std::function<void()>> prompts[] = {
        {"message box [提示]: 保存失败", [] { ui::msgbox("保存失败", ui::vbOKOnly, ui::kPromptTitle); }},
        {"input box [月份]: 请输入月份", [] { ui::inputbox("请输入月份", "月份"); }},
        {"folder dialog [选择目录]", [] { ui::browseFolder(); }},
    };
    dao::Engine& engine = dao::DBEngine();
    for (const auto& [shown, prompt] : prompts) {
        SCOPED_TRACE(shown);
        // Two answers a round: the prompt inside the transaction uses one although it fails the
        // test, and the one after the rollback uses the other.
        script.answerWith([](const ui::Prompt&) { return ui::Answer{}; }).answerWith([](const ui::Prompt&) { return ui::Answer{}; });
        engine.beginTrans();
        EXPECT_NONFATAL_FAILURE(prompt(), std::string("dialog shown inside a write transaction: ") + shown);
        engine.rollback();
        // Runs outside the failure macro, so a complaint at this point would fail this test
        // itself.
        prompt();
    }
    // Three kinds of prompt, each shown once inside and once after a transaction; the failing ones
    // are recorded as well.
    EXPECT_EQ(script.shown().size(), 6);
}

TEST(UiSeam, ExpectedErrorBoxesAreAnsweredAndPlainOkBoxesNeedNoScript)
{
    UiScript script;
    // Prepares for the boxes with the critical icon. The plain box after them has only an OK
    // button and passes without an answer.
    script.expectBox("ERR:").answer(ui::vbOK);
    ui::msgbox("ERR:无当前记录。\rerr.numer:3021", ui::vbCritical);
    ui::msgbox("网络忙，请稍后重试!", ui::vbCritical);
    ui::msgbox("操作成功!");
    EXPECT_EQ(script.texts().size(), 3);
    EXPECT_TRUE(testsupport::isErrorBox(script.shown()[0]));
    EXPECT_FALSE(testsupport::isErrorBox(script.shown()[2]));
}

TEST(UiSeam, TestsSeeOnlyThePrintersTheyName)
{
    EXPECT_TRUE(ui::installedPrinters().names.isEmpty());
    {
        // The named printers exist only as long as this object; after the block the list is empty
        // again, so tests don't depend on the machine's printers.
        testsupport::FakePrinters printers({"办公室打印机", "仓库"}, "仓库");
        EXPECT_EQ(ui::installedPrinters().names, QStringList({"办公室打印机", "仓库"}));
        EXPECT_EQ(ui::installedPrinters().defaultName, "仓库");
    }
    EXPECT_TRUE(ui::installedPrinters().names.isEmpty());
}
