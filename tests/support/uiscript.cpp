#include "support/uiscript.h"
#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char* kindName(ui::Prompt::Kind k)
{
    switch (k) {
    case ui::Prompt::MsgBox: return "message box";
    case ui::Prompt::InputBox: return "input box";
    case ui::Prompt::OpenFile: return "open-file dialog";
    case ui::Prompt::SaveFile: return "save-file dialog";
    case ui::Prompt::Folder: return "folder dialog";
    case ui::Prompt::Modal: return "modal window";
    }
    return "dialog";
}

std::string describe(const ui::Prompt& p)
{
    QString text = p.text;
    text.replace('\r', QStringLiteral("\\r"));
    return std::string(kindName(p.kind)) + " [" + p.title.toStdString() + "]: " + text.toStdString();
}

// 记下失败并结束当前测试
[[noreturn]] void failAtOnce(const std::string& why, const ui::Prompt& p)
{
    ADD_FAILURE() << why << ' ' << describe(p);
    throw UnexpectedDialog{p.text};
}

} // namespace

bool isErrorBox(const ui::Prompt& p)
{
    return p.kind == ui::Prompt::MsgBox
        && ((p.style & 0x70) == ui::vbCritical || p.text.startsWith(QLatin1String("ERR:"))
            || p.text.startsWith(QStringLiteral("网络忙")));
}

void installStrictResponder()
{
    ui::setResponder([](const ui::Prompt& p) -> ui::Answer { failAtOnce("dialog shown without a UiScript:", p); });
}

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

UiScript& UiScript::expectBox(const QString& textStart, int button)
{
    answers_.push_back({{ui::Prompt::MsgBox}, [textStart, button](const ui::Prompt& p) {
                            EXPECT_TRUE(p.text.startsWith(textStart))
                                << "expected a box starting with " << textStart.toStdString() << ", got "
                                << describe(p);
                            return ui::Answer{button, {}};
                        }});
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
    // 只有“确定”的普通消息框不用准备答案，也不取给别种对话框准备的答案
    const bool plainOk = p.kind == ui::Prompt::MsgBox && (p.style & 7) == ui::vbOKOnly && !isErrorBox(p);
    const bool forOther = !answers_.empty() && !answers_.front().kinds.isEmpty()
        && !answers_.front().kinds.contains(ui::Prompt::MsgBox);
    if (plainOk && (answers_.empty() || forOther)) return {ui::vbOK, {}};
    if (answers_.empty()) failAtOnce(isErrorBox(p) ? "unexpected error box:" : "unexpected dialog:", p);
    Prepared next = std::move(answers_.front());
    answers_.pop_front();
    if (!next.kinds.isEmpty() && !next.kinds.contains(p.kind))
        failAtOnce("prepared answer is for another kind of dialog:", p);
    return next.fn(p);
}

} // namespace testsupport
