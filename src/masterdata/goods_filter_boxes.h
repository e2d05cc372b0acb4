/*
 * Declares a small bundle of pointers to the filter widgets, with methods to read and to clear
 * them.
 */
#pragma once
// 价格表与业务员窗口的商品筛选框，两行：商品名称、条形码、商品编号（旁边是商品选择按钮），
// 类别（可输入、按名称排序、输入提示；旁边是类别选择按钮）。两个选择窗口按窗口给的情境写回。
#include "masterdata/goods_filter.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace masterdata {

// Copies refer to the same widgets, which belong to their Qt parent. The pointers are null until
// build_goods_filter_boxes fills them.
struct GoodsFilterBoxes {
    QLineEdit* txtspmc{};
    QLineEdit* txttxm{};
    QLineEdit* txtspbh{};
    QPushButton* cmdgetspbh{};
    QComboBox* cmblb{};
    QPushButton* cmdgetsplb{};

    GoodsFilter filter() const;
    // 三个框清空；类别下拉框换成缓存里的商品类别名称（按名称排序），文字为空
    void reset();
};

// 在 parent 上摆两行（左上角 left、top，缇）；caller 是选择窗口写回的窗口
GoodsFilterBoxes build_goods_filter_boxes(QWidget* parent, int left, int top, QWidget* caller, const QString& context);

} // namespace masterdata
