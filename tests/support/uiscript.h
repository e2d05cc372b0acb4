#pragma once
// 测试里的对话框脚本：按顺序回答消息框、输入框、文件与文件夹对话框，并记录问了什么。
// 没准备答案的对话框让测试失败（并按缺省按钮回答，程序继续）。
#include "platform/ui/prompt.h"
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
    UiScript& answerText(const QString& text, int button = ui::vbOK);   // 下一个输入框或文件对话框
    UiScript& answerWith(std::function<ui::Answer(const ui::Prompt&)> fn);

    const QList<ui::Prompt>& shown() const { return shown_; }
    QStringList texts() const;                           // 显示过的消息文字
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    int pending() const { return int(answers_.size()); }
    void clear() { shown_.clear(); }

private:
    ui::Answer respond(const ui::Prompt& p);
    std::deque<std::function<ui::Answer(const ui::Prompt&)>> answers_;
    QList<ui::Prompt> shown_;
    ui::Responder old_;
};

} // namespace testsupport
