#pragma once
// 打印窗口共用的：打印机列表、选导出文件、按缇放的标签与按钮。
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// 装好的每台打印机的设备名，选中缺省打印机（没有时不选）
void fill_printers(QComboBox* box);
// 导出文件：保存对话框（“输出到文件：Excel |*.xls”，从程序文件夹开始）；文件已在时问是否覆盖。
// 取消或不覆盖时为空，否则是完整路径。
QString choose_export_file();

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QPushButton* addButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
