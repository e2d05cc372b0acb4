/*
 * Declares helpers that create or restyle widgets for a window passed in by the caller, and two
 * that reset and sort a grid. They keep no state between calls.
 */
#pragma once
// 商品档案、业务员与价格表窗口共用的控件做法：标题与工号标签、说明文字、底色、
// 表格的表头（各列靠左上）和单击表头的排序。
#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace masterdata {

// header is a bare pointer to UTF-8 text that must outlive the list, as a literal does.
struct GridColumn {
    const char* header;
    int width;                      // 缇
};

// 窗口标题 lbmain（楷体，大字）
QLabel* title_label(QWidget* window, const QString& text, int left, int top, int width);
// 工号标签 txtdqgh 的字体、颜色与位置；staff_label 新建它
void style_staff_label(QLabel* txtdqgh, int left, int top);
// The new label is a child of window, which deletes it.
QLabel* staff_label(QWidget* window, int left, int top);
// 控件前的说明文字
QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width, int height = 240);
// 窗口或框架的底色（&HBBGGRR）
void set_back_color(QWidget* w, quint32 bgr);
// 顶层窗口：窗口名、标题、固定的大小（缇）、只有关闭按钮、屏幕居中、底色
void setup_top_window(QWidget* w, const char* name, const QString& title, int width, int height, quint32 bgr);

// 清空表格，只留表头行：列、固定列、各列靠左上、表头文字与宽度
void init_grid(platform::FlexGrid* grid, const QList<GridColumn>& columns, int fixedCols = 0);

// 单击了表头（鼠标行为 0）时排序：单击的列为第一键，右边各列依次为后面的键；
// numericCol 那一列按数、其他列按文字（不分大小写），都是升序。排了时为真
bool sort_on_header_click(platform::FlexGrid* grid, int numericCol);

} // namespace masterdata
