/*
 * Declares what the trade document windows are built from: labelled boxes, the header, the line
 * grid and the block under it. A window gets that block from build_doc_bottom first, because
 * build_doc_totals and build_doc_buttons take it as their bottom and fit_doc_grid uses it as the
 * lower limit of the grid. Header values go through DocHeadBoxes; line values go through
 * DocValueCols and a callback that supplies the remaining cells.
 */
#pragma once
// 单据窗口共用的小件：带说明文字的框、行的底色、表头的金额框与明细的数值格、表格下面的一块。
// 金额与数量是窗口里的值（Money），格与框只按格式显示它们，从不读回显示的文字。
#include "platform/dao/money.h"
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class FlexGrid;
}


// 说明文字在左、框在右（缇）
QLineEdit* doc_box(QWidget* w, const char* name, const QString& label, int left, int top, int width,
                   int labelWidth = 1100);
QComboBox* doc_combo(QWidget* w, const char* name, const QString& label, int left, int top, int width,
                     int labelWidth = 1100);
// 第 1 列到最后一列：red 时浅红（有负数量），否则白
void colour_doc_line(platform::FlexGrid* grid, int row, bool red);
// 表格随窗口变大变小：左、上不变，右边留出边距；表格下面的一块（合计、按钮，可没有）贴着
// 窗口下边，表格到它为止。窗口太矮时表格至少留几行高，下面的一块跟着往下，两者从不重叠。
void fit_doc_grid(QWidget* window, platform::FlexGrid* grid, QWidget* bottom = nullptr);

// 批发单与进货单表头的各框（两个窗口各自的控件）
struct TradeDoc;
struct DocHead;
struct DocAmounts;
// Holds bare pointers and deletes nothing, so the controls must outlive each use. Each window
// passes in its own controls, which lets the same fill and clear functions serve both.
struct DocHeadBoxes {
    QLineEdit *djbh, *serial, *drlsh, *rq, *zdr, *jqbh, *yhzh, *term, *bz, *hjje, *paid, *ql, *due;
    QComboBox *partner, *partnerName;
    QCheckBox* tj;
    QLabel *kd, *zt, *paidLabel, *dueLabel;
    // Must be set before clear_doc_head runs, since that function puts these texts back on the two
    // amount labels.
    QString paidCaption, dueCaption;               // 正常单的标题（设计时的）
    QString paidReturnCaption, dueReturnCaption;   // 退货单的
};
// 各框、标签、复选框回到空白，两个金额标签回到设计时的标题
void clear_doc_head(const DocHeadBoxes& b);
void fill_doc_head(const DocHeadBoxes& b, const DocHead& h, QString partnerName);   // 名称按值：填框时列表可能重新载入
// 四个金额框按金额格式显示这些值
void show_doc_amounts(const DocHeadBoxes& b, const DocAmounts& a);

// 表格的表头：标题与宽度；第 1 列到 leftUpTo 列靠左上，其余靠右上
struct DocCol {
    const char* title;
    int width;
};
// The pointer carries no length, so count has to match the array. With leftUpTo = 3, columns 1 to
// 3 align left, while column 0 and the columns from 4 on align right.
void init_doc_grid(platform::FlexGrid* grid, const DocCol* cols, int count, int leftUpTo);
// 单位2、单位3 的单位列与数量列（dw2 为单位2 列，dw3 = dw2 + 2）按单位显示格式的宽度
void apply_unit_widths(platform::FlexGrid* grid, int dw2, int unitWidth, int qtyWidth);

// 读一张单据（错误按约定提示）；没有这张单据时提示并给 false
bool load_trade_doc(const struct TradeDocKind& kind, long bh, TradeDoc& doc);
// 明细里放值的各列：折算后的三个数量与三个换算（数的最短文字），单价与金额（金额格式）
struct DocValueCols {
    int sl1, sl2, sl3, dj, je, hs1, hs2, hs3;
};
// 单价、金额格：值与按金额格式显示的文字
void set_doc_money(platform::FlexGrid* grid, int row, int col, dao::Money value);
// 各行按 cells 放进表格（值的各列由 values 放，cells 在那里给空），行数 = 明细行数 + 2，
// 有负数量的行浅红；停在找不到的商品时之后提示
void fill_doc_grid(platform::FlexGrid* grid, const TradeDoc& doc, const DocValueCols& values,
                   const std::function<QStringList(const struct DocLine& l, int n)>& cells);

// 表格下面的一排：备注、差价调整单、合计金额、已收（付）款、去零、应收（付）款；
// 名字各窗口不同（txtysk1 / txtyfk1 …），位置相同
struct DocTotals {
    QLineEdit *bz, *hjje, *paid, *ql, *due;
    QCheckBox* tj;
    QLabel *paidLabel, *dueLabel;
};
// 表格下面的一块：放合计一排与按钮一排（下面各函数的 bottom），随窗口贴着下边（fit_doc_grid）
QWidget* build_doc_bottom(QWidget* w);
// paid and due are control names; paidLabel and dueLabel are the texts shown with them.
DocTotals build_doc_totals(QWidget* bottom, const char* paid, const char* due, const char* paidLabel,
                           const char* dueLabel);

// 最下面的“复制商品/单据到mdb文件”“打印、导出为文件”“关闭”（关闭窗口 w 已接上）；
// 按钮一排的上边（缇，在 bottom 里）：别的按钮也放这一排
constexpr int kDocButtonTop = 960;
struct DocButtonRow {
    QPushButton *cmdcopy, *cmdprn, *cmdclose;
};
DocButtonRow build_doc_buttons(QWidget* w, QWidget* bottom);
