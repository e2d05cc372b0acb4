/*
 * Builds and runs the part of a record window that does not depend on the entry type. The derived
 * constructor calls build once with its control table, which creates the boxes in order and fills
 * boxes_. Afterwards clear, boxTexts and the derived code walk that same vector. The Tag of the
 * code box says whether an entry is loaded, and lblbbh holds the category code, which follows the
 * typed name only when the category box is left or Enter is pressed in it.
 */
#include "masterdata/partner_record.h"
#include "common/combo.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tag.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <functional>

namespace masterdata {

namespace {
// 两栏：标签、框；位置（缇）
constexpr int kLabelLeft[2] = {240, 4560};
constexpr int kBoxLeft[2] = {1560, 5880};
constexpr int kLabelWidth = 1300, kBoxWidth = 2700, kRowHeight = 390, kTop = 840, kBoxHeight = 300;

// 类别框：列表打开之前按缓存的类别重填（窗口开着时载入的类别也列出来）
class CategoryBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforeList;

    void showPopup() override
    {
        // The refill has to come before the base call, since the popup shows the items present at
        // that moment.
        if (beforeList) beforeList();
        QComboBox::showPopup();
    }
};
}

// Creates only the title and the hidden label. The boxes need the table of the derived class, so
// boxes_ stays empty and nameBox and codeBox throw until build has run.
PartnerRecordBase::PartnerRecordBase(const char* name, const QString& caption)
    : platform::ChildWindow(QString::fromUtf8(name))
{
    setWindowTitle(caption);
    lbmain = title_label(this, caption, 240, 150, 4000);
    lblbbh = new QLabel(this);
    lblbbh->setObjectName(QStringLiteral("lblbbh"));
    lblbbh->hide();
}

// The position in the table decides which box this is, and the cast is unchecked: the first two
// entries must be kinds that build makes as a QLineEdit.
QLineEdit* PartnerRecordBase::nameBox() { return static_cast<QLineEdit*>(boxes_.at(0).first); }
QLineEdit* PartnerRecordBase::codeBox() { return static_cast<QLineEdit*>(boxes_.at(1).first); }

void PartnerRecordBase::build(const std::vector<Placed>& boxes, const char* pickerButton, const char* changeButton)
{
    int row = 0, col = 0;
    std::vector<QWidget*> enterBoxes;
    for (const Placed& p : boxes) {
        // A box that asks for a new row moves down only when the left column of the current row is
        // already taken; otherwise it is at the left already and no empty row appears.
        if (p.newRow && col == 1) {
            ++row;
            col = 0;
        }
        const int top = kTop + row * kRowHeight;
        auto* label = new QLabel(QString::fromUtf8(p.label), this);
        platform::placeAt(label, kLabelLeft[col], top + 30, kLabelWidth, kBoxHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* w = nullptr;
        if (p.kind == BoxKind::Bank || p.kind == BoxKind::Category) {
            QComboBox* c = nullptr;
            if (p.kind == BoxKind::Category) {
                auto* box = platform::addControl<CategoryBox>(this, p.control, kBoxLeft[col], top, kBoxWidth, kBoxHeight);
                box->beforeList = [this] { fillCategories(); };
                c = box;
            } else {
                c = platform::addControl<QComboBox>(this, p.control, kBoxLeft[col], top, kBoxWidth, kBoxHeight);
            }
            c->setEditable(true);
            c->setCompleter(nullptr);
            if (p.kind == BoxKind::Category) {
                category_ = c;
                bind_cmb_auto(c);
                // The category box is kept out of enterBoxes because its Enter must first refresh
                // lblbbh. The filter goes on both the box and its text field, since either can
                // receive the key or the focus change.
                c->installEventFilter(this);
                c->lineEdit()->installEventFilter(this);
            } else {
                enterBoxes.push_back(c);
            }
            w = c;
        } else {
            auto* e = platform::addControl<QLineEdit>(this, p.control, kBoxLeft[col], top, kBoxWidth, kBoxHeight);
            const bool locked = p.kind == BoxKind::Code || p.kind == BoxKind::Staff || p.kind == BoxKind::Total ||
                                p.kind == BoxKind::Balance || p.kind == BoxKind::Serial;
            if (locked) {
                e->setReadOnly(true);
                e->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
            }
            // The two right-aligned amounts get no Enter handling, while the other read-only boxes
            // do, so Enter can still pass through them.
            if (p.kind == BoxKind::Total || p.kind == BoxKind::Balance) e->setAlignment(Qt::AlignRight);
            else enterBoxes.push_back(e);
            if (p.kind == BoxKind::Days) days_ = e;
            if (p.kind == BoxKind::Limit) {
                limit_ = e;
                // textEdited fires for typing but not for setText, so loading an entry or clearing
                // the window does not mark the limit as edited.
                connect(e, &QLineEdit::textEdited, this, [this] { limitEdited_ = true; });
            }
            w = e;
        }
        boxes_.push_back({w, p});
        if (++col == 2) {
            col = 0;
            ++row;
        }
    }
    for (QWidget* w : enterBoxes) enter_moves_on({w});

    // 名称框右边的选择按钮；更改按钮在最下面
    picker_ = platform::addControl<QPushButton>(this, pickerButton, kBoxLeft[0] + kBoxWidth + 30, kTop, 300, kBoxHeight);
    picker_->setText(QStringLiteral("…"));
    // A half-filled last row still counts as a row. Five boxes without newRow end at row 2, col 1,
    // so three rows are used and the button stands at 840 + 3 * 390 + 120 = 2130.
    const int bottom = kTop + (row + (col ? 1 : 0)) * kRowHeight + 120;
    change_ = platform::addControl<QPushButton>(this, changeButton, kBoxLeft[1] + kBoxWidth - 1215, bottom, 1215, 375);
    change_->setText(QStringLiteral("&G更 改"));
    for (QPushButton* b : {picker_, change_}) b->setAutoDefault(false);
    setFixedSize(platform::twipsToPixels(kBoxLeft[1] + kBoxWidth + 300), platform::twipsToPixels(bottom + 600));
    platform::placeAt(txtdqgh, kBoxLeft[1], 240, kBoxWidth, 300);
    txtdqgh->show();
}

void PartnerRecordBase::clear()
{
    for (auto& [w, p] : boxes_) {
        // The category box is left out here because setCategoryText below empties it with its
        // signals blocked.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (w != category_) static_cast<QComboBox*>(w)->setEditText(QString());
    }
    setCategoryText(QString());
    // An empty Tag means nothing is loaded: hasUnsavedChanges then answers false and a change is
    // refused, whatever the boxes contain.
    platform::setTag(codeBox(), QString());
    lblbbh->clear();
    if (days_) days_->setText(QStringLiteral("100"));
    limitEdited_ = false;
    loaded_.clear();
}

QStringList PartnerRecordBase::boxTexts() const
{
    QStringList texts;
    for (const auto& [w, p] : boxes_) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->text();
        else texts << static_cast<QComboBox*>(w)->currentText();
    }
    return texts;
}

