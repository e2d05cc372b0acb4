#pragma once
// 会计科目与凭证测试用：一张小的科目表（先序、层次）、客户甲、供应商丙、往来单位丁、现金与工行，
// 都载入缓存列表；凭证号从 57 起。
#include "accounting/qtsz.h"
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_wldw.h"
#include "data/lists_yg.h"
#include "data/lists_yhzh.h"
#include "platform/dao/money.h"
#include "support/money.h"

namespace accounting_test {

struct Chart : liststest::ListsTest {
    void SetUp() override
    {
        // 名称、编号、层次（按 id 即先序）
        const char* chart[][3] = {
            {"资产类", "__资产类", "1"},
            {"现金", "__现金", "2"},
            {"全部银行存款合计", "__全部银行存款合计", "2"},
            {"工行", "__工行", "3"},
            {"应收款合计", "__应收款合计", "2"},
            {"库存商品总值合计", "__库存商品总值合计", "2"},
            {"固定资产", "K-GDZC", "2"},
            {"房屋", "K-FW", "3"},
            {"负债类", "__负债类", "1"},
            {"应付款合计", "__应付款合计", "2"},
            {"短期借款", "K-DQJK", "2"},
            {"权益类", "__权益类", "1"},
            {"实收资本", "K-SSZB", "2"},
            {"支出类", "__支出类", "1"},
            {"费用合计", "__费用合计", "2"},
            {"房租", "K-FZ", "3"},
            {"待摊费用", "__待摊费用", "2"},
        };
        for (auto& row : chart)
            exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')",
                 {row[0], row[1], QString::fromUtf8(row[2]).toInt()});
        exec("INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('甲','K1',10,100)");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号],[未分配款],[总付款]) VALUES ('丙','G1',20,200)");
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[收入],[支出]) VALUES ('丁','W1',5,6)");
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('1','现金',100),('2','工行',200)");
        exec("UPDATE [后台编号表] SET [新记帐凭证单编号]=57");
        ASSERT_TRUE(load_kjkm() && load_khxx() && load_gysxx() && load_wldwxx() && load_yhzh() && load_ygxx());
    }

    static dao::Money money(const char* table, const char* field, const char* keyField, const char* key)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=?")
                          .arg(QString::fromUtf8(field), QString::fromUtf8(table), QString::fromUtf8(keyField)),
                      {key})
            .toMoney();
    }
    // 表的写入（加、改、删）一律失败，直到 allowWrites
    static void failWrites(const char* table)
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON [%2] BEGIN SELECT RAISE(ABORT, '不能写'); END")
                     .arg(QString::fromLatin1(op), QString::fromUtf8(table)));
    }
    static void allowWrites()
    {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            exec(QStringLiteral("DROP TRIGGER fail_%1").arg(QString::fromLatin1(op)));
    }
    // 现金付的一张费用支出：2006年1月5日，房租 30，不带单位
    static Qtsz cashExpense()
    {
        Qtsz d;
        d.rq = "2006年01月05日";
        d.gh = "ADMIN";
        d.yhzh = "现金";
        d.withPartner = false;
        d.lines = {{"房租", "a", m("30")}};
        return d;
    }
    static long long counter() { return scalar("SELECT [新记帐凭证单编号] FROM [后台编号表]").toLong(); }
    static int usedFlag(const char* code)
    {
        return scalar("SELECT [类别使用] FROM [类别] WHERE [项目]='会计科目' AND [类别编号]=?", {code}).toInt();
    }
    static int cachedUsed(const char* code) { return g_kjkm_sy(g_kjkm.find(&Lb::bh, QString::fromUtf8(code))); }
};

// 键入单位名称的测试：另有客户乙（K2），收入类别 其它收入 → 利息（K-LX）
struct TypedChart : Chart {
    void SetUp() override
    {
        Chart::SetUp();
        exec("INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('乙','K2',0,0)");
        exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[类别使用],[项目]) VALUES ('收入类','__收入类',1,0,'会计科目'),"
             "('其它收入','__其它收入',2,0,'会计科目'),('利息','K-LX',3,0,'会计科目')");
        ASSERT_TRUE(load_khxx() && load_kjkm());
    }
};

} // namespace accounting_test
