/*
 * Keeps a register of the living cached lists and brings them back in line with the tables after a
 * rollback. A list notes the transaction level at which it touched its table; the rollback
 * listener compares that level and runs the list's own loader.
 */
#include "data/lists.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <algorithm>

namespace lists {

namespace {
std::vector<ListBase*>& registry()
{
    // Created on first use, so global lists in other source files can register during start-up,
    // and it outlives them at exit.
    static std::vector<ListBase*> all;
    return all;
}
}

ListBase::ListBase(QString caption, int bound, bool (*reload)())
    : caption_(std::move(caption)), bound_(bound), reload_(reload)
{
    registry().push_back(this);
}

ListBase::~ListBase()
{
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ListBase::noteTableAccess()
{
    const int level = dao::DBEngine().transactionLevel();
    if (level == 0) {
        touchedLevel_ = 0;
        return;
    }
    static const int listener = dao::DBEngine().addRollbackListener(&ListBase::onRollback);
    (void)listener;
    // Keeps the deepest level: a list marked 2 reloads on a rollback to level 1 or 2, one marked 1
    // ignores level 2.
    touchedLevel_ = std::max(touchedLevel_, level);
}

void ListBase::onRollback(int level)
{
    // Iterates over a copy, so a change to the register during a reload cannot disturb the loop.
    const std::vector<ListBase*> all = registry();
    for (ListBase* l : all) {
        if (l->touchedLevel_ < level) continue;
        // Cleared before the reload, so that a mark set by the reload itself survives.
        l->touchedLevel_ = 0;
        if (l->reload_) l->reload_();
    }
}

bool ListBase::checkSavable() const
{
    if (complete_) return true;
    dao::tellAfterTransaction(caption_ + QStringLiteral("没有完整载入，不能保存，请重新载入后再试！"), ui::vbExclamation,
                              QStringLiteral("提示"));
    return false;
}

void ListBase::refuseAppend() const
{
    dao::tellAfterTransaction(caption_ + QStringLiteral("最多 %1 条，不能再增加！").arg(bound_), ui::vbExclamation,
                              QStringLiteral("提示"));
}

} // namespace lists
