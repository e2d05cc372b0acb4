#pragma once
// 程序与测试共用的启动设定：中文区域、全程序的字体、程序文件夹。
class QApplication;

namespace platform {

// 中文（中国）区域与 Qt 自己的中文翻译（有 qtbase_zh_CN.qm 时：文件对话框、标准按钮说中文）；
// 程序的图标；有文泉驿正黑时全程序用它（9 磅）；
// 焦点所在的按钮按 Enter 即按下；
// 环境变量 KORVI_PROGRAM_FOLDER 给出时程序文件夹用它（测试与脚本在临时文件夹里运行程序）
void setupApplication(QApplication& app);

// 系统区域的日期与数也用中文（中国）：标准对话框（如文件对话框的修改日期）按系统区域显示，
// Qt 在应用对象建立时从 LC_ALL、LC_TIME、LC_NUMERIC、LANG 读它，所以要在建立应用对象之前调用。
// LC_ALL 给出时它移到 LANG（其余的类别照用户的设定），日期与数两类取 zh_CN.UTF-8。
void useChineseSystemLocale();

inline constexpr const char* kProgramFolderVariable = "KORVI_PROGRAM_FOLDER";

} // namespace platform