// Compares texts rather than tracking edits, so a value typed and then put back counts as
// unchanged. Text typed while no entry is loaded does not count either.
bool PartnerRecordBase::hasUnsavedChanges() { return !platform::tagOf(codeBox()).isEmpty() && boxTexts() != loaded_; }

bool PartnerRecordBase::confirmLeaveChanges() { return platform::confirmLeaveWindow(); }

bool PartnerRecordBase::confirmPickAnother()
{
    return ui::msgbox(QStringLiteral("这一条改过的内容还没有按“更改”保存，另选一条时改过的内容不保存。\r\r"
                                     "要另选一条吗？（选“否”留着改过的内容，可以按“更改”保存）"),
                      ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbNo;
}

void PartnerRecordBase::openPicker(void (*open)(QWidget* caller))
{
    if (hasUnsavedChanges() && !platform::agreedWhileOpen(this, [this] { return confirmPickAnother(); })) return;
    open(this);
}

void PartnerRecordBase::setCategoryText(const QString& text)
{
    if (!category_) return;
    const QSignalBlocker block(category_);
    category_->setEditText(text);
}

void PartnerRecordBase::noteNoCategories()
{
    // Expects an empty list: the row that gets disabled is item 0, so with categories present the
    // first real one would become unselectable.
    category_->addItem(QStringLiteral("（没有类别）"));
    if (auto* items = qobject_cast<QStandardItemModel*>(category_->model())) items->item(0)->setEnabled(false);
}

void PartnerRecordBase::categoryLeft()
{
    const QString text = category_->currentText();
    // Until this runs, lblbbh still holds the code of the previous name. An emptied box gives an
    // empty code, which change() refuses.
    lblbbh->setText(text.isEmpty() ? QString() : categoryCodeOf(text));
}

bool PartnerRecordBase::eventFilter(QObject* watched, QEvent* e)
{
    if (category_ && (watched == category_ || watched == category_->lineEdit())) {
        if (e->type() == QEvent::KeyPress &&
            platform::vbKeyCode(static_cast<QKeyEvent*>(e)) == platform::vbKeyReturn) {
            categoryLeft();
            // The code is looked up before the focus moves. The search for the next control starts
            // from the text field, because starting from the box would land on its own text field.
            platform::focusNext(focus_chain_end(category_));
            return true;
        }
        if (e->type() == QEvent::FocusOut) {
            QWidget* now = QApplication::focusWidget();
            // Focus passing between the box and its own text field is not leaving. When no widget
            // has the focus, now is null and the code is still refreshed.
            if (now != category_ && now != category_->lineEdit()) categoryLeft();
        }
    }
    return platform::ChildWindow::eventFilter(watched, e);
}

void PartnerRecordBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    platform::ChildWindow::keyPressEvent(e);
}

} // namespace masterdata
