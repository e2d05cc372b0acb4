// 由先序与层次重建树视图；往来单位名称与编号框的互查
#include "data/lists_kjkm.h"
#include "data/lists_tree.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "platform/window/tree.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QComboBox>
#include <QTreeWidget>

namespace {

// 树写成 "键(子,子)" 的文字，便于整棵比较
QString shape(const QTreeWidgetItem* n)
{
    // Writes the node's key, then its children in order by recursion; a leaf gets no brackets, so
    // A holding B and C reads A(B,C).
    QString s = platform::nodeKey(n);
    if (n->childCount()) {
        QStringList kids;
        for (int i = 0; i < n->childCount(); ++i) kids << shape(n->child(i));
        s += '(' + kids.join(',') + ')';
    }
    return s;
}

QString shape(const QTreeWidget& tv)
{
    QStringList top;
    for (int i = 0; i < tv.topLevelItemCount(); ++i) top << shape(tv.topLevelItem(i));
    return top.join(' ');
}

// Rows are given as code, level, in use, while Lb is filled as name, code, in use, level; the last
// two change places here. Each name is the code with one character in front, so names can be told
// from codes.
void fill(lists::CachedList<Lb>& list, std::initializer_list<std::tuple<const char*, int, int>> rows)
{
    list.clear();
    for (auto [bh, cc, sy] : rows) list.append(Lb{QString("名") + bh, bh, sy, cc});
}

TEST(ListsTree, PreOrderRebuildWithUsedAncestors)
{
    // In the expected text a key starts with = when the node shows as in use and with _ when it
    // does not. In the second case only C is in use, yet B and A above it also get =, while C2 and
    // D keep _.
    struct Case { std::initializer_list<std::tuple<const char*, int, int>> rows; QString tree; } cases[] = {
        {{{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"D", 2, 0}, {"E", 1, 0}}, "_A(_B(_C),_D) _E"},
        // 第三层在用：父与祖父显示在用，父的其他子不变
        {{{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 1}, {"C2", 3, 0}, {"D", 2, 0}}, "=A(=B(=C,_C2),_D)"},
        {{{"A", 1, 1}, {"B", 2, 1}, {"C", 3, 1}}, "=A(=B(=C))"},
        {{{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"D", 1, 1}}, "_A(_B(_C)) =D"},
        // 不合规的层次：第一行不在顶层、一次深两层，都不出错
        {{{"A", 2, 0}, {"B", 4, 1}, {"C", 2, 0}, {"D", 3, 0}}, "=A(=B,_C(_D))"},
        {{}, ""},
    };
    // One widget serves every case, so each fill must first drop the nodes of the case before; the
    // empty last case would show leftovers.
    QTreeWidget tv;
    for (const Case& c : cases) {
        fill(g_kjkm, c.rows);
        fill_kjkm_tv(&tv);
        EXPECT_EQ(shape(tv), c.tree);
        EXPECT_TRUE(tv.rootIsDecorated());
    }
    // The same rule through the other list: W2 in use makes W1's key start with =, while the
    // node's text is the name and W1's own entry keeps 0.
    fill(g_wldwlb, {{"W1", 1, 0}, {"W2", 2, 1}});
    fill_wldwlb_tv(&tv);
    EXPECT_EQ(shape(tv), "=W1(=W2)");
    EXPECT_EQ(tv.topLevelItem(0)->text(0), "名W1");
    EXPECT_EQ(g_wldwlb_sy(1), 0);                  // 只改键，不改列表
}

TEST(ListsTree, OtherPartnerCategoryLookups)
{
    fill(g_wldwlb, {{"w1", 1, 0}, {"W2", 1, 0}});
    // The two names now differ only in case, so the search by name below has two candidates and
    // must return the code of the earlier entry, w1.
    g_wldwlb.edit(2).mc = "名W1";
    EXPECT_EQ(get_wldwlbmc("W1"), "名w1");
    EXPECT_EQ(get_wldwlbbh("名w1"), "w1");
    EXPECT_EQ(get_wldwlbbh("没有"), "");
}

// Holds two editable boxes and a list of two partners, one with sy 1 and one with sy 2, without a
// database. The ui script records the messages shown, so a test can check both their text and
// their absence.
struct EntryCheck : ::testing::Test {
    testsupport::UiScript ui;
    QComboBox name, code;
    void SetUp() override
    {
        name.setEditable(true);
        code.setEditable(true);
        g_wldwxx.clear();
        Wldw a;
        a.mc = "甲公司";
        a.bh = "W01";
        a.sy = 1;
        g_wldwxx.append(a);
        a.mc = "Beta";
        a.bh = "w02";
        a.sy = 2;
        g_wldwxx.append(a);
    }
};

TEST_F(EntryCheck, NameAndCodeBoxesFillEachOther)
{
    name.setEditText("beta");
    // An old code is put in first, so the check shows that it is overwritten rather than merely
    // filled when blank.
    code.setEditText("旧");
    check_wldwmc(&name, &code);
    EXPECT_EQ(code.currentText(), "w02");
    EXPECT_EQ(name.currentText(), "beta");         // 打的字不变

    // The other direction: a code typed in lower case fills the name box with the partner's name.
    code.setEditText("w01");
    check_wldwbh(&name, &code);
    EXPECT_EQ(name.currentText(), "甲公司");

    EXPECT_TRUE(ui.shown().isEmpty());

    name.setEditText("乙");                        // 认不出：清空另一个框，说资料里没有它
    check_wldwmc(&name, &code);
    EXPECT_EQ(code.currentText(), "");

    code.setEditText("W99");
    name.setEditText("甲公司");
    check_wldwbh(&name, &code);
    EXPECT_EQ(name.currentText(), "");
    // One message for each unknown entry, in the order typed: first the name, then the code. The
    // two successful checks before them added none.
    EXPECT_EQ(ui.texts(), (QStringList{"往来单位资料里没有“乙”，请查对！", "往来单位资料里没有“W99”，请查对！"}));

    name.setEditText("");
    code.setEditText("W01");
    check_wldwmc(&name, &code);                    // 名称框空：什么也不做
    EXPECT_EQ(code.currentText(), "W01");
}

TEST_F(EntryCheck, InUseTestAndPartnerLookups)
{
    EXPECT_EQ(check_wldw_sy("w01"), 1);
    EXPECT_EQ(check_wldw_sy("W02"), 0);            // 2 也算不在用
    // An unknown code gives no value at all, which callers can tell apart from the 0 of a known
    // partner that is not in use.
    EXPECT_FALSE(check_wldw_sy("W03").has_value());
    EXPECT_EQ(get_wldwmc("W02"), "Beta");
    EXPECT_EQ(get_wldwbh("甲公司"), "W01");
    // With an empty list, even codes and names that matched before are unknown: no value comes
    // back, and the other box is cleared.
    g_wldwxx.clear();
    EXPECT_FALSE(check_wldw_sy("W01").has_value());
    name.setEditText("甲公司");
    code.setEditText("x");
    check_wldwmc(&name, &code);
    EXPECT_EQ(code.currentText(), "");
}

} // namespace
