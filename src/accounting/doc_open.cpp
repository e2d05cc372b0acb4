/*
 * Opens a money document in its own window for viewing, copying or reversal and hands the window
 * back. The public function turns the document kind into a window class and a table name, and one
 * template does the rest for the three kinds. A reversal is first checked against the database.
 * The window is then created, loaded in the chosen mode, given the caller's operator text and
 * shown, in that order.
 */
#include "accounting/doc_open.h"
#include "accounting/doc_checks.h"
#include "accounting/frmjzpz.h"
#include "accounting/frmqtsz.h"
#include "common/numbers.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include <QLabel>
#include <QLineEdit>

namespace {

template <class W>
QWidget* open_in(const QString& table, DocOpen how, int stdjh, const QString& gh)
{
    // Checked before a window exists, so a failed read or a refusal returns null with nothing to
    // close or delete.
    if (how == DocOpen::Reverse) {
        std::optional<QString> refused;
        if (!dao::guarded(dao::Reads, [&] {
                dao::Database db = openMain();
                refused = reversal_refusal(db, table, stdjh);
            }))
            return nullptr;
        if (refused) {
            doc_tell(*refused);
            return nullptr;
        }
    }
    auto* w = new W;
    w->setAttribute(Qt::WA_DeleteOnClose);
    switch (how) {
    case DocOpen::View:
        w->msf_load(stdjh);
        w->lock_all();
        break;
    case DocOpen::Copy:
        w->copy_load(stdjh);
        break;
    case DocOpen::Reverse:
        w->hc_load(stdjh);
        // Set after hc_load because loading fills this label and the remarks itself, in frmjzpz
        // through show_voucher. frmjzpz::voucher() later reads the mark as hc and the Tag as hcOf.
        w->lbhc->setText(kHcMark);
        platform::setTag(w->lbhc, QString::number(stdjh));
        w->txtbz->setText(w->txtbz->text() + QStringLiteral("红冲:") + djbh_text(stdjh));
        break;
    }
    w->txtdqgh->setText(gh);
    platform::showWindow(w, platform::Raise::Yes);
    return w;
}

} // namespace

QWidget* open_money_doc(MoneyDoc doc, DocOpen how, int stdjh, const QString& gh)
{
    switch (doc) {
    case MoneyDoc::Jzpz:
        return open_in<frmjzpz>(QStringLiteral("记帐凭证"), how, stdjh, gh);
    case MoneyDoc::Fyzc:
        return open_in<frmfyzc>(kFyzc.table, how, stdjh, gh);
    case MoneyDoc::Qtsr:
        return open_in<frmqtsr>(kQtsr.table, how, stdjh, gh);
    }
    return nullptr;
}
