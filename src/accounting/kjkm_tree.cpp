/*
 * Converts the account tree to list entries and saves a window's edits by merging them into a
 * freshly loaded tree. save_kjkm_merged compares the window's tree with base, the lines kjkm_shape
 * produced earlier, and carries over only its deletions, renames and additions. It then rebuilds
 * the bank nodes from the account list, writes the result and refills the window. Codes are
 * matched in upper case throughout, so case alone does not make two accounts different.
 */
#include "accounting/kjkm_tree.h"
#include "data/db.h"
#include "data/kjkm_builtin.h"
#include "data/lists_kjkm.h"
#include "data/lists_yhzh.h"
#include "data/references.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "platform/window/tree.h"
#include <QHash>
#include <QSet>
#include <QTreeWidget>

namespace {

const QString kBankTotal = QStringLiteral("__全部银行存款合计");

// An underscore at the front of a node's key marks it as not in use; nodes created here get one
// put before their code.
bool inUse(const QTreeWidgetItem* n) { return !platform::nodeKey(n).startsWith('_'); }

QTreeWidgetItem* newNode(const QString& key, const QString& text)
{
    auto* n = new QTreeWidgetItem(QStringList{text});
    platform::setNodeKey(n, key);
    return n;
}

struct Shape {
    QString name, parent;
};

QHash<QString, Shape> parseShape(const QStringList& lines)
{
    QHash<QString, Shape> out;
    for (const QString& l : lines) {
        const QStringList f = l.split('\t');
        // A top-level node ends in a tab with an empty parent, which split still returns as the
        // third field. Lines without exactly three fields are skipped.
        if (f.size() == 3) out.insert(f[0].toUpper(), {f[1], f[2]});
    }
    return out;
}

QHash<QString, QTreeWidgetItem*> byCode(const QTreeWidget* tv)
{
    QHash<QString, QTreeWidgetItem*> out;
    for (QTreeWidgetItem* n : platform::preorder(tv)) out.insert(platform::nodeCode(n).toUpper(), n);
    return out;
}

// 节点 n 放到 into（合并树）里：紧跟在它原来的前一个兄弟之后，没有时作上级的第一个孩子
void placeLike(const QTreeWidgetItem* n, QTreeWidget* into, QHash<QString, QTreeWidgetItem*>& nodes)
{
    auto* copy = newNode('_' + platform::nodeCode(n), n->text(0));
    const QTreeWidgetItem* parent = n->parent();
    const int at = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(n)) : n->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(n));
    const QTreeWidgetItem* prev = at > 0 ? (parent ? parent->child(at - 1) : n->treeWidget()->topLevelItem(at - 1)) : nullptr;
    QTreeWidgetItem* prevCopy = prev ? nodes.value(platform::nodeCode(prev).toUpper()) : nullptr;
    QTreeWidgetItem* parentCopy = parent ? nodes.value(platform::nodeCode(parent).toUpper()) : nullptr;
    if (parent && !parentCopy) {    // 上级已被别处删掉：不加
        delete copy;
        return;
    }
    if (prevCopy && prevCopy->parent() == parentCopy) {
        if (parentCopy) parentCopy->insertChild(parentCopy->indexOfChild(prevCopy) + 1, copy);
        else into->insertTopLevelItem(into->indexOfTopLevelItem(prevCopy) + 1, copy);
    } else if (parentCopy) {
        parentCopy->insertChild(0, copy);
    } else {
        into->insertTopLevelItem(0, copy);
    }
    // Registered at once, so that new children and following siblings of n can find their place.
    nodes.insert(platform::nodeCode(copy).toUpper(), copy);
}

// 节点连同下级：有在用标记的，或表里的凭证、费用与其它收入、非零的期初值用着它的代码
bool subtreeUsed(dao::Database& db, const QTreeWidgetItem* n)
{
    // The mark on the node is tested first, so a marked node needs no database query.
    if (inUse(n) || refs::is_referenced(db, refs::kjkm_sources(), platform::nodeCode(n))) return true;
    for (int i = 0; i < n->childCount(); ++i)
        if (subtreeUsed(db, n->child(i))) return true;
    return false;
}

