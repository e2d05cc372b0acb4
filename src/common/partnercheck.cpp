/*
 * Checks the customer or supplier entered in a pair of code and name boxes and keeps the two in
 * step. The plain checks look the text up in a cached list, then fill the other box or show a
 * message and return the focus. TypedBoxes also tracks which box the user changed last, and
 * settle_partner uses that to pick the direction, checking the cached list first and the database
 * second. A box can disappear while a message is open, so code that uses it afterwards tests a
 * guard first.
 */
#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lookups.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

void refuse_not_on_file(QWidget* box, const QString& kind, const QString& text)
{
    // The message runs its own event loop, in which the box may be destroyed. The guard has to be
    // created before the message and tested after it.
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

// key is the member searched for and result the member copied across, so swapping them reverses
// the direction. One template thus serves both lists both ways.
template <class E>
bool checkPair(lists::CachedList<E>& list, QComboBox* from, QComboBox* to, QString E::*key,
               QString E::*result, const QString& kind)
{
    const QString text = from->currentText();
    // Empty input passes and the other box keeps its text; settle_partner handles that case itself
    // by clearing it.
    if (text.isEmpty()) return true;
    const platform::Alive alive(from);      // 重新载入列表出错时有提示
    // Zero from findTyped means not found; any other value is passed to list.at as it stands.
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
    // Runs the leave check on a focus change inside the window and the enter check on Return.
    // While the filter survives the check it returns false, so the box still receives the event.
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
    // No pointer needs keeping: the filter is a child of the box and is deleted with it.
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

// The result is dropped, since these four calls are made for their effect: the other box filled
// in, or a message shown.
void check_gysmc(QComboBox* nameBox, QComboBox* codeBox) { checkGys(nameBox, codeBox, true); }

void check_gysbh(QComboBox* nameBox, QComboBox* codeBox) { checkGys(nameBox, codeBox, false); }

void check_khmc(QComboBox* nameBox, QComboBox* codeBox) { checkKh(nameBox, codeBox, true); }

void check_khbh(QComboBox* nameBox, QComboBox* codeBox) { checkKh(nameBox, codeBox, false); }

// The object is a child of codeBox and goes away with it. Both boxes must already be editable,
// because lineEdit() is null otherwise and typing would go unnoticed.
TypedBoxes::TypedBoxes(QComboBox* codeBox, QComboBox* nameBox) : QObject(codeBox), code_(codeBox), name_(nameBox)
{
    for (QComboBox* b : {codeBox, nameBox}) {
        const lists::TypedBox kind = b == codeBox ? lists::TypedBox::Code : lists::TypedBox::Name;
        // textEdited fires for user edits but not for text set by code, so filling a box from the
        // program does not make it the typed one.
        connect(b->lineEdit(), &QLineEdit::textEdited, this, [this, kind] { box_ = kind; });
        // 在窗口的查对之前：按了换项的键之后的 activated 是用户换的项
        connect(b, &QComboBox::activated, this, [this, b, kind] {
            // A key only marks the box in keyed_; this signal confirms that an item was really
            // taken. Mouse choices skip that step, because eventFilter sets box_ directly.
            if (keyed_ == b) box_ = kind;
            keyed_ = nullptr;
        });
        // 下拉列表的过滤器在下拉框取列表时装上；后装的先收到事件，在下拉框发出 activated 之前
        b->installEventFilter(this);
        b->view()->installEventFilter(this);
        // Mouse events go to the viewport and key events to the view, so both need the filter.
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

// Watches how an item gets chosen and returns false on every path, so no event is held back.
// Events of the boxes themselves are dealt with first; the rest come from a dropdown's view or
// viewport, which tells the box they belong to.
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
        // indexAt works in viewport coordinates, which is what a release delivered to the viewport
        // carries.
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
    // With a typed code the shown number stays unset, so confirmOnFile has nothing for its second
    // lookup.
    if (box_ == lists::TypedBox::Code) return {box_, code_->currentText()};
    return {box_, name_->currentText(), code_->currentText()};       // 键入名称：编号框显示的是认出的那一行
}

void TypedBoxes::show(const lists::PartnerRow& row)
{
    for (auto [box, text] : {std::pair{code_, row.code}, std::pair{name_, row.name}}) {
        // Silences the combo box while text is set, so its editTextChanged handlers do not treat a
        // program update as input.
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

namespace {

// 本机列表认出了键入的单位：再按表里现在的样子认（别的电脑可能刚改了名、删了行，本机列表还是旧的）。
// 认出而没有挪到别的行时另一个框显示它现在的样子，为真。键入的名称已不是编号框那一行的：两个框换成现在叫它的
// 那一行（没有时编号框那一行现在的样子），提示已在别处改动，为假；都没有了时提示资料里没有它，为假
bool confirmOnFile(TypedBoxes& boxes, PartnerKind kind)
{
    const lists::TypedPartner typed = boxes.partner();
    const bool customer = kind == PartnerKind::Customer;
    std::optional<lists::PartnerRow> row, shown;
    // A failed read returns false, so the entry stays unconfirmed and is not accepted on the
    // cached list alone.
    if (!dao::guarded(dao::Reads, [&] {
            row = customer ? confirm_kh(typed) : confirm_gys(typed);
            // When the typed name no longer resolves, the number in the code box is tried instead,
            // which still finds a partner that was renamed.
            if (!row && !typed.shown.isEmpty()) {
                const lists::TypedPartner code{lists::TypedBox::Code, typed.shown};
                shown = customer ? confirm_kh(code) : confirm_gys(code);
            }
        }))
        return false;
    const bool byName = typed.box == lists::TypedBox::Name;
    QComboBox* box = byName ? boxes.nameBox() : boxes.codeBox();
    const QString who = customer ? QStringLiteral("客户") : QStringLiteral("供应商");
    if (row && !typed.movedFrom(*row)) {
        QComboBox* other = byName ? boxes.codeBox() : boxes.nameBox();
        const QString now = byName ? row->code : row->name;
        // Writes only on a difference other than case, so a box that is already right gets no
        // needless text change.
        if (other->currentText().compare(now, Qt::CaseInsensitive) != 0) putText(other, now);
        return true;
    }
    if (!row && !shown) {
        refuse_not_on_file(box, who, typed.text);
        return false;
    }
    // At least one of the two has a value here, since the case with neither returned above; a
    // match on the typed text wins.
    const lists::PartnerRow now = row ? *row : *shown;
    // The boxes change before the message opens, so the user can compare it with the current
    // values.
    boxes.show(now);
    const platform::Alive alive(box);
    ui::msgbox(QStringLiteral("输入的%1“%2”已在别处改动，框里已换成现在的%1“%3”（编号 %4），请重新核对。")
                   .arg(who, typed.text, now.name, now.code),
               ui::vbOKOnly, QStringLiteral("提示"));
    if (alive) box->setFocus();
    return false;
}

} // namespace

// Returns true when the typed box is empty or its partner is confirmed in both the cached list and
// the database. On false the caller should stop: the entry was not found, was changed elsewhere or
// could not be read.
bool settle_partner(TypedBoxes& boxes, PartnerKind kind)
{
    const bool byName = boxes.isTyped(boxes.nameBox());
    if ((byName ? boxes.nameBox() : boxes.codeBox())->currentText().isEmpty()) {
        boxes.clearOther();
        return true;
    }
    // Has to run before confirmOnFile, because for a typed name it fills the code box, and
    // partner() then reads that number as the row recognised.
    const bool known = kind == PartnerKind::Customer ? checkKh(boxes.nameBox(), boxes.codeBox(), byName)
                                                     : checkGys(boxes.nameBox(), boxes.codeBox(), byName);
    // The && skips the database step after a failed check, so no second message follows and the
    // boxes are not touched again if they were destroyed during the first.
    return known && confirmOnFile(boxes, kind);
}
