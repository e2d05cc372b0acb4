/*
 * Turns an opening balance window read-only once closing has started, either on activation or
 * after a refused save.
 */
#include "accounting/opening_closed.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <QWidget>

void lock_when_closing_started(QWidget* window, QWidget* save, const std::function<void()>& readOnly)
{
    if (!save->isEnabledTo(window)) return;     // 已经说过、只能看了：不再查、不再说（说完窗口又被激活）
    QString month;
    if (!dao::guarded(dao::Reads, [&] { month = get_xyjzyf(); }) || month.isEmpty()) return;
    // Locks before the message, so the activation that follows it stops at the first test.
    readOnly();
    ui::msgbox(kQcClosed, ui::vbOKOnly, ui::kPromptTitle);
}

bool opening_saved(const QcSaved& result, const std::function<void()>& readOnly)
{
    if (result.closed) readOnly();
    return bool(result);
}
