#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QLineEdit>
#include <QSignalBlocker>

void refuse_not_on_file(QWidget* box, const QString& kind, const QString& text)
{
    const platform::Alive alive(box);
    ui::msgbox(lists::notOnFileText(kind, text), ui::vbOKOnly, QStringLiteral("提示"));
    if (alive) box->setFocus();
}

namespace {

// 只能选列表项的框放不进列表里没有的文字：那样的框保持原样
void putText(QComboBox* box, const QString& text)
{
    if (box->isEditable()) box->setEditText(text);
    else if (const int i = box->findText(text); i >= 0) box->setCurrentIndex(i);
}

template <class E>
bool checkPair(lists::CachedList<E>& list, QComboBox* from, QComboBox* to, QString E::*key,
               QString E::*result, const QString& kind)
{
    const QString text = from->currentText();
    if (text.isEmpty()) return true;
    const platform::Alive alive(from);      // 重新载入列表出错时有提示
    if (const int i = list.findTyped(key, text)) {    // 别的电脑刚加的也认
        if (!alive) return false;
        putText(to, list.at(i).*result);
        return true;
    }
    refuse_not_on_file(from, kind, text);
    return false;
}

class LeavingFilter : public QObject {
public:
    LeavingFilter(QComboBox* box, std::function<void()> leave, std::function<void()> enter)
        : QObject(box), box_(box), leave_(std::move(leave)), enter_(std::move(enter))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && platform::leavesWithinWindow(box_, static_cast<QFocusEvent*>(e))) return run(leave_);
        if (e->type() == QEvent::KeyPress && platform::vbKeyCode(static_cast<QKeyEvent*>(e)) == platform::vbKeyReturn)
            return run(enter_);
        return false;
    }

private:
    // 查对可能提示：提示开着时框连同这个过滤器没了的话，查对用的是自己的一份，事件也不再往下送
    bool run(const std::function<void()>& check)
    {
        const QPointer<QObject> self = this;
        const std::function<void()> copy = check;
        copy();
        return !self;
    }

    QComboBox* box_;
    std::function<void()> leave_, enter_;
};

} // namespace

void on_leaving_box(QComboBox* box, std::function<void()> leave, std::function<void()> enter)
{
    new LeavingFilter(box, std::move(leave), std::move(enter));
}

namespace {

// byName：按名称框找、填编号框；否则反过来
bool checkGys(QComboBox* nameBox, QComboBox* codeBox, bool byName)
{
    return byName ? checkPair(g_gysxx, nameBox, codeBox, &Gys::mc, &Gys::bh, QStringLiteral("供应商"))
                  : checkPair(g_gysxx, codeBox, nameBox, &Gys::bh, &Gys::mc, QStringLiteral("供应商"));
}

bool checkKh(QComboBox* nameBox, QComboBox* codeBox, bool byName)
{
    return byName ? checkPair(g_khxx, nameBox, codeBox, &Kh::mc, &Kh::bh, QStringLiteral("客户"))
                  : checkPair(g_khxx, codeBox, nameBox, &Kh::bh, &Kh::mc, QStringLiteral("客户"));
}

} // namespace

void check_gysmc(QComboBox* nameBox, QComboBox* codeBox) { checkGys(nameBox, codeBox, true); }

void check_gysbh(QComboBox* nameBox, QComboBox* codeBox) { checkGys(nameBox, codeBox, false); }

void check_khmc(QComboBox* nameBox, QComboBox* codeBox) { checkKh(nameBox, codeBox, true); }

void check_khbh(QComboBox* nameBox, QComboBox* codeBox) { checkKh(nameBox, codeBox, false); }

TypedBoxes::TypedBoxes(QComboBox* codeBox, QComboBox* nameBox) : QObject(codeBox), code_(codeBox), name_(nameBox)
{
    for (QComboBox* b : {codeBox, nameBox}) {
        const lists::TypedBox kind = b == codeBox ? lists::TypedBox::Code : lists::TypedBox::Name;
        connect(b->lineEdit(), &QLineEdit::textEdited, this, [this, kind] { box_ = kind; });
        // 在窗口的查对之前：按了换项的键之后的 activated 是用户换的项
        connect(b, &QComboBox::activated, this, [this, b, kind] {
            if (keyed_ == b) box_ = kind;
            keyed_ = nullptr;
        });
        // 下拉列表的过滤器在下拉框取列表时装上；后装的先收到事件，在下拉框发出 activated 之前
        b->installEventFilter(this);
        b->view()->installEventFilter(this);
        b->view()->viewport()->installEventFilter(this);
    }
}

namespace {

// 关着的下拉框里换项的键（文字框不要的方向键传到下拉框）
bool movesItem(const QKeyEvent* k)
{
    if (k->modifiers() & Qt::AltModifier) return false;      // Alt+↓ 打开列表
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

// 下拉列表里选定亮着的那一项的键
bool choosesItem(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

bool TypedBoxes::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    if (type == QEvent::KeyRelease) keyed_ = nullptr;    // 按下时没换项：不留到以后
    if (watched == code_ || watched == name_) {
        if (type == QEvent::KeyPress && movesItem(static_cast<QKeyEvent*>(e))) keyed_ = static_cast<QComboBox*>(watched);
        return false;
    }
    QComboBox* box = watched == code_->view() || watched == code_->view()->viewport() ? code_ : name_;
    const QAbstractItemView* view = box->view();
    if (type == QEvent::MouseButtonRelease) {       // 放开在一项上（只是打开列表时不算）
        if (view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
            box_ = box == code_ ? lists::TypedBox::Code : lists::TypedBox::Name;
    } else if (key && choosesItem(static_cast<QKeyEvent*>(e)) && view->currentIndex().isValid()) {
        keyed_ = box;       // Qt 在快捷键检查（ShortcutOverride）或按键时选定
    }
    return false;
}

bool TypedBoxes::isTyped(const QComboBox* box) const
{
    return box == (box_ == lists::TypedBox::Code ? code_ : name_);
}

lists::TypedPartner TypedBoxes::partner() const
{
    if (box_ == lists::TypedBox::Code) return {box_, code_->currentText()};
    return {box_, name_->currentText(), code_->currentText()};       // 键入名称：编号框显示的是认出的那一行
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

bool settle_partner(TypedBoxes& boxes, PartnerKind kind)
{
    const bool byName = boxes.isTyped(boxes.nameBox());
    if ((byName ? boxes.nameBox() : boxes.codeBox())->currentText().isEmpty()) {
        boxes.clearOther();
        return true;
    }
    return kind == PartnerKind::Customer ? checkKh(boxes.nameBox(), boxes.codeBox(), byName)
                                         : checkGys(boxes.nameBox(), boxes.codeBox(), byName);
}
