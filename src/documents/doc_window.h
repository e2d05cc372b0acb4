#pragma once
// 单据窗口共用的小件：带说明文字的框、行的底色、框里金额的数值。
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
// 显示的金额文字的数值（开头的数，千位分隔不算）
dao::Money money_of(const QString& text);
// 表格随窗口变大变小：左、上不变，右边与下边留出边距
void fit_doc_grid(QWidget* window, platform::FlexGrid* grid);

// 批发单与进货单表头的各框（两个窗口各自的控件）
struct TradeDoc;
struct DocHead;
struct DocHeadBoxes {
    QLineEdit *djbh, *serial, *drlsh, *rq, *zdr, *jqbh, *yhzh, *term, *bz, *hjje, *paid, *ql, *due;
    QComboBox *partner, *partnerName;
    QCheckBox* tj;
    QLabel *kd, *zt, *paidLabel, *dueLabel;
    QString paidCaption, dueCaption;               // 正常单的标题（设计时的）
    QString paidReturnCaption, dueReturnCaption;   // 退货单的
};
// 各框、标签、复选框回到空白，两个金额标签回到设计时的标题
void clear_doc_head(const DocHeadBoxes& b);
void fill_doc_head(const DocHeadBoxes& b, const DocHead& h, const QString& partnerName);

// 表格的表头：标题与宽度；第 1 列到 leftUpTo 列靠左上，其余靠右上
struct DocCol {
    const char* title;
    int width;
};
void init_doc_grid(platform::FlexGrid* grid, const DocCol* cols, int count, int leftUpTo);
// 单位2、单位3 的单位列与数量列（dw2 为单位2 列，dw3 = dw2 + 2）按单位显示格式的宽度
void apply_unit_widths(platform::FlexGrid* grid, int dw2, int unitWidth, int qtyWidth);

// 读一张单据（错误按约定提示）；没有这张单据时提示并给 false
bool load_trade_doc(const struct TradeDocKind& kind, long bh, TradeDoc& doc);
// 各行按 cells 放进表格，行数 = 明细行数 + 2，有负数量的行浅红；停在找不到的商品时之后提示
void fill_doc_grid(platform::FlexGrid* grid, const TradeDoc& doc,
                   const std::function<QStringList(const struct DocLine& l, int n)>& cells);

// 表格下面的一排：备注、差价调整单、合计金额、已收（付）款、去零、应收（付）款；
// 名字各窗口不同（txtysk1 / txtyfk1 …），位置相同
struct DocTotals {
    QLineEdit *bz, *hjje, *paid, *ql, *due;
    QCheckBox* tj;
    QLabel *paidLabel, *dueLabel;
};
DocTotals build_doc_totals(QWidget* w, const char* paid, const char* due, const char* paidLabel, const char* dueLabel);

// 最下面的“复制商品/单据到mdb文件”“打印、导出为文件”“关闭”（关闭已接上）
struct DocButtonRow {
    QPushButton *cmdcopy, *cmdprn, *cmdclose;
};
DocButtonRow build_doc_buttons(QWidget* w);
