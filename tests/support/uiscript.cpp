/*
 * Answers the program's prompts from a queue prepared by the test. A UiScript installs itself as
 * responder; each prompt reaches respond, which records it, then either confirms a plain message
 * box by itself or takes the next prepared answer and runs it. A prompt with no answer, or one of
 * the wrong kind, fails the test and throws. The destructor restores the previous responder and
 * reports answers left over, so scripts must end in reverse order of creation.
 */
#include "support/uiscript.h"
#include "platform/ui/qtdialogs.h"
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <exception>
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
    // Carriage returns are made visible, since a raw one would let a terminal overwrite the
    // message.
    text.replace('\r', QStringLiteral("\\r"));
    return std::string(kindName(p.kind)) + " [" + p.title.toStdString() + "]: " + text.toStdString();
}

// 记下失败并结束当前测试
[[noreturn]] void failAtOnce(const std::string& why, const ui::Prompt& p)
{
    ADD_FAILURE() << why << ' ' << describe(p);
    // Thrown because there is no sensible answer to return; it unwinds out of the code that opened
    // the prompt.
    throw UnexpectedDialog{p.text};
}

} // namespace

bool isErrorBox(const ui::Prompt& p)
{
    // The mask isolates the icon part of the style. It is compared for equality because icon
    // values share bits: 48 (exclamation) also contains 16 (critical).
    return p.kind == ui::Prompt::MsgBox
        && ((p.style & 0x70) == ui::vbCritical || p.text.startsWith(QLatin1String("ERR:"))
            || p.text.startsWith(QStringLiteral("网络忙")));
}

void installStrictResponder()
{
    ui::setResponder([](const ui::Prompt& p) -> ui::Answer { failAtOnce("dialog shown without a UiScript:", p); });
}

void failPromptsInTransactions()
{
    // Records the failure without throwing, unlike the strict responder, so the transaction is not
    // unwound from here.
    ui::setPromptInTransaction([](const ui::Prompt& p) { ADD_FAILURE() << "dialog shown inside a write transaction: " << describe(p); });
}

UiScript::UiScript()
{
    // The lambda holds this, so the script must stay at the same address until its destructor has
    // put old_ back.
    old_ = ui::setResponder([this](const ui::Prompt& p) { return respond(p); });
}

UiScript::~UiScript()
{
    ui::setResponder(std::move(old_));
    EXPECT_EQ(answers_.size(), 0u) << "prepared answers were not used";
}

UiScript& UiScript::answer(int button)
{
    // The first member lists the kinds this answer may serve; respond rejects any other kind.
    answers_.push_back({{ui::Prompt::MsgBox}, [button](const ui::Prompt&) { return ui::Answer{button, {}}; }});
    return *this;
}

UiScript& UiScript::expectBox(const QString& textStart, int button)
{
    answers_.push_back({{ui::Prompt::MsgBox}, [textStart, button](const ui::Prompt& p) {
                            // A wrong text is a non-fatal failure: the button is still returned
                            // and the program carries on.
                            EXPECT_TRUE(p.text.startsWith(textStart))
                                << "expected a box starting with " << textStart.toStdString() << ", got "
                                << describe(p);
                            return ui::Answer{button, {}};
                        }});
    return *this;
}

UiScript& UiScript::answerText(const QString& text, int button)
{
    // One prepared text serves the input box and the file and folder dialogs alike.
    answers_.push_back({{ui::Prompt::InputBox, ui::Prompt::OpenFile, ui::Prompt::SaveFile, ui::Prompt::Folder},
                        [text, button](const ui::Prompt&) { return ui::Answer{button, text}; }});
    return *this;
}

UiScript& UiScript::answerModal(std::function<int(QWidget*)> fn)
{
    // The window is handed to fn without being shown; runModal is the variant that displays it.
    answers_.push_back({{ui::Prompt::Modal}, [fn = std::move(fn)](const ui::Prompt& p) {
                            return ui::Answer{fn(p.window), {}};
                        }});
    return *this;
}

namespace {

// 窗口里看得见的按钮都整个在窗口里（没有被窗口的边切掉）
void expectButtonsInside(const QWidget* w, const ui::Prompt& p)
{
    for (const QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        // Mapped to window coordinates, because a button may sit in a nested container.
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(r)) << "button " << b->objectName().toStdString() << " is cut off by the window: "
                                           << describe(p);
    }
}

