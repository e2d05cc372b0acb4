/*
 * Declares builders for the stock report filters; the caller places them and keeps the returned
 * pointers to read the choices on refresh.
 */
#pragma once
// 库存报表的筛选框：带标签的文字框、数量显示的两个选项（多单位 / 最小单位，开窗时最小单位）、仓库框。
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace stock {

// 标签在框的左边（宽 labelWidth）
QLineEdit* add_text_box(QWidget* w, const char* name, const QString& label, int left, int top, int width = 1770,
                        int labelWidth = 1000);

// Holds plain pointers and does not delete the buttons, so it can be copied freely but must not be
// used after they are gone.
struct UnitChoice {
    QRadioButton* optdw0 = nullptr;     // 数量显示（多单位）
    QRadioButton* optdw1 = nullptr;     // 数量显示（最小单位）
    bool multi() const;
};
UnitChoice add_unit_choice(QWidget* w, int left, int top);

// Choose allows only listed entries; the other two also accept typed text, and EditableSorted
// sorts the warehouse names.
enum class WarehouseList { Choose, Editable, EditableSorted };
// 仓库框 cmbck：前面 before，再缓存的仓库名（列表的次序），后面 after
QComboBox* add_warehouse_box(QWidget* w, int left, int top, WarehouseList kind, const QStringList& before = {},
                             const QStringList& after = {});

} // namespace stock
