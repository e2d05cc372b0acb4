#pragma once
// 测试里的对话框脚本：按顺序回答消息框、输入框、文件与文件夹对话框和模态窗口，并记录问了什么。
// 没准备答案的对话框让测试失败（并按缺省按钮回答，程序继续）；答案的种类与对话框不符也让测试失败。
//
//   UiScript ui;
//   ui.answer(ui::vbYes)                    // 下一个消息框按“是”
//     .answerText("备注")                   // 下一个输入框填“备注”后确定
//     .answerText({}, ui::vbCancel)         // 下一个输入框或文件对话框取消
//     .answerModal([](QWidget* w) { testsupport::click(w, "cmdok"); return 1; });
//   ... 运行窗口的代码 ...
//   EXPECT_EQ(ui.texts(), QStringList{...});
#include "platform/ui/prompt.h"
#include "support/printers.h"
#include <QList>
#include <deque>

namespace testsupport {

class UiScript {
public:
    UiScript();                      // 装上自己；析构时恢复原来的回答者
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    UiScript& answer(int button);                        // 下一个消息框
    UiScript& answerText(const QString& text, int button = ui::vbOK);   // 下一个输入框、文件或文件夹对话框
    // 下一个模态窗口：fn 在窗口上操作（填框、按按钮），返回窗口的结果
    UiScript& answerModal(std::function<int(QWidget*)> fn);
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

} // namespace testsupport
