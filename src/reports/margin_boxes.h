#pragma once
// 毛利与采购报表的商品框：商品编号框 txtspbh（双击同选择按钮）与商品选择按钮 cmdgetspbh、商品名称框 txtsp、
// 仓库框 cmbck（缓存的仓库名，排序，可打字）、商品类别框 cmblb（缓存的类别名，输入提示）与类别选择按钮。
#include <QString>

class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace margin {

struct GoodsBoxes {
    QLineEdit* txtspbh;
    QToolButton* cmdgetspbh;
    QLineEdit* txtsp;
};

// 编号框在 codeLeft，名称框在 nameLeft；context 是商品选择窗口的情境
GoodsBoxes add_goods_boxes(QWidget* w, int top, int codeLeft, int nameLeft, const QString& context);
QComboBox* add_warehouse_box(QWidget* w, int left, int top);
// 商品类别框 cmblb 与选择按钮 cmdgetsplb
QComboBox* add_goods_category(QWidget* w, int left, int top, const QString& context);

} // namespace margin
