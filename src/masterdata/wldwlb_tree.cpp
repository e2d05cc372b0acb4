/*
 * Reads the category tree from its widget into a flat list and writes that list back to the
 * database. save_wldwlb_tree first compares the table with base, the list the edit started from,
 * then checks that removed categories are unused, and only then replaces all the rows. Both checks
 * run in the same guarded block as the writes, so what they found still holds when the rows are
 * replaced.
 */
#include "masterdata/wldwlb_tree.h"
#include "data/db.h"
#include "data/lists_wldwlb.h"
#include "data/references.h"
#include "platform/ui/prompt.h"
#include "platform/window/tree.h"
#include <QSet>
#include <QTreeWidget>
#include <algorithm>

namespace masterdata {

std::vector<Lb> tree_categories(const QTreeWidget* tv)
{
    std::vector<Lb> out;
    for (const QTreeWidgetItem* node : platform::preorder(tv)) {
        const QString key = platform::nodeKey(node);
        out.push_back({.mc = node->text(0),
                       .bh = platform::nodeCode(node),
                       .sy = key.startsWith(u'_') ? 0 : 1,
                       .cc = std::min(platform::nodeLevel(node), kMaxTreeDepth)});
    }
    return out;
}

TreeSave save_wldwlb_tree(const std::vector<Lb>& entries, const std::vector<Lb>& base)
{
    // Set inside the guarded block and read after it, to tell the causes of a refusal apart.
    bool elsewhere = false, inUse = false;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        QSet<QString> used;
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [类别],[类别编号],[类别层次],[类别使用] FROM [类别] "
                                                            "WHERE [项目]='往来单位' ORDER BY [id]"),
                                             dao::dbOpenSnapshot);
        size_t k = 0;
        for (; !rs.eof(); rs.moveNext(), ++k) {
            const QString bh = rs.field(1).toString();
            // Compares position by position, so a changed order counts as a change too; codes are
            // compared without regard to case.
            if (k >= base.size() || base[k].mc != rs.field(0).toString() ||
                base[k].bh.compare(bh, Qt::CaseInsensitive) != 0 || base[k].cc != rs.field(2).toInt())
                elsewhere = true;
            if (rs.field(3).toInt() == 1) used.insert(bh.toUpper());
        }
        rs.close();
        // The loop catches extra or altered rows; k != base.size() catches rows missing at the
        // end. With 5 entries in base and 4 matching rows, k ends at 4.
        if (elsewhere || k != base.size()) {
            elsewhere = true;
            throw dao::DaoError(dao::err::RowDeleted, QStringLiteral("往来单位类别已被其他电脑改动，这次的修改没有保存，"
                                                                      "请重新打开后再改。"));
        }
        // 要删掉的类别：表里记为在用或有往来单位用着它的，整棵树不存
        QSet<QString> kept;
        for (const Lb& e : entries) kept.insert(e.bh.toUpper());
        // Only codes in base but not in entries are being deleted. With base A, B, C and entries
        // A, C, only B is checked; a renamed category that keeps its code passes.
        for (const Lb& b : base) {
            if (kept.contains(b.bh.toUpper())) continue;
            if (used.contains(b.bh.toUpper()) || refs::is_referenced(db, refs::wldwlb_sources(), b.bh)) {
                inUse = true;
                // Leaves before the first write with no error, so ok is true and the list is
                // reloaded below before the message appears.
                return;
            }
        }
        db.execute(QStringLiteral("DELETE FROM [类别] WHERE [项目]='往来单位'"));
        // The table is read back ordered by [id], so the insertion order has to be the preorder of
        // the tree.
        for (const Lb& e : entries)
            db.execute(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) "
                                      "VALUES (?,?,?,?,'往来单位')"),
                       {e.mc, e.bh, e.sy || used.contains(e.bh.toUpper()) ? 1 : 0, e.cc});
    });
    if (!ok) return elsewhere ? TreeSave::ChangedElsewhere : TreeSave::Failed;   // 列表没动过，仍是上次从表里读的
    load_wldwlb();
    if (!inUse) return TreeSave::Saved;
    ui::msgbox(QStringLiteral("类别已被使用，不能删除！\r这次的修改没有保存。"), ui::vbOKOnly);
    return TreeSave::InUse;
}

bool subtree_in_use(const QTreeWidgetItem* node)
{
    // Only the "=" prefix counts here, whereas tree_categories takes every key without a leading
    // "_" as in use.
    if (platform::nodeKey(node).startsWith(u'=')) return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (subtree_in_use(node->child(i))) return true;
    return false;
}

} // namespace masterdata
