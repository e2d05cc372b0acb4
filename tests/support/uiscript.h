#pragma once
// 测试里的对话框脚本：按顺序回答消息框、输入框、文件与文件夹对话框和模态窗口，并记录问了什么。
//
// 规则（测试程序从 test_main 起就按这些规则回答，不显示真的消息框、输入框与文件对话框；
// 模态窗口只在准备了 runModal 时真的显示）：
// - 没有 UiScript 时出现任何对话框：测试立即失败，失败信息里是对话框的文字。
// - 有 UiScript 时，每个对话框取下一个准备好的答案；答案的种类与对话框不符时测试失败。
// - 没准备答案时，只有一个“确定”按钮的普通消息框自动按“确定”（记录下来，可以检查）；
//   错误框（vbCritical 图标，或文字以 "ERR:"、"网络忙" 开头）与其他对话框都让测试立即失败。
//   预料中的错误框要准备答案：answer(ui::vbOK) 或 expectBox("ERR:")。
// - “立即失败”：记下失败（带对话框的标题与文字），再抛出 UnexpectedDialog 结束当前测试。
// - 析构时还有没用掉的答案：测试失败。
// - 写事务开着时来的任何对话框：测试失败（它扣着写锁等人回答）。
//
//   UiScript ui;
//   ui.answer(ui::vbYes)                    // 下一个消息框按“是”
//     .expectBox("网络忙")                  // 下一个消息框是以此开头的（错误）框，按“确定”
//     .answerText("备注")                   // 下一个输入框填“备注”后确定
//     .answerText({}, ui::vbCancel)         // 下一个输入框或文件对话框取消
//     .answerModal([](QWidget* w) { testsupport::click(w, "cmdok"); return 1; })
//     .runModal([](QWidget*) { testsupport::pressFocusedKey(Qt::Key_Escape); });
//   ... 运行窗口的代码 ...
//   EXPECT_EQ(ui.texts(), QStringList{...});
#include "platform/ui/prompt.h"
#include "support/printers.h"
#include <QList>
#include <deque>

namespace testsupport {

// 没有脚本回答的对话框：抛出它结束测试（不从 std::exception 派生，程序里 catch 异常的地方不会吞掉它）
struct UnexpectedDialog {
    QString text;
};

// 是否错误框：vbCritical 图标，或文字以 "ERR:"、"网络忙" 开头
bool isErrorBox(const ui::Prompt& p);

// test_main 装上的回答者：没有 UiScript 时的任何对话框都让测试立即失败
void installStrictResponder();
// test_main 也装上：写事务开着时来的提示让测试失败（照常回答，测试接着跑）
void failPromptsInTransactions();

class UiScript {
public:
    UiScript();                      // 装上自己；析构时恢复原来的回答者
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    UiScript& answer(int button);                        // 下一个消息框（也可以是错误框）
    // 下一个消息框，文字须以 textStart 开头（不是时测试失败），按 button
    UiScript& expectBox(const QString& textStart, int button = ui::vbOK);
    UiScript& answerText(const QString& text, int button = ui::vbOK);   // 下一个输入框、文件或文件夹对话框
    // 下一个模态窗口：fn 在窗口上操作（填框、按按钮），返回窗口的结果
    UiScript& answerModal(std::function<int(QWidget*)> fn);
    // 下一个模态窗口真的模态显示（QDialog::exec，别的窗口等它藏起来），与程序里一样。窗口显示后，
    // act 在窗口自己的事件循环里操作它（它是活动窗口，焦点在它的控件上：按键、点按钮）。
    // 显示后 timeoutMs 毫秒窗口还开着：测试失败，窗口被藏起来结束等待。act 里的失败（没准备的对话框）
    // 也先藏起窗口，等待结束后再抛出。窗口里看得见的按钮须整个在窗口里。返回窗口的结果。
    UiScript& runModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);
    UiScript& answerWith(std::function<ui::Answer(const ui::Prompt&)> fn);   // 任何种类

    const QList<ui::Prompt>& shown() const { return shown_; }
    QStringList texts() const;                           // 显示过的消息、提示文字（模态窗口为窗口名）
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    int pending() const { return int(answers_.size()); }
    void clear() { shown_.clear(); }

private:
    struct Prepared {
        QList<ui::Prompt::Kind> kinds;   // 空为任何种类
        std::function<ui::Answer(const ui::Prompt&)> fn;
    };
    ui::Answer respond(const ui::Prompt& p);
    std::deque<Prepared> answers_;
    QList<ui::Prompt> shown_;
    ui::Responder old_;
};

// 提示框开着时它的事件循环里跑的代码（计时器、别的事件）：回答之前在一个嵌套的事件循环里做 meanwhile
// （如关掉窗口，Qt 在这一层就删掉这样关掉的窗口，除非删除被留到回答之后），再按 button 回答（answerWith 用）
ui::Answer answerAfter(const std::function<void()>& meanwhile, int button = ui::vbOK);

} // namespace testsupport
