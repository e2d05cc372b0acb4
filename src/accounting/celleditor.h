#pragma once
// 可编辑表格的浮动编辑框与窗口里表格的大小。
//   bind_cell_editor：编辑框上回车、上、下交给 commit（键码），双击当回车，失去焦点（仍显示时）当键码 0；
//   fit_grid：窗口改变大小时表格宽为窗口宽减两倍左边距减 150 缇，高为窗口高减表格顶边减 500 缇的绝对值。
//   grid_header：报表表格只留表头一行（固定行，没有固定列）：每列的文字、宽（缇；负数为表格的缺省）与对齐。
//   open_cell_editor：格上按键（单击为键码 0）时把编辑框放在当前格上并显示：回车与单击带格里的文字（全选），
//     别的键带按键打的字（表格的 typedText，输入法的字也是；Delete、功能键为空），不在按键里时带
//     conv_key_char 给的字符；表头、方向键与 Shift、Ctrl、Alt 不管，为假。
//   grid_next_cell：编辑框提交后的格：回车、下到下一列（过了最后一列到下一行的第 0 列，最后一行留在本行），
//     上到上一列（第 0 列之前到上一行的最后一列，第 1 行留在本行），键码 0 留在原格。
//   add_doc_buttons：单据窗口顶上的“确认”“打印、导出为文件”“关闭”三个按钮（Esc 按“关闭”）、大标题 lbmain 与工号标签 txtdqgh；
//   add_caption、add_box：单据窗口表头的说明文字与文字框（缇）；
//   add_edit_grid：单据窗口的表格 msf 与浮动编辑框 tt：格上按键与单击（键码 0）交给 open，编辑框的提交与
//     滚动表格（编辑框显示着时，键码 0）交给 commit。
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace platform {
class ChildWindow;
class FlexGrid;
}

void bind_cell_editor(QLineEdit* editor, std::function<void(int keyCode)> commit);
void fit_grid(const QWidget* window, QWidget* grid);
void grid_header(platform::FlexGrid* grid, const QStringList& texts, const QList<int>& widths, const QList<int>& alignments);
bool open_cell_editor(platform::FlexGrid* grid, QLineEdit* editor, int keyCode);
QPoint grid_next_cell(int row, int col, int keyCode, int lastRow, int lastCol);

struct DocButtons {
    QPushButton *cmdok, *cmdprn, *cmdcancel;
    QLabel* lbmain;
};
DocButtons add_doc_buttons(platform::ChildWindow* window, const QString& title, const QString& cancelText);
QLabel* add_caption(QWidget* window, const QString& text, int left, int top);
QLineEdit* add_box(QWidget* window, const char* name, int left, int top, int width);

struct EditGrid {
    platform::FlexGrid* msf;
    QLineEdit* tt;
};
EditGrid add_edit_grid(QWidget* window, int left, int top, int width, int height, std::function<void(int)> open,
                       std::function<void(int)> commit);
