#pragma once
// 选择窗口的情境：调用窗口在显示选择窗口之前存进去的一段文字（记录选择窗口在 cmdclose.Tag，
// 类别选择窗口在 lbfrom 的标题），决定选中的编号与名称写进哪个窗口的哪些控件。
// 每个选择窗口一张情境表，一个情境一行；写回按控件名（objectName）在目标窗口里找控件。
// 增加一个情境就是在表里加一行。
//
// 调用窗口的过程（如 get_khxx）按名字调用：目标窗口把它声明为 Q_INVOKABLE，
// 参数见 PickCall。
#include <QList>
#include <QString>

class QWidget;

namespace dialogs {

enum class PickCall {
    None,
    CodeAndKind,     // 过程(编号, "编号")，如 get_khxx
    EnterKey,        // 过程(13, 0)，即按键处理收到回车，如 txtbh_KeyDown
};

struct PickTarget {
    QString context{};
    QString window{};          // 空：GET_FRM 交来的调用窗口；否则按名找的单实例窗口（如 frmfind）
    QString nameBox{};         // 得到名称的控件；空：不写名称
    QString codeBox{};         // 得到编号的控件；空：不写编号
    QString presearch{};       // 打开时预查用的框（它的文字放进 txtval 再查询）；空：不预查
    bool presearchByName = false;   // 预查的框是名称框：按名称字段查，否则按编号字段
    QString tagBox{};          // 另把这个控件的 Tag 设为 tagText（记帐凭证：lbfrom.Tag = 单位类型）
    QString tagText{};
    QString focus{};           // 关掉选择窗口后得到焦点的控件；空：焦点不动
    QString call{};            // 最后调用的目标窗口过程；空：不调用
    PickCall callArgs = PickCall::None;
};

using PickTable = QList<PickTarget>;

// 情境表里的一行；没有时为空
const PickTarget* find_context(const PickTable& table, const QString& context);

// 这一行的目标窗口：调用窗口或按名找的单实例窗口；没有时为空
QWidget* target_window(const PickTarget& t, QWidget* caller);

// 预查的文字：目标窗口里预查框的文字；没有预查时为空
QString presearch_text(const PickTarget& t, QWidget* caller);

// 写回名称、编号与 Tag（先名称后编号，像键入一样发出改变信号）；找不到目标窗口时不写，返回 false
bool write_back(const PickTarget& t, QWidget* caller, const QString& code, const QString& name);
// 写回之后（选择窗口已关掉）：焦点与过程调用
void after_write(const PickTarget& t, QWidget* caller, const QString& code);

// 控件的文字：文字框、下拉框的文字，标签与按钮的标题
QString control_text(const QWidget* control);
void set_control_text(QWidget* control, const QString& text);

} // namespace dialogs
