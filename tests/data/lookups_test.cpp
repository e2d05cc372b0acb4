/*
 * Checks the lookups between codes and names over the cached lists of customers, suppliers, sales
 * staff, categories and accounts. The lists are filled in memory, without a database, and each
 * test starts from the same entries. Later tests edit the customer list between lookups and
 * compare the answers with batch lookups and with a plain scan, so an index that falls behind the
 * list shows up. The rule throughout is that the first entry matching without regard to case wins
 * and that no match gives an empty text.
 */
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_ywy.h"
#include "data/lookups.h"
#include <functional>
#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

Kh kh(const QString& bh, const QString& mc, const QString& ywy = {})
{
    Kh k;
    k.bh = bh;
    k.mc = mc;
    k.ywy = ywy;
    return k;
}

// Lb takes the name before the code, the reverse of this helper's arguments; the entry is not in
// use and stands at level 1.
Lb lb(const QString& bh, const QString& mc) { return Lb{mc, bh, 0, 1}; }

// The entries are chosen to clash: k02 and K02 differ only in case, one code is empty, one ends in
// a space, and two names differ only in case. Suppliers, sales staff and accounts each have one
// name under two codes, so searching by name must settle on the earlier entry.
struct Lookups : ::testing::Test {
    void SetUp() override
    {
        g_khxx.clear();
        for (const Kh& k : {kh("K01", "张三", "Y1"), kh("k02", "李四"), kh("K02", "王五"), kh("", "无编号"),
                            kh("K03 ", "带空格"), kh("abc", "Mixed"), kh("x9", "mixed")})
            g_khxx.append(k);
        g_gysxx.clear();
        g_gysxx.append([] { Gys g; g.bh = "g01"; g.mc = "甲厂"; return g; }());
        g_gysxx.append([] { Gys g; g.bh = "G02"; g.mc = "甲厂"; return g; }());
        g_ywyxx.clear();
        for (const char* bh : {"y1", "Y2"}) {
            Ywy y;
            y.mc = "小王";
            y.bh = bh;
            g_ywyxx.append(y);
        }
        for (auto* l : {&g_splb, &g_khlb, &g_gyslb, &g_kjkm}) l->clear();
        g_splb.append(lb("a01", "食品"));
        g_khlb.append(lb("KL1", "批发"));
        g_gyslb.append(lb("GL1", "厂家"));
        g_kjkm.append(lb("__101", "现金"));
        g_kjkm.append(lb("__102", "现金"));
    }
};

TEST_F(Lookups, FirstMatchIgnoringCaseOnly)
{
    // The lookups share one signature, text in and text out, so a single table can drive them; the
    // argument is printed when a row fails.
    struct { std::function<QString(const QString&)> fn; const char* arg; QString want; } cases[] = {
        {get_khmc, "k01", "张三"},
        {get_khmc, "K02", "李四"},        // 大小写不同的重复：前面的胜出
        {get_khmc, "K03", ""},            // 空格照算
        {get_khmc, "k03 ", "带空格"},
        {get_khmc, "", "无编号"},         // 空键找空代码的条目
        {get_khmc, "K99", ""},
        {get_khbh, "MIXED", "abc"},
        {get_kh_ywy, "K01", "Y1"},
        {get_kh_ywy, "k02", ""},
        {get_gysmc, "G01", "甲厂"},
        {get_gysbh, "甲厂", "g01"},
        {get_ywymc, "Y2", "小王"},
        {get_ywybh, "小王", "y1"},
        {get_splbmc, "A01", "食品"},
        {get_splbbh, "食品", "a01"},
        {get_khlbmc, "kl1", "批发"},
        {get_khlbbh, "批发", "KL1"},
        {get_gyslbmc, "gl1", "厂家"},
        {get_gyslbbh, "厂家", "GL1"},
        {get_kjkmmc, "__102", "现金"},
        {get_kjkmbh, "现金", "__101"},
        {get_kjkmbh, "银行", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.arg), c.want) << c.arg;
}

