/*
 * Defines the data exchanged when the program waits for a person, and the functions that ask.
 * Callers normally use msgbox, inputbox, the file functions or showModal, which build a Prompt and
 * read back the Answer. The setters replace one process-wide function each and return the previous
 * one where a test needs to restore it.
 */
#pragma once
// 等人回答的地方都经过这一个接缝：程序里显示真的 Qt 对话框，测试里由脚本按顺序回答并记录。
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// 消息框的按钮、图标与缺省按钮（数值是各窗口用的常量值）
enum MsgBoxStyle {
    // One value of each group is added together: 4 + 32 + 256 = 292 shows Yes and No with the
    // question icon and makes No the default. Icons are values of a shared field, not separate
    // bits, since 48 is 16 + 32.
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct Prompt {
    enum Kind { MsgBox, InputBox, OpenFile, SaveFile, Folder, Modal };
    Kind kind = MsgBox;
    QString text;          // 消息、提示或窗口名
    QString title;
    int style = vbOKOnly;  // 消息框：按钮|图标|缺省按钮
    QString defaultText;   // 输入框缺省值、文件对话框的初始文件夹
    QString filter;        // 文件对话框的过滤串，写法 "说明|模式|说明|模式"
    // Not owned by the prompt, and it has to be set for Modal because the Qt side uses it
    // directly.
    QWidget* window = nullptr;   // Modal：要模态显示的窗口
};

struct Answer {
    // For Modal the number is not a MsgBoxResult: a rejected QDialog gives 0, not vbCancel.
    int button = vbOK;     // 消息框的结果；Modal 为 QDialog 结果
    QString text;          // 输入框的文字、选中的文件或文件夹；取消为空
};

using Responder = std::function<Answer(const Prompt&)>;

// 消息框最常用的标题
inline const QString kPromptTitle = QStringLiteral("提示");

// 换掉回答者（测试用）；给空函数恢复真的对话框。返回原来的回答者。
Responder setResponder(Responder r);
Answer ask(const Prompt& p);

// 引擎的事务开着吗：数据库引擎装上（ui 不依赖引擎）。事务扣着它碰过的文件的锁（写过的是写锁），提示在事务里
// 等人回答时，别的电脑的保存都等着、最后失败，所以提示一律在事务结束之后
void setTransactionProbe(std::function<bool()> open);
// 事务开着时仍来了提示（不该有）：ask 先把它交给 f，再照常显示。缺省写一条警告；测试让测试失败。返回原来的
using PromptInTransaction = std::function<void(const Prompt&)>;
// An empty function turns the report off, since ask tests it before calling.
PromptInTransaction setPromptInTransaction(PromptInTransaction f);

// 程序的标题（不给标题的消息框用它）
QString appTitle();
void setAppTitle(const QString& t);

// 消息框：返回 vbOK/vbYes/...
int msgbox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// 消息框缺省按钮的结果（脚本未准备答案时也用它）
int defaultButton(int style);

// 输入框：返回输入的文字；取消与清空后确定一样，都给空文字。不给标题时用程序标题
QString inputbox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// 打开、保存文件对话框：返回选中的文件（"/" 分隔），取消给空。filter 如 "PDF 文件|*.pdf"
QString openFileDialog(const QString& title, const QString& filter, const QString& initialFolder = QString());
// The Qt dialog does not ask about overwriting an existing file, so the caller must do so before
// writing.
QString saveFileDialog(const QString& title, const QString& filter, const QString& initialFolder = QString());

// 选文件夹：返回文件夹，取消给空；标题为空时显示 "选择目录"
QString browseFolder(const QString& title = QString());

// 模态显示一个窗口，等它关掉或藏起来；返回 QDialog 的结果（别的窗口为 0）
int showModal(QWidget* window);

// 立即结束程序：不跑任何窗口的关闭代码，不保存。测试换上自己的函数记录下来（它返回后调用方照常返回）。
using ProgramEnder = std::function<void(int code)>;
ProgramEnder setProgramEnder(ProgramEnder f);     // 给空函数恢复真的结束
void endProgram(int code = 0);
// 按次序结束：主事件循环已返回（如收到结束信号后），没有做了一半的事；与正常结束一样先做 atCleanEnd 的事
void endProgramInOrder(int code);
// 正常结束（endProgram(0) 或 endProgramInOrder 真的结束程序时）之前要做的事，按登记的次序；出错结束时不做
void atCleanEnd(std::function<void()> action);

} // namespace ui
