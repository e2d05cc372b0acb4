#include "reports/margin_boxes.h"
#include "common/combo.h"
#include "data/lists_ck.h"
#include "data/lists_lb.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmsplb.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace margin {

using platform::addControl;

namespace {

void label(QWidget* w, const QString& text, int right, int top)
{
    const int left = std::max(0, right - 1000);
    auto* l = addControl<QLabel>(w, "", left, top + 45, right - left, 270);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QComboBox* sorted_combo(QWidget* w, const char* name, int left, int top, int width, QStringList items)
{
    auto* c = addControl<QComboBox>(w, name, left, top, width, 300);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    items.sort(Qt::CaseInsensitive);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

// 双击编号框按选择按钮
class DoubleClick : public QObject {
public:
    DoubleClick(QLineEdit* box, QToolButton* button) : QObject(box), button_(button) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) button_->click();
        return false;
    }

private:
    QToolButton* button_;
};

} // namespace

GoodsBoxes add_goods_boxes(QWidget* w, int top, int codeLeft, int nameLeft, const QString& context)
{
    GoodsBoxes b;
    label(w, QStringLiteral("商品编号："), codeLeft, top);
    b.txtspbh = addControl<QLineEdit>(w, "txtspbh", codeLeft, top, 2130, 270);
    b.cmdgetspbh = addControl<QToolButton>(w, "cmdgetspbh", codeLeft + 2160, top, 330, 285);
    b.cmdgetspbh->setText(QStringLiteral("…"));
    QObject::connect(b.cmdgetspbh, &QToolButton::clicked, w, [w, context] { frmgetsp::pick(w, context); });
    new DoubleClick(b.txtspbh, b.cmdgetspbh);
    label(w, QStringLiteral("商品名称："), nameLeft, top);
    b.txtsp = addControl<QLineEdit>(w, "txtsp", nameLeft, top, 2220, 270);
    return b;
}

QComboBox* add_warehouse_box(QWidget* w, int left, int top)
{
    label(w, QStringLiteral("仓  库："), left, top);
    QStringList names;
    for (int i = 1; i <= g_ckxx.count(); ++i) names << g_ck_mc(i);
    return sorted_combo(w, "cmbck", left, top, 1815, names);
}

QComboBox* add_goods_category(QWidget* w, int left, int top, const QString& context)
{
    label(w, QStringLiteral("商品类别："), left, top);
    QStringList names;
    for (int i = 1; i <= g_splb.count(); ++i) names << g_splb_mc(i);
    auto* c = sorted_combo(w, "cmblb", left, top, 1680, names);
    bind_cmb_auto(c);
    auto* b = addControl<QToolButton>(w, "cmdgetsplb", left + 1710, top, 330, 285);
    b->setText(QStringLiteral("…"));
    QObject::connect(b, &QToolButton::clicked, w, [w, context] { frmsplb::pick(w, context); });
    return c;
}

} // namespace margin