TEST_F(Lookups, FollowEditsAndNeverSeeDroppedEntries)
{
    EXPECT_EQ(get_khmc("K01"), "张三");
    // The lookup just above may have left K01 in an index, so changing the code afterwards must
    // both remove the old key and add the new one.
    g_khxx.edit(1).bh = "K10";
    EXPECT_EQ(get_khmc("K01"), "");
    EXPECT_EQ(get_khmc("k10"), "张三");
    // Entry 2 now has the same name as entry 3. Position decides, not the order of edits, so the
    // search by name gives k02 and not K02.
    g_khxx.edit(2).mc = "王五";
    EXPECT_EQ(get_khbh("王五"), "k02");

    // Clearing must also forget the indexed keys: K02 is gone although it was there before, and
    // the new entry takes position 1.
    g_khxx.clear();
    g_khxx.append(kh("K05", "赵六"));
    EXPECT_EQ(get_khmc("K02"), "");
    EXPECT_EQ(get_khmc("K05"), "赵六");
    EXPECT_EQ(g_khxx.count(), 1);
    // Positions run from 1 to the count, so with one entry both 2 and 0 throw instead of returning
    // some other customer's name.
    EXPECT_THROW(g_kh_mc(2), std::out_of_range);
    EXPECT_THROW(g_kh_mc(0), std::out_of_range);

    g_ywyxx.clear();
    EXPECT_EQ(get_ywymc("Y1"), "");
    EXPECT_EQ(get_ywybh(""), "");
}

// 一批编号一起查：索引还没建时走一遍列表，建好之后（连同之后的修改）用索引，结果都与一个一个查的相同
TEST_F(Lookups, BatchOfCodesAgreesWithSingleLookups)
{
    // Holds the same code in two cases, an empty one, one with a trailing space and some that are
    // unknown. The result is keyed by upper-cased code, so K02 and k02 share one entry.
    const QStringList codes{"k01", "K02", "k02", "K03", "k03 ", "", "K99", "K10"};
    for (int pass = 0; pass < 3; ++pass) {
        // The third pass renames entry 1 from K01 to K10, so k01 stops matching and K10 starts to;
        // both ways of looking up must notice.
        if (pass == 2) g_khxx.edit(1).bh = "K10";
        const auto names = get_khmcs(codes);
        // A code without a match is left out of the result, and reading it gives the default empty
        // text, the same answer as the single lookup.
        for (const QString& c : codes) EXPECT_EQ(names.value(c.toUpper()), get_khmc(c)) << c.toStdString() << pass;
        EXPECT_FALSE(names.contains("K99"));
    }
}

// 索引在各种修改之后与逐条查找一致：改键、只改大小写、改别的字段、同一条改几次、建好索引后再加
TEST_F(Lookups, IndexAgreesWithLinearScan)
{
    // 短代码、随机大小写，重复很多
    auto* rng = QRandomGenerator::global();
    // Gives one to three letters from a to c. Ignoring case there are 3 + 9 + 27 = 39 possible
    // codes, so 300 entries repeat them many times and the first-match rule is tested hard.
    auto code = [&] {
        QString s;
        for (int k = 0, n = rng->bounded(3); k <= n; ++k) {
            QChar ch('a' + rng->bounded(3));
            s += rng->bounded(2) ? ch.toUpper() : ch;
        }
        return s;
    };
    g_khxx.clear();
    for (int i = 0; i < 300; ++i) g_khxx.append(kh(code(), code()));
    // The reference answer: walks the list in order and returns the first entry equal after
    // upper-casing, without using any index. It takes the key and result fields as member
    // pointers, so it serves both directions.
    auto scan = [](QString Kh::*key, QString Kh::*result, const QString& value) {
        for (const Kh& k : g_khxx)
            if ((k.*key).toUpper() == value.toUpper()) return k.*result;
        return QString();
    };
    // Each round looks up first and edits afterwards, so the edits fall on a list that has already
    // been searched, and the next round checks what they left behind. The last round's edits are
    // not checked.
    for (int round = 0; round < 200; ++round) {
        for (int t = 0; t < 20; ++t) {
            const QString key = code();
            ASSERT_EQ(get_khmc(key), scan(&Kh::bh, &Kh::mc, key)) << key.toStdString();
            ASSERT_EQ(get_khbh(key), scan(&Kh::mc, &Kh::bh, key)) << key.toStdString();
        }
        // Counting down to 0 from a value of 0 to 3 makes one to four edits between checks, so
        // several changes can pile up.
        for (int e = rng->bounded(4); e >= 0; --e) {
            // Positions start at 1, so the random offset is moved up by one and covers the whole
            // list, including entries appended earlier.
            const int i = 1 + rng->bounded(g_khxx.count());
            switch (rng->bounded(5)) {
            case 0: g_khxx.edit(i).bh = code(); break;
            // Changes only the case of the name: the answer to a search by name stays the same
            // entry, but a search by code must return the new spelling.
            case 1: g_khxx.edit(i).mc = g_khxx.at(i).mc.toLower(); break;
            case 2: g_khxx.edit(i).dh = code(); break;
            // The code changes twice with no lookup in between; the value set first must not
            // remain as a key that still finds this entry.
            case 3: g_khxx.edit(i).bh = code(); g_khxx.edit(i).bh = g_khxx.at(i).mc; break;
            default: g_khxx.append(kh(code(), code())); break;
            }
        }
    }
}

} // namespace
