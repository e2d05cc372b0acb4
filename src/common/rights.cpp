/*
 * Decides whether a staff member holds a right by rereading the staff record: check_qx for the
 * main window's current number, staff_may for a given one. Both refuse when the record is missing
 * or unreadable.
 */
#include "common/rights.h"
#include "data/lists_yg.h"
#include "platform/ui/prompt.h"
#include "platform/window/staff.h"

int check_qx(const QString& qx)
{
    const QString gh = platform::mainStaffNumber();
    // Refused without a message.
    if (gh.isEmpty()) return 0;
    bool failed = false;
    const std::optional<Yg> yg = read_staff(gh, &failed);
    if (failed) return 0;                                                 // 已提示读不出
    if (yg && yg->gh == gh) return holds_right(yg->qx, qx) ? 1 : 0;     // 工号按原样比较（登录时已转大写）
    ui::msgbox(QStringLiteral("找不到工号:") + gh, ui::vbOKOnly, QStringLiteral("提示"));
    return 0;
}

bool staff_may(const QString& gh, const QString& right)
{
    bool failed = false;
    // An empty number skips the read and gets the not-found message.
    const std::optional<Yg> yg = gh.isEmpty() ? std::nullopt : read_staff(gh.toUpper(), &failed);
    if (failed) return false;
    if (!yg) {
        ui::msgbox(QStringLiteral("找不到此工号！"), ui::vbOKOnly, ui::kPromptTitle);
        return false;
    }
    if (holds_right(yg->qx, right)) return true;
    ui::msgbox(kNoRightMessage, ui::vbOKOnly, ui::kPromptTitle);
    return false;
}