// 真的模态显示 p.window；显示出来后在它的事件循环里调用 act，超时或 act 失败时藏起窗口
ui::Answer runShown(const ui::Prompt& p, const std::function<void(QWidget*)>& act, int timeoutMs)
{
    // Guarded pointer: act may close and delete the window while the timers still refer to it.
    QPointer<QWidget> w = p.window;
    // An exception must not travel through Qt's event loop, so it is kept here and rethrown once
    // the dialog has returned.
    std::exception_ptr failure;
    bool acted = false;
    QTimer shown;
    // Polls because the window becomes visible only inside showQtDialog, which blocks until it
    // closes.
    shown.setInterval(10);
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (acted || !w || !w->isVisible()) return;
        // Set, and the timer stopped, before act runs: act may spin an event loop of its own, and
        // a second tick must not start it again.
        acted = true;
        shown.stop();
        QApplication::setActiveWindow(w);
        expectButtonsInside(w, p);
        try {
            act(w);
        } catch (...) {
            failure = std::current_exception();
            if (w) w->hide();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    // The limit also applies during act, if act processes events. Hiding the window ends the modal
    // loop, so a stuck dialog costs a failure instead of a hang.
    QObject::connect(&limit, &QTimer::timeout, [&] {
        if (!w || !w->isVisible()) return;
        ADD_FAILURE() << "modal window still open after " << timeoutMs << " ms: " << describe(p);
        w->hide();
    });
    shown.start();
    limit.start(timeoutMs);
    const ui::Answer a = ui::showQtDialog(p);
    // Checked first so that an exception from act, a failed assertion for instance, reaches the
    // test.
    if (failure) std::rethrow_exception(failure);
    if (!acted) ADD_FAILURE() << "modal window closed before it was shown: " << describe(p);
    return a;
}

} // namespace

UiScript& UiScript::runModal(std::function<void(QWidget*)> act, int timeoutMs)
{
    answers_.push_back({{ui::Prompt::Modal}, [act = std::move(act), timeoutMs](const ui::Prompt& p) {
                            return runShown(p, act, timeoutMs);
                        }});
    return *this;
}

UiScript& UiScript::answerWith(std::function<ui::Answer(const ui::Prompt&)> fn)
{
    // An empty list of kinds accepts every prompt, plain message boxes included.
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
    // Recorded before any decision, so texts() also holds boxes confirmed automatically and
    // prompts that failed.
    shown_.push_back(p);
    // 只有“确定”的普通消息框不用准备答案，也不取给别种对话框准备的答案
    const bool plainOk = p.kind == ui::Prompt::MsgBox && (p.style & 7) == ui::vbOKOnly && !isErrorBox(p);
    // True when the front answer names kinds but not the message box. If an input-box answer is
    // waiting and a plain OK box appears, the box gets vbOK and the answer stays queued for the
    // input box.
    const bool forOther = !answers_.empty() && !answers_.front().kinds.isEmpty()
        && !answers_.front().kinds.contains(ui::Prompt::MsgBox);
    if (plainOk && (answers_.empty() || forOther)) return {ui::vbOK, {}};
    if (answers_.empty()) failAtOnce(isErrorBox(p) ? "unexpected error box:" : "unexpected dialog:", p);
    // Moved out and removed before it runs, because fn may trigger further prompts; these re-enter
    // respond and must find the following answer at the front.
    Prepared next = std::move(answers_.front());
    answers_.pop_front();
    if (!next.kinds.isEmpty() && !next.kinds.contains(p.kind))
        failAtOnce("prepared answer is for another kind of dialog:", p);
    return next.fn(p);
}

// Runs meanwhile from within an event loop while the prompt is still unanswered, then gives the
// events it caused 20 ms more before returning the button.
ui::Answer answerAfter(const std::function<void()>& meanwhile, int button)
{
    QEventLoop loop;
    // The zero timer defers meanwhile until loop.exec() is running; loop as context object ties
    // the call to the loop's lifetime.
    QTimer::singleShot(0, &loop, [&] {
        meanwhile();
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return {button, {}};
}

} // namespace testsupport
