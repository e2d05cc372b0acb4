/*
 * Asks which kind of partner is wanted and forwards to the matching picker. choose_party prepares
 * the account window's lbfrom, disables the button that does not fit the account and shows the
 * chooser modally. A partner button then runs pickWith, which names the account window, not this
 * dialog, as the caller, so the choice is written there.
 */
#include "dialogs/frmjzpz_select_dw.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/tag.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

frmjzpz_select_dw::frmjzpz_select_dw(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmjzpz_select_dw"));
    setWindowTitle(QStringLiteral("单位类型选择"));
    setFixedSize(platform::twipsToPixels(1620), platform::twipsToPixels(2115));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    auto button = [this](const char* name, const QString& text, int top) {
        auto* b = platform::addControl<QPushButton>(this, name, 120, top, 1380, 375);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    cmdkh = button("cmdkh", QStringLiteral("客 户"), 120);
    cmdgys = button("cmdgys", QStringLiteral("供应商"), 600);
    cmdwldw = button("cmdwldw", QStringLiteral("其它往来单位"), 1080);
    cmdret = button("cmdret", QStringLiteral("返 回"), 1560);
    connect(cmdkh, &QPushButton::clicked, this, [this] { pickWith(&frmgetkh::pick); });
    connect(cmdgys, &QPushButton::clicked, this, [this] { pickWith(&frmgetgys::pick); });
    connect(cmdwldw, &QPushButton::clicked, this, [this] { pickWith(&frmgetwldw::pick); });
    connect(cmdret, &QPushButton::clicked, this, [this] { close(); });
}

// The three partner pickers share this signature, so one method serves them. The result is
// ignored: the chooser closes even if nothing was picked.
void frmjzpz_select_dw::pickWith(bool (*pick)(QWidget*, const QString&))
{
    pick(caller_, QStringLiteral("记帐凭证"));
    close();
}

void frmjzpz_select_dw::choose_party(QWidget* accountPicker, const QString& kmbh)
{
    // Cleared first, so a unit left from an earlier choice cannot pass for a new one after a
    // cancel.
    if (auto* lbfrom = accountPicker->findChild<QLabel*>(QStringLiteral("lbfrom"))) {
        lbfrom->clear();
        platform::setTag(lbfrom, QString());
    }
    frmjzpz_select_dw chooser;
    chooser.GET_FRM(accountPicker);
    // With any other account code all the buttons stay enabled.
    if (kmbh == QStringLiteral("__应收款合计")) chooser.cmdgys->setEnabled(false);
    if (kmbh == QStringLiteral("__应付款合计")) chooser.cmdkh->setEnabled(false);
    ui::showModal(&chooser);
}
