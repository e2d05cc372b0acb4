/*
 * Scores each tree node against the typed text and keeps the best one. The score is a tuple
 * compared from left to right, so a later part matters only when the earlier ones are equal.
 */
#include "accounting/kjkm_match.h"
#include "platform/window/tree.h"
#include <QString>
#include <QTreeWidget>
#include <tuple>

namespace {

bool pickable(const QTreeWidgetItem* n) { return n->parent() && n->childCount() == 0; }

// 名字与文字有多近：(名字相同 3、以文字开头 2、含有文字 1、都不是 0，文字里在名字中出现的字数，可选科目，名字短)
std::tuple<int, int, bool, int> closeness(const QString& name, const QString& typed, bool leaf)
{
    const int tier = name.compare(typed, Qt::CaseInsensitive) == 0 ? 3
                     : name.startsWith(typed, Qt::CaseInsensitive) ? 2
                     : name.contains(typed, Qt::CaseInsensitive)   ? 1
                                                                   : 0;
    int shared = 0;
    // A character typed twice counts twice if the name contains it.
    for (const QChar c : typed)
        if (name.contains(c, Qt::CaseInsensitive)) ++shared;
    // The length is negated so that a shorter name compares as greater.
    return {tier, shared, leaf, -int(name.size())};
}

} // namespace

KjkmMatch match_kjkm(const QTreeWidget* tv, const QString& typed)
{
    const QString text = typed.trimmed();
    KjkmMatch best;
    if (text.isEmpty()) return best;
    std::tuple<int, int, bool, int> bestScore{0, 0, false, 0};
    int sameNameLeaves = 0;
    for (QTreeWidgetItem* n : platform::preorder(tv)) {
        const auto score = closeness(n->text(0), text, pickable(n));
        if (std::get<0>(score) == 3 && pickable(n)) ++sameNameLeaves;
        if (std::get<1>(score) == 0) continue;
        // Strictly greater, so among equal scores the first node in preorder stays.
        if (!best.node || score > bestScore) {
            best.node = n;
            bestScore = score;
        }
    }
    // Two pickable nodes with the same name make the match ambiguous, so exact stays false. The
    // first two tests also keep pickable from being called with a null node.
    best.exact = sameNameLeaves == 1 && std::get<0>(bestScore) == 3 && pickable(best.node);
    return best;
}
