/*
 * Carries a question to whoever answers it and brings the answer back. The convenience functions
 * fill a Prompt and pass it to ask, which reports an open transaction, counts the prompt as open
 * and then calls the installed responder or the Qt dialogs. The count and the window stack are
 * shared by nested prompts, and work postponed through afterPrompts runs when the outermost one
 * ends. Ending the program goes through a similar replaceable function. This shared state has no
 * locking.
 */
#include "platform/ui/prompt.h"
#include "platform/ui/inputbox_answer.h"
#include "platform/ui/prompting.h"
#include "platform/ui/qtdialogs.h"
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ui {

namespace {
Responder& responder()
{
    // Function-local, so it exists on first use even when a setter is called during static
    // initialisation elsewhere.
    static Responder r;
    return r;
}
QString& title()
{
    static QString t = QStringLiteral("柘岚销售管理系统-后台财务系统");
    return t;
}
}

Responder setResponder(Responder r)
{
    Responder old = std::move(responder());
    responder() = std::move(r);
    return old;
}

namespace {
int openPrompts = 0;

// 开着的各层提示模态显示的窗口（消息框、输入框与文件对话框为空），最外层在前
std::vector<QPointer<QWidget>>& promptWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

std::vector<std::function<void()>>& afterActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

// 数着开着的提示；最外层的回答了（或抛出了）就做 afterPrompts 攒下的事
struct PromptDepth {
    explicit PromptDepth(QWidget* window)
    {
        ++openPrompts;
        // A null window still takes an entry, which keeps the stack as long as openPrompts.
        promptWindows().emplace_back(window);
    }
    ~PromptDepth()
    {
        promptWindows().pop_back();
        if (--openPrompts > 0) return;
        // The list is emptied before the loop, and the count is already zero. An action that calls
        // afterPrompts therefore runs its work at once, and one that opens a new prompt starts
        // with a fresh list instead of changing the one being walked.
        for (const auto& action : std::exchange(afterActions(), {})) action();
    }
};
}

namespace {
std::function<bool()>& transactionProbe()
{
    static std::function<bool()> probe;
    return probe;
}

PromptInTransaction& inTransaction()
{
    static PromptInTransaction f = [](const Prompt& p) {
        qWarning("prompt shown inside a write transaction: %s", qUtf8Printable(p.text.isEmpty() ? p.title : p.text));
    };
    return f;
}
}

void setTransactionProbe(std::function<bool()> open) { transactionProbe() = std::move(open); }

PromptInTransaction setPromptInTransaction(PromptInTransaction f)
{
    return std::exchange(inTransaction(), std::move(f));
}

Answer ask(const Prompt& p)
{
    // This runs before PromptDepth is built, so the reporter does not see the new prompt counted.
    // Without a probe, or with an empty reporter, the check is skipped.
    if (transactionProbe() && transactionProbe()() && inTransaction()) inTransaction()(p);
    const PromptDepth depth(p.kind == Prompt::Modal ? p.window : nullptr);
    if (responder()) return responder()(p);
    return showQtDialog(p);
}

bool promptOpen() { return openPrompts > 0; }

int promptDepth() { return openPrompts; }

// With a modal window A, a message box and a modal window B open, a control inside B gives 3,
// because the message box still occupies level 2. A window deleted meanwhile leaves a null entry
// and is passed over.
int promptDepthShowing(const QWidget* window)
{
    const auto& windows = promptWindows();
    for (size_t k = 0; k < windows.size(); ++k)
        if (windows[k] && window && (windows[k] == window || windows[k]->isAncestorOf(window))) return int(k) + 1;
    return 0;
}

void afterPrompts(std::function<void()> action)
{
    if (openPrompts > 0) afterActions().push_back(std::move(action));
    else action();
}

QString appTitle() { return title(); }
void setAppTitle(const QString& t) { title() = t; }

int msgbox(const QString& text, int style, const QString& t)
{
    Prompt p;
    p.kind = Prompt::MsgBox;
    p.text = text;
    p.style = style;
    p.title = t.isEmpty() ? appTitle() : t;
    return ask(p).button;
}

// The low three bits pick the row and the default bits the column: vbYesNo with vbDefaultButton2
// is 260, so row 4, column 1, vbNo. Two-button rows repeat their last button, so a third default
// lands on it. Sets 6 and 7 count as OK alone.
int defaultButton(int style)
{
    static const int buttons[6][3] = {
        {vbOK, vbOK, vbOK}, {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel}, {vbYes, vbNo, vbNo}, {vbRetry, vbCancel, vbCancel}};
    int set = style & 7;
    if (set > 5) set = 0;
    int which = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return buttons[set][which];
}

namespace {
ProgramEnder& ender()
{
    static ProgramEnder e;
    return e;
}

std::vector<std::function<void()>>& cleanEndActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}
}

void atCleanEnd(std::function<void()> action) { cleanEndActions().push_back(std::move(action)); }

ProgramEnder setProgramEnder(ProgramEnder f)
{
    ProgramEnder old = std::move(ender());
    ender() = std::move(f);
    return old;
}

namespace {
void finish(int code, bool inOrder)
{
    // A replaced ender takes over completely: the clean-end actions do not run, and control
    // returns to the caller.
    if (ender()) {
        ender()(code);
        return;
    }
    if (inOrder)
        for (const auto& action : cleanEndActions()) action();
    // _Exit skips static destructors and atexit handlers, so work that must happen at the end has
    // to be registered with atCleanEnd.
    std::_Exit(code);
}
}

// endProgram(3) skips the registered actions, while endProgramInOrder(3) runs them and still exits
// with 3.
void endProgram(int code) { finish(code, code == 0); }
void endProgramInOrder(int code) { finish(code, true); }

std::optional<QString> inputbox_answer(const QString& prompt, const QString& title, const QString& defaultText)
{
    Prompt p;
    p.kind = Prompt::InputBox;
    p.text = prompt;
    p.title = title.isEmpty() ? appTitle() : title;
    p.defaultText = defaultText;
    Answer a = ask(p);
    if (a.button == vbCancel) return std::nullopt;
    return a.text;
}

QString inputbox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return inputbox_answer(prompt, title, defaultText).value_or(QString());
}

namespace {
QString askFile(Prompt::Kind kind, const QString& title, const QString& filter, const QString& folder)
{
    Prompt p;
    p.kind = kind;
    p.title = title;
    p.filter = filter;
    p.defaultText = folder;
    Answer a = ask(p);
    return a.button == vbCancel ? QString() : a.text;
}
}

QString openFileDialog(const QString& title, const QString& filter, const QString& initialFolder)
{
    return askFile(Prompt::OpenFile, title, filter, initialFolder);
}

QString saveFileDialog(const QString& title, const QString& filter, const QString& initialFolder)
{
    return askFile(Prompt::SaveFile, title, filter, initialFolder);
}

QString browseFolder(const QString& title)
{
    Prompt p;
    p.kind = Prompt::Folder;
    p.title = title.isEmpty() ? QStringLiteral("选择目录") : title;
    Answer a = ask(p);
    return a.button == vbCancel ? QString() : a.text;
}

int showModal(QWidget* window)
{
    // A null window gives 0 without asking, so ask is not reached with a Modal prompt lacking its
    // window.
    if (!window) return 0;
    Prompt p;
    p.kind = Prompt::Modal;
    p.text = window->objectName();
    p.title = window->windowTitle();
    p.window = window;
    return ask(p).button;
}

} // namespace ui
