/*
 * Routes dialog closing through one question, with a flag that drops repeated requests.
 */
#include "platform/window/askingdialog.h"
#include <QPointer>

namespace platform {

void AskingDialog::closeUnasked() { QDialog::reject(); }

void AskingDialog::reject()
{
    if (asking_) return;
    if (isVisible()) {          // 已经关掉（藏起）的不再问
        asking_ = true;
        const QPointer<AskingDialog> self(this);
        const bool leave = confirmClose();
        // The dialog was deleted during the question, so no member may be touched.
        if (!self) return;
        asking_ = false;
        if (!leave) return;
    }
    QDialog::reject();
}

} // namespace platform