// 列表换成 entries：结构（编号与层次的次序）没变时只改变了的条目，保存只写它们；变了时整个换掉
bool replace_entries(std::vector<Lb> entries)
{
    bool sameShape = int(entries.size()) == g_kjkm.count();
    // The list counts from 1 and the vector from 0, hence i - 1.
    for (int i = 1; sameShape && i <= g_kjkm.count(); ++i)
        sameShape = g_kjkm_bh(i) == entries[size_t(i - 1)].bh && g_kjkm_cc(i) == entries[size_t(i - 1)].cc;
    if (sameShape) {
        for (int i = 1; i <= g_kjkm.count(); ++i) {
            const Lb& e = entries[size_t(i - 1)];
            if (g_kjkm_mc(i) != e.mc || g_kjkm_sy(i) != e.sy) g_kjkm.edit(i) = e;
        }
        return true;
    }
    g_kjkm.clear();
    for (Lb& e : entries)
        if (!g_kjkm.append(std::move(e))) return false;
    return true;
}

} // namespace

// Preorder together with the level is enough to describe the tree, so the order of the entries
// must be kept.
std::vector<Lb> kjkm_entries(const QTreeWidget* tv)
{
    std::vector<Lb> out;
    for (QTreeWidgetItem* n : platform::preorder(tv))
        out.push_back({n->text(0), platform::nodeCode(n), inUse(n) ? 1 : 0, platform::nodeLevel(n)});
    return out;
}

QStringList kjkm_shape(const QTreeWidget* tv)
{
    QStringList out;
    for (QTreeWidgetItem* n : platform::preorder(tv))
        out << platform::nodeCode(n) + '\t' + n->text(0) + '\t' + (n->parent() ? platform::nodeCode(n->parent()) : QString());
    return out;
}

// Brings the children of the bank total node in line with the account list. Existing nodes are
// detached first; those not in use are deleted and the others set aside, to be put back under the
// matching account with their mark and children. Without the bank total node nothing happens.
void rebuild_bank_nodes(QTreeWidget* tv)
{
    QTreeWidgetItem* bank = platform::findCodeNode(tv, kBankTotal);
    if (!bank) return;
    QList<QTreeWidgetItem*> used;       // 在用的节点保持在用
    for (QTreeWidgetItem* c : bank->takeChildren()) {
        if (inUse(c)) used << c;
        else delete c;
    }
    auto takeUsed = [&](const QString& code) -> QTreeWidgetItem* {
        for (QTreeWidgetItem* c : used)
            if (platform::nodeCode(c).compare(code, Qt::CaseInsensitive) == 0) {
                // Taking the node out leaves in used only those whose account is gone. Changing
                // the list inside the loop works because the function returns right after.
                used.removeOne(c);
                return c;
            }
        return nullptr;
    };
    QSet<QString> added;
    for (int i = 1; i <= g_yhzh.count(); ++i) {
        const QString& name = g_yhzh_mc(i);
        const QString code = kBuiltinKjkmPrefix + name;
        // Cash is not a bank account node, and names that differ only in case share one code, so
        // just the first gets a node.
        if (name == QStringLiteral("现金") || added.contains(code.toUpper())) continue;
        added.insert(code.toUpper());
        QTreeWidgetItem* n = takeUsed(code);
        if (n) n->setText(0, name);
        bank->addChild(n ? n : newNode('_' + code, name));
    }
    for (QTreeWidgetItem* n : used) bank->addChild(n);     // 帐户已不在列表里：凭证还用着它的代码，留着
}

bool kjkm_subtree_builtin(const QTreeWidgetItem* n)
{
    if (is_builtin_kjkm(platform::nodeCode(n))) return true;
    for (int i = 0; i < n->childCount(); ++i)
        if (kjkm_subtree_builtin(n->child(i))) return true;
    return false;
}

