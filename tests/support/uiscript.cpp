#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace testsupport {

UiScript::UiScript()
{
    old_ = ui::setResponder([this](const ui::Prompt& p) { return respond(p); });
}

UiScript::~UiScript()
{
    ui::setResponder(std::move(old_));
    EXPECT_EQ(answers_.size(), 0u) << "prepared answers were not used";
}

UiScript& UiScript::answer(int button)
{
    answers_.push_back({{ui::Prompt::MsgBox}, [button](const ui::Prompt&) { return ui::Answer{button, {}}; }});
    return *this;
}

UiScript& UiScript::answerText(const QString& text, int button)
{
    answers_.push_back({{ui::Prompt::InputBox, ui::Prompt::OpenFile, ui::Prompt::SaveFile, ui::Prompt::Folder},
                        [text, button](const ui::Prompt&) { return ui::Answer{button, text}; }});
    return *this;
}

UiScript& UiScript::answerModal(std::function<int(QWidget*)> fn)
{
    answers_.push_back({{ui::Prompt::Modal}, [fn = std::move(fn)](const ui::Prompt& p) {
                            return ui::Answer{fn(p.window), {}};
                        }});
    return *this;
}

UiScript& UiScript::answerWith(std::function<ui::Answer(const ui::Prompt&)> fn)
{
    answers_.push_back({{}, std::move(fn)});
    return *this;
}

QStringList UiScript::texts() const
{
    QStringList out;
    for (const auto& p : shown_) out << p.text;
    return out;
}

ui::Answer UiScript::respond(const ui::Prompt& p)
{
    shown_.push_back(p);
    const bool okOnly = p.kind == ui::Prompt::MsgBox && (p.style & 7) == ui::vbOKOnly;
    // 只有“确定”的消息框不取给别种对话框准备的答案
    if (okOnly && !answers_.empty() && !answers_.front().kinds.isEmpty() &&
        !answers_.front().kinds.contains(ui::Prompt::MsgBox))
        return {ui::vbOK, {}};
    if (!answers_.empty()) {
        Prepared next = std::move(answers_.front());
        answers_.pop_front();
        if (!next.kinds.isEmpty() && !next.kinds.contains(p.kind))
            ADD_FAILURE() << "prepared answer is for another kind of dialog: " << p.text.toStdString();
        return next.fn(p);
    }
    // 只有一个“确定”的消息框不用准备答案
    if (okOnly) return {ui::vbOK, {}};
    ADD_FAILURE() << "unexpected dialog: " << p.text.toStdString();
    if (p.kind == ui::Prompt::MsgBox) return {ui::defaultButton(p.style), {}};
    return {ui::vbCancel, {}};
}

} // namespace testsupport
