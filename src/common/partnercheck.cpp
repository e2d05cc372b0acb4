#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "platform/ui/prompt.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// 只能选列表项的框放不进列表里没有的文字：那样的框保持原样
void putText(QComboBox* box, const QString& text)
{
    if (box->isEditable()) box->setEditText(text);
    else if (const int i = box->findText(text); i >= 0) box->setCurrentIndex(i);
}

template <class E>
void checkPair(lists::CachedList<E>& list, QComboBox* from, QComboBox* to, QString E::*key,
               QString E::*result, const char* message)
{
    const QString text = from->currentText();
    if (text.isEmpty()) return;
    if (const int i = list.findTyped(key, text)) {    // 别的电脑刚加的也认
        putText(to, list.at(i).*result);
        return;
    }
    ui::msgbox(QString::fromUtf8(message), ui::vbOKOnly, QStringLiteral("提示"));
    from->setFocus();
}

} // namespace

void check_gysmc(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_gysxx, nameBox, codeBox, &Gys::mc, &Gys::bh, "输入的供应商有误，请查对！");
}

void check_gysbh(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_gysxx, codeBox, nameBox, &Gys::bh, &Gys::mc, "输入的供应商编号有误，请查对！");
}

void check_khmc(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_khxx, nameBox, codeBox, &Kh::mc, &Kh::bh, "输入的客户有误，请查对！");
}

void check_khbh(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_khxx, codeBox, nameBox, &Kh::bh, &Kh::mc, "输入的客户编号有误，请查对！");
}

TypedBoxes::TypedBoxes(QComboBox* codeBox, QComboBox* nameBox) : QObject(codeBox), code_(codeBox), name_(nameBox)
{
    for (QComboBox* b : {codeBox, nameBox}) {
        const lists::TypedBox kind = b == codeBox ? lists::TypedBox::Code : lists::TypedBox::Name;
        connect(b->lineEdit(), &QLineEdit::textEdited, this, [this, kind] { box_ = kind; });
        // 下拉列表的过滤器在下拉框取列表时装上；后装的先收到事件，在下拉框发出 activated 之前
        b->view()->installEventFilter(this);
        b->view()->viewport()->installEventFilter(this);
    }
}

bool TypedBoxes::eventFilter(QObject* watched, QEvent* e)
{
    const QAbstractItemView* codeView = code_->view();
    const QAbstractItemView* view = watched == codeView || watched == codeView->viewport() ? codeView : name_->view();
    bool chosen = false;
    if (e->type() == QEvent::MouseButtonRelease)     // 放开在一项上（只是打开列表时不算）
        chosen = view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid();
    else if (e->type() == QEvent::KeyPress)
        chosen = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter;
    if (chosen) box_ = view == codeView ? lists::TypedBox::Code : lists::TypedBox::Name;
    return false;
}

bool TypedBoxes::isTyped(const QComboBox* box) const
{
    return box == (box_ == lists::TypedBox::Code ? code_ : name_);
}

lists::TypedPartner TypedBoxes::partner() const
{
    return {box_, (box_ == lists::TypedBox::Code ? code_ : name_)->currentText()};
}

void TypedBoxes::show(const lists::PartnerRow& row)
{
    for (auto [box, text] : {std::pair{code_, row.code}, std::pair{name_, row.name}}) {
        const QSignalBlocker quiet(box);
        box->setEditText(text);
    }
}

void TypedBoxes::clearOther()
{
    QComboBox* other = box_ == lists::TypedBox::Code ? name_ : code_;
    const QSignalBlocker quiet(other);
    other->setEditText(QString());
}