bool kjkm_subtree_used(const QTreeWidgetItem* n)
{
    // Starts as true, so that an account counts as used when the database cannot be read.
    bool used = true;
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        used = subtreeUsed(db, n);
    });
    return used;
}

bool save_kjkm_merged(QTreeWidget* tv, const QStringList& base)
{
    struct Failed {};
    QStringList kept;       // 本窗口删掉、表里却用着的科目
    try {
        const bool ok = dao::guarded(dao::Writes, [&] {
            // Emptied at the start of the body, so that a repeated run would not list the same
            // names twice.
            kept.clear();
            // Reloads both lists, so that the merge starts from what is stored now and not from
            // what this window loaded earlier.
            if (!load_kjkm() || !load_yhzh()) throw Failed{};
            QTreeWidget merged;
            fill_kjkm_tv(&merged);
            QHash<QString, QTreeWidgetItem*> nodes = byCode(&merged);
            const QHash<QString, Shape> before = parseShape(base);
            const QHash<QString, QTreeWidgetItem*> mine = byCode(tv);
            dao::Database db = openMain();

            // 本窗口删掉的：表里仍没被用着时才删（连同下级），按先序；不删的连同下级都留着。内建的科目从不删
            // （银行帐户科目随下面的重建）
            QSet<const QTreeWidgetItem*> keptNodes;
            // base is in preorder, so a parent has been judged before its children and a kept
            // ancestor is already in the set.
            auto underKept = [&](const QTreeWidgetItem* n) {
                for (const QTreeWidgetItem* p = n->parent(); p; p = p->parent())
                    if (keptNodes.contains(p)) return true;
                return false;
            };
            for (const QString& line : base) {
                const QString code = line.section('\t', 0, 0).toUpper();
                if (mine.contains(code)) continue;
                QTreeWidgetItem* n = nodes.value(code);
                // The node is missing if it is no longer stored or was removed along with its
                // parent a few lines earlier in base.
                if (!n || underKept(n)) continue;
                if (kjkm_subtree_builtin(n)) {
                    keptNodes.insert(n);
                    continue;
                }
                if (subtreeUsed(db, n)) {
                    keptNodes.insert(n);
                    kept << n->text(0);
                    continue;
                }
                // The list grows while it is walked, until it holds the node and all its
                // descendants. Their codes leave nodes before the delete, because later lookups
                // would otherwise return pointers to freed items.
                QList<QTreeWidgetItem*> gone{n};
                for (int i = 0; i < gone.size(); ++i)
                    for (int c = 0; c < gone[i]->childCount(); ++c) gone << gone[i]->child(c);
                for (QTreeWidgetItem* g : gone) nodes.remove(platform::nodeCode(g).toUpper());
                delete n;
            }
            // 本窗口改名的与新加的
            for (QTreeWidgetItem* n : platform::preorder(tv)) {
                const QString code = platform::nodeCode(n).toUpper();
                if (before.contains(code)) {
                    QTreeWidgetItem* m = nodes.value(code);
                    // The name is compared with base, so only a rename made in this window is
                    // carried over. If base and window both say A and the table says B, B stays;
                    // if the window says C, C is written.
                    if (m && before.value(code).name != n->text(0)) m->setText(0, n->text(0));
                } else if (!nodes.contains(code)) {
                    placeLike(n, &merged, nodes);
                }
            }
            // Runs after the merge, so that the bank nodes follow the account list just loaded and
            // not the window's copy of them.
            rebuild_bank_nodes(&merged);

            if (!replace_entries(kjkm_entries(&merged)) || !save_kjkm()) throw Failed{};
        });
        if (!ok) return false;
    } catch (const Failed&) {
        return false;
    }
    // Reached only after a successful save; after a failure the window's tree keeps the user's
    // edits.
    fill_kjkm_tv(tv);
    if (!kept.isEmpty()) ui::msgbox(kept.join(QStringLiteral("、")) + QStringLiteral("：科目已被使用，不能删除！"));
    return true;
}
