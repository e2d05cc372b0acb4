#pragma once
// 打印窗口共用的：打印机列表、选导出文件、按缇放的标签与按钮。
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// 装好的每台打印机的设备名，最后是 kPdfPrinter（写成 PDF 文件）；选中缺省打印机，没有时选 PDF 文件
void fill_printers(QComboBox* box);
// 导出文件：保存对话框（“电子表格 (*.xlsx)”，从程序文件夹开始），没打后缀时加 ".xlsx"；
// 文件已在时问是否覆盖。取消或不覆盖时为空，否则是完整路径。
QString choose_export_file();
// PDF 文件：同上，“PDF 文件 (*.pdf)”，后缀 ".pdf"
QString choose_pdf_file();

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QPushButton* addButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
