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
    answers_.push_back([button](const ui::Prompt&) { return ui::Answer{button, {}}; });
    return *this;
}

UiScript& UiScript::answerText(const QString& text, int button)
{
    answers_.push_back([text, button](const ui::Prompt&) { return ui::Answer{button, text}; });
    return *this;
}

UiScript& UiScript::answerWith(std::function<ui::Answer(const ui::Prompt&)> fn)
{
    answers_.push_back(std::move(fn));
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
    if (!answers_.empty()) {
        auto fn = std::move(answers_.front());
        answers_.pop_front();
        return fn(p);
    }
    // 只有一个“确定”的消息框不用准备答案
    if (p.kind == ui::Prompt::MsgBox && (p.style & 7) == ui::vbOKOnly) return {ui::vbOK, {}};
    ADD_FAILURE() << "unexpected dialog: " << p.text.toStdString();
    if (p.kind == ui::Prompt::MsgBox) return {ui::defaultButton(p.style), {}};
    return {ui::vbCancel, {}};
}

} // namespace testsupport
