/*
 * Lets Enter act like Tab in a window's boxes and fills the bank drop-downs. One filter object per
 * box catches the key and moves focus on from focus_chain_end. The filter is a child of its box,
 * so Qt deletes the two together.
 */
#include "masterdata/partner_boxes.h"
#include "shell/loginboxes.h"
#include <QComboBox>
#include <QLineEdit>

namespace masterdata {

namespace {

class EnterMovesOn : public QObject {
public:
    EnterMovesOn(QWidget* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override { return enterMovesOn(focus_chain_end(box_), e); }

private:
    QWidget* box_;
};

} // namespace

QWidget* focus_chain_end(QWidget* box)
{
    auto* c = qobject_cast<QComboBox*>(box);
    return c && c->lineEdit() ? c->lineEdit() : box;
}

const QStringList& bank_names()
{
    static const QStringList names{QStringLiteral("中国人民银行"), QStringLiteral("建设银行"), QStringLiteral("工商银行"),
                                   QStringLiteral("农业银行"), QStringLiteral("招商银行")};
    return names;
}

void fill_bank_box(QComboBox* box)
{
    box->clear();
    box->addItems(bank_names());
    // Adding items to an empty QComboBox selects the first one, so without this line the box would
    // open showing 中国人民银行 instead of nothing.
    box->setEditText(QString());
}

void enter_moves_on(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* box : boxes) {
        auto* filter = new EnterMovesOn(box);
        box->installEventFilter(filter);
        if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) c->lineEdit()->installEventFilter(filter);
    }
}

} // namespace masterdata
