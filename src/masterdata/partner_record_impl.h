/*
 * Moves an entry from the cached list into the boxes and back to the table. get finds an entry and
 * showEntry fills the boxes, sets the Tag and remembers the texts. change checks the boxes against
 * the list, reads the numbers, asks for confirmation, and only then has collect build the new
 * entry for save_row. The Tag, not the visible code, identifies the entry being changed.
 */
#pragma once
// PartnerRecord<E> 的实现（partner_record.h 末尾包含）
#include "data/settings_htxtsz.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/partner_numbers.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/window/tag.h"

namespace masterdata {

// The base is initialised before d_, so it has read name and caption by the time d is moved from.
// Everything after that must use d_, not d.
template <class E>
PartnerRecord<E>::PartnerRecord(RecordDesign<E> d) : PartnerRecordBase(d.name, d.caption), d_(std::move(d))
{
    std::vector<Placed> placed;
    for (const auto& b : d_.boxes) placed.push_back({b.control, b.label, b.kind, b.newRow});
    build(placed, d_.pickerButton, d_.changeButton);
    QObject::connect(picker_, &QPushButton::clicked, this, [this] { openPicker(d_.openPicker); });
    QObject::connect(change_, &QPushButton::clicked, this, [this] { change(); });
    // 载入：清空，开户行框放进五个银行，类别框放进类别名称
    clear();
    for (auto& [w, p] : boxes_)
        if (p.kind == BoxKind::Bank) fill_bank_box(static_cast<QComboBox*>(w));
    fillCategories();
}

template <class E>
void PartnerRecord<E>::fillCategories()
{
    const QSignalBlocker block(category_);
    // Kept aside because clear() also wipes the text field.
    const QString text = category_->currentText();
    category_->clear();
    for (const Lb& c : *d_.categories) category_->addItem(c.mc);
    if (category_->count() == 0) noteNoCategories();
    // Selecting an item, or -1 for no match, rewrites the text field, so the user's text is put
    // back afterwards. The match ignores case: typing "abc" marks an item "ABC" in the list but
    // leaves "abc" in the box.
    category_->setCurrentIndex(category_->findText(text, Qt::MatchFixedString));
    category_->setEditText(text);
}

template <class E>
void PartnerRecord<E>::get(const QString& key, const QString& s)
{
    QString E::*field = s == QStringLiteral("名称") ? d_.rows->name : d_.rows->key;
    const int i = d_.list->find(field, key);
    // Cleared even when nothing is found. The old texts then stay visible, but they count as not
    // loaded, so change() refuses them and leaving asks no question.
    platform::setTag(codeBox(), QString());
    if (i) showEntry(i);
}

template <class E>
void PartnerRecord<E>::showEntry(int i)
{
    const E& e = d_.list->at(i);
    auto money = [](dao::Money m) { return platform::formatNumber(m, g_dj_xsd); };
    for (size_t k = 0; k < d_.boxes.size(); ++k) {
        const RecordBox<E>& b = d_.boxes[k];
        QWidget* w = boxes_[k].first;
        QString text;
        // Tested first because Balance is worked out and not read from a member: with total 1000,
        // paid 600 and rounding 0.50 the box shows 399.50.
        if (b.kind == BoxKind::Balance)
            text = money((e.*d_.total).value() - (e.*d_.paid).value() - (e.*d_.rounding).value());
        else if (auto m = std::get_if<lists::RunningTotal E::*>(&b.member)) text = money((e.**m).value());
        else if (auto m = std::get_if<QString E::*>(&b.member)) text = e.**m;
        else if (auto m = std::get_if<int E::*>(&b.member)) text = QString::number(e.**m);
        else if (auto m = std::get_if<dao::Money E::*>(&b.member)) text = money(e.**m);
        if (b.kind == BoxKind::Category) {
            // Here text is the category code. The box gets its name, and lblbbh takes the stored
            // code directly rather than looking it up from the name again.
            setCategoryText(d_.categoryName(text));
            lblbbh->setText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(text);
        } else {
            static_cast<QComboBox*>(w)->setEditText(text);
        }
    }
    platform::setTag(codeBox(), e.*d_.rows->key);
    limitEdited_ = false;
    // Taken from the boxes after they are all filled, not from the entry, so that number
    // formatting cannot look like an edit.
    loaded_ = boxTexts();
}

template <class E>
void PartnerRecord<E>::refuse(const QString& text, bool plain, bool focusName)
{
    if (plain) ui::msgbox(text, ui::vbOKOnly);
    else info(text);
    if (focusName) nameBox()->setFocus();
}

template <class E>
bool PartnerRecord<E>::readNumbers(std::optional<int>& days, std::optional<dao::Money>& limit)
{
    for (auto& [w, p] : boxes_) {
        // Days is read on every save, the limit only after typing. An untouched limit may be shown
        // rounded, and reading it back would overwrite the stored amount with the rounded one.
        if (p.kind != BoxKind::Days && (p.kind != BoxKind::Limit || !limitEdited_)) continue;
        const QString text = static_cast<QLineEdit*>(w)->text();
        // The bool tests whether a value is present, not whether it is nonzero, so 0 days or a
        // limit of 0 is accepted.
        const bool ok = p.kind == BoxKind::Days ? bool(days = box_days(text)) : bool(limit = box_money(text));
        if (!ok) {
            refuse(QString::fromUtf8(p.label).remove(QStringLiteral("：")) + QStringLiteral("超出范围！\r更改失败！"));
            w->setFocus();
            return false;
        }
    }
    return true;
}

template <class E>
E PartnerRecord<E>::collect(int i, std::optional<int> days, std::optional<dao::Money> limit) const
{
    // Starts from the cached entry, so members without an editable box, the code among them, keep
    // their values. days can be dereferenced below because readNumbers fills it for the same Days
    // box; an empty limit leaves the stored one.
    E e = d_.list->at(i);
    for (size_t k = 0; k < d_.boxes.size(); ++k) {
        const RecordBox<E>& b = d_.boxes[k];
        QWidget* w = boxes_[k].first;
        switch (b.kind) {
        case BoxKind::Text:
        case BoxKind::Staff:
        case BoxKind::Bank: {
            const QString text = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->text()
                                                              : static_cast<QComboBox*>(w)->currentText();
            e.*std::get<QString E::*>(b.member) = text.toUpper();
            break;
        }
        case BoxKind::Days: e.*std::get<int E::*>(b.member) = *days; break;
        case BoxKind::Limit:
            if (limit) e.*std::get<dao::Money E::*>(b.member) = *limit;
            break;
        case BoxKind::Category: e.*std::get<QString E::*>(b.member) = lblbbh->text().toUpper(); break;
        default: break;
        }
    }
    return e;
}

template <class E>
void PartnerRecord<E>::change()
{
    platform::doEvents();
    const QString who = d_.who;
    const QString tag = platform::tagOf(codeBox());
    if (tag.isEmpty()) return refuse(QStringLiteral("更改失败！\r未选中") + who);
    if (nameBox()->text().isEmpty() || codeBox()->text().isEmpty())
        return refuse(who + QStringLiteral("名称不能为空！\r更改失败！"), false, true);
    // Tests the code and not the visible text, so a category name that has no code is refused as
    // well.
    if (lblbbh->text().isEmpty()) return refuse(who + QStringLiteral("的类别不能为空。"), true);
    const int i = d_.list->find(d_.rows->key, tag);
    const QString missing = who + QStringLiteral("不存在或已被删除，更改失败！");
    if (!i) return refuse(missing, true);
    const QString taken = who + QStringLiteral("名称或") + who + QStringLiteral("编号已存在！\r更改失败！");
    // Both sides are upper-cased, so "abc" clashes with an existing "ABC". The entry's own
    // position is skipped, or every save would collide with itself.
    const QString code = codeBox()->text().toUpper(), name = nameBox()->text().toUpper();
    for (int j = 1; j <= d_.list->count(); ++j) {
        if (j == i) continue;
        const E& o = d_.list->at(j);
        if ((o.*d_.rows->key).toUpper() == code || (o.*d_.rows->name).toUpper() == name)
            return refuse(taken, false, true);
    }
    std::optional<int> days;
    std::optional<dao::Money> limit;
    if (!readNumbers(days, limit)) return;
    // 问的时候列表可能重新载入过：按载入的编号找回问的那一行
    const auto find = [this](const QString& key) { return d_.list->find(d_.rows->key, key); };
    const int again = confirmedRow(this, d_.confirm(nameBox()->text(), tag), tag, find, missing);
    if (!again) return;
    // collect uses the position found after the question, since a reload meanwhile may have moved
    // the entry. Missing and Taken return early and leave the texts in the boxes for another try.
    switch (save_row(*d_.list, *d_.rows, again, collect(again, days, limit))) {
    case RowSave::Missing: return refuse(missing, true);
    case RowSave::Taken: return refuse(taken, false, true);
    case RowSave::Saved:
    case RowSave::Kept:
    case RowSave::Failed: break;
    }
    clear();
    nameBox()->setFocus();
}

} // namespace masterdata
