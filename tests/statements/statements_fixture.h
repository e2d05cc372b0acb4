/*
 * Fills a test database with one small company's books from January to April 2024, so that
 * statement figures can be checked against sums done by hand. SetUp writes the rows inside one
 * transaction, then loads the lists and signs in a member of staff. The month methods go through
 * thin insert helpers that turn amount text into money with m(). Nothing links the rows of one
 * business event, so a sale, its stock movement and its receipt are separate calls that must
 * agree. Changing one amount shifts the hand-worked figures of the tests that derive from
 * Statements.
 */
#pragma once
// 报表测试的一套数据：内建的会计科目加几个自己的科目（固定资产下的房屋、设备，长期投资，短期借款，
// 实收资本，利息收入，房租，工资），现金与工行，客户甲、丁，供应商乙，往来单位丙。
// 一月一日建帐（期初值、期初库存、期初应收与应付单据、现金银行期初）；二月一笔批发、一张零售单、一笔工资；
// 三月（报表的月份）批发（销售、退货、作废、月末有时刻的一张）、进货、零售（两行的销售单、退货单）、收款、
// 付款、去零、费用支出、其它收入、四张凭证、盘点、获赠与赠送、两张调价单、借出；四月一日的几笔不在三月里。
// 三月的各数在测试里按手算给出。
#include "data/db.h"
#include "data/kjkm_builtin.h"
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_yg.h"
#include "data/lists_yhzh.h"
#include "platform/window/staff.h"
#include "support/money.h"

namespace statements_test {

struct Statements : liststest::ListsTest {
    void SetUp() override
    {
        dao::DBEngine().beginTrans();                       // 一次提交，测试快些
        chart();
        exec("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES ('01','现金',0),('02','工行',0)");
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('甲','K1'),('丁','K2')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('乙','G1')");
        exec("INSERT INTO [往来单位信息]([往来单位],[往来单位编号],[期初收入],[期初支出]) VALUES ('丙','W1',50,20)");
        exec("INSERT INTO [商品信息]([商品编号],[商品名称]) VALUES ('P1','苹果'),('P2','梨')");
        opening();
        february();
        march();
        april();
        // 看得到利润的员工 E1 与有“隐藏利润”权限的 E2
        exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES "
             "('E1','会计','-',':进入系统:超级用户:'),('E2','店员','-',':进入系统:隐藏利润:')");
        dao::DBEngine().commitTrans();
        // The loads come after the commit, when the rows above are in place. The && chain stops at
        // the first load that fails, and the assertion then ends the setup before a staff number
        // is set.
        ASSERT_TRUE(load_kjkm() && load_khxx() && load_gysxx() && load_yhzh() && load_ygxx());
        // E1 lacks the right 隐藏利润, so a test sees profit figures unless it switches to E2 or to an
        // unknown number.
        platform::setMainStaffNumber("E1");
    }
    // The number outlives the fixture object, so it is emptied here; otherwise a test that
    // switched to E2 would leave its choice behind.
    void TearDown() override { platform::setMainStaffNumber(QString()); }

    // 内建的科目表，自己的科目插在各自的位置
    static void chart()
    {
        std::vector<Lb> entries = builtin_kjkm();
        // The key is the built-in code after which the entries go. In an entry the first two
        // values are name and code, and the last is the level: 2 sits directly under a class, 3
        // under the nearest level 2 line above it.
        const std::pair<const char*, std::vector<Lb>> extras[] = {
            {"__全部银行存款合计", {{"工行", "__工行", 0, 3}}},
            {"__待摊费用", {{"固定资产", "K-GDZC", 0, 2}, {"房屋", "K-FW", 0, 3}, {"设备", "K-SB", 0, 3}, {"长期投资", "K-CQ", 0, 2}}},
            {"__借入商品", {{"短期借款", "K-DQJK", 0, 2}}},
            {"__本年利润", {{"实收资本", "K-SSZB", 0, 2}}},
            {"__调帐收入", {{"利息收入", "K-LXSR", 0, 3}}},
            {"__调帐亏损", {{"房租", "K-FZ", 0, 3}, {"工资", "K-GZ", 0, 3}}},
        };
        for (const auto& [after, add] : extras) {
            // The search is repeated for each group because the insert below can invalidate
            // earlier iterators. The key must exist in the built-in chart, since the insert goes
            // one place past the entry found.
            auto at = std::find_if(entries.begin(), entries.end(), [&](const Lb& e) { return e.bh == after; });
            entries.insert(at + 1, add.begin(), add.end());
        }
        // Rows are inserted in chart order, so their ids rise in that order. The statements list
        // accounts by it, and tests that add an account later make room by shifting ids.
        for (const Lb& e : entries)
            exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,0,?,'会计科目')",
                 {e.mc, e.bh, e.cc});
    }

    // kh is a dao::Value rather than text so that a caller can store NULL as the customer. A
    // return has th = 1 and its amounts are already negative, as in bill 4 with -300 and -180.
    static void wholesale(int bh, const dao::Value& kh, int khlsh, int drlsh, const char* rq, const char* je, const char* cb,
                          const char* ql, int th, const char* zt = "有效")
    {
        exec("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[合计金额],[合计成本价],[去零],"
             "[退货],[状态]) VALUES (?,?,?,?,?,?,?,?,?,?)",
             {bh, kh, khlsh, drlsh, rq, m(je), m(cb), m(ql), th, zt});
    }
    // The amount is signed: goods coming in are positive, goods going out negative. The stock line
    // of the balance sheet is the plain sum of these rows up to the month's end.
    static void stock(const char* rq, const char* sp, const char* je, const char* yw, int djbh = 0)
    {
        exec("INSERT INTO [库存动态表]([日期],[商品编号],[金额],[业务],[单据编号]) VALUES (?,?,?,?,?)", {rq, sp, m(je), yw, djbh});
    }
    // The account is given by its name, such as 工行, while vouchers use the account code __工行.
    static void receipt(const char* rq, const char* account, const char* je, const char* kind, const char* dwlx = "",
                        const char* dwbh = "")
    {
        exec("INSERT INTO [收款单]([日期],[银行帐户],[收款金额],[单据类型],[单位类型],[单位编号]) VALUES (?,?,?,?,?,?)",
             {rq, account, m(je), kind, dwlx, dwbh});
    }
    // Amounts are positive here and the table gives the direction: cash falls by 300 for a payment
    // of 300.
    static void payment(const char* rq, const char* account, const char* je, const char* kind, const char* dwlx = "",
                        const char* dwbh = "")
    {
        exec("INSERT INTO [付款单]([日期],[银行帐户],[付款金额],[单据类型],[单位类型],[单位编号]) VALUES (?,?,?,?,?,?)",
             {rq, account, m(je), kind, dwlx, dwbh});
    }
    // One call writes one line, and lines with the same djbh form one document. Unlike wholesale,
    // a return keeps positive amounts and the kind 退货 makes them count as negative.
    static void retail(int djbh, const char* sj, const char* nr, const char* je, const char* cb)
    {
        exec("INSERT INTO [零售记录]([单据编号],[时间],[内容],[金额],[成本价]) VALUES (?,?,?,?,?)", {djbh, sj, nr, m(je), m(cb)});
    }
    // stdjh and djh are different numbers. The March rent has 2 and "5": the ledger shows 0000005
    // as its document number and 2 in the last column.
    static void expense(const char* table, const char* categoryField, int stdjh, const char* djh, const char* rq,
                        const char* category, const char* je, const char* dwlx = "", const char* dwbh = "")
    {
        // Table and column names cannot be bound as parameters, so they are put into the SQL text;
        // the values are still bound.
        exec(QStringLiteral("INSERT INTO [%1]([系统单据号],[单据号],[日期],[%2],[金额],[单位类型],[单位编号]) VALUES (?,?,?,?,?,?,?)")
                 .arg(QString::fromUtf8(table), QString::fromUtf8(categoryField)),
             {stdjh, djh, rq, category, m(je), dwlx, dwbh});
    }
    // Writes one line of a voucher. Lines sharing stdjh belong together, and nothing here checks
    // that debits equal credits.
    static void voucher(int stdjh, const char* rq, const char* km, const char* jf, const char* df)
    {
        exec("INSERT INTO [记帐凭证]([系统单据号],[日期],[明细科目],[借方],[贷方]) VALUES (?,?,?,?,?)", {stdjh, rq, km, m(jf), m(df)});
    }

    static void opening()
    {
        // Opening cash and bank balances are ordinary receipts of their own kind, so the account
        // sums start from 1000 and 5000 without a special case.
        receipt("2024-01-01 00:00:00", "现金", "1000", "现金银行期初建帐");
        receipt("2024-01-01 00:00:00", "工行", "5000", "现金银行期初建帐");
        stock("2024-01-01 00:00:00", "P1", "800", "期初建帐");
        // This 400 is owed by K1 from before the books began. It counts in receivables and opening
        // capital but not in sales income, which reaches 3510 without it.
        wholesale(1, "K1", 0, 0, "2024-01-01 00:00:00", "400", "0", "0", 0);
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[去零],[状态]) "
             "VALUES (1,'G1',0,0,'2024-01-01 00:00:00',250,0,'有效')");
        // 期初值的窗口按行写：资产、负债、权益、待摊费用；长期投资是后来加的资产科目，保存时排在最后
        const char* values[][2] = {{"__资产类", "0"}, {"K-FW", "1000"}, {"K-SB", "500"}, {"__负债类", "0"}, {"K-DQJK", "300"},
                                   {"__权益类", "0"}, {"K-SSZB", "2000"}, {"__待摊费用", "120"}, {"K-CQ", "200"}};
        // Inserting row by row keeps the array order in the ids, which puts K-CQ behind the
        // liabilities and equity.
        for (const auto& v : values)
            exec("INSERT INTO [资产负债权益期初]([科目编号],[金额]) VALUES (?,?)", {v[0], m(v[1])});
    }

    // February supplies the difference between March's month and cumulative columns: sales 1200,
    // cost 720 and wages 300.
    static void february()
    {
        wholesale(2, "K1", 1, 1, "2024-02-10 00:00:00", "1000", "600", "0", 0);
        stock("2024-02-10 00:00:00", "P1", "-600", "批发", 2);
        retail(100, "2024-02-15 10:00:00", "销售", "200", "120");
        receipt("2024-02-15 00:00:00", "现金", "200", "应收款", "零售");
        stock("2024-02-15 00:00:00", "P1", "-120", "零售", 100);
        expense("费用支出", "费用类别", 1, "1", "2024-02-28 00:00:00", "K-GZ", "300");
        // The expense row feeds profit and loss, the payment takes the money out of cash. Without
        // this one, assets would be 300 too high and the balancing profit would be too.
        payment("2024-02-28 00:00:00", "现金", "300", "费用支出");
    }

    static void march()
    {
        // 批发：销售、退货、作废、月末下午的一张（客户丁）
        wholesale(3, "K1", 2, 1, "2024-03-05 00:00:00", "2000", "1200", "0.5", 0);
        stock("2024-03-05 00:00:00", "P1", "-1200", "批发", 3);
        wholesale(4, "K1", 3, 2, "2024-03-20 00:00:00", "-300", "-180", "0", 1);
        stock("2024-03-20 00:00:00", "P1", "180", "批发", 4);
        // The void bill has no stock row, and its 999 would stand out in sales if it were counted.
        wholesale(5, "K1", 4, 3, "2024-03-21 00:00:00", "999", "500", "0", 0, "作废");
        wholesale(6, "K2", 1, 3, "2024-03-31 15:30:00", "500", "300", "0", 0);
        stock("2024-03-31 15:30:00", "P1", "-300", "批发", 6);
        // 进货
        exec("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[合计金额],[去零],[状态]) "
             "VALUES (2,'G1',1,1,'2024-03-03 00:00:00',1500,0.3,'有效')");
        stock("2024-03-03 00:00:00", "P1", "1500", "进货", 2);
        // 零售：两行的销售单、退货单（退款记为负的收款）
        retail(101, "2024-03-10 09:00:00", "销售", "100", "60");
        // Together the two lines make 150 of sales and 90 of cost, matching the one receipt and
        // the one stock row that follow.
        retail(101, "2024-03-10 09:00:00", "销售", "50", "30");
        receipt("2024-03-10 00:00:00", "现金", "150", "应收款", "零售");
        stock("2024-03-10 09:00:00", "P1", "-90", "零售", 101);
        retail(102, "2024-03-12 11:00:00", "退货", "40", "24");
        receipt("2024-03-12 00:00:00", "现金", "-40", "应收款", "零售");
        stock("2024-03-12 11:00:00", "P1", "24", "零售", 102);
        // 收款、付款与结算时的去零
        receipt("2024-03-15 00:00:00", "工行", "1200", "应收款", "客户", "K1");
        payment("2024-03-16 00:00:00", "工行", "1000", "应付款", "供应商", "G1");
        // The 0.5 also stands on bill 3 itself, yet the expected receivable of 2399.5 takes it off
        // once.
        exec("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额],[单据编号]) VALUES "
             "('2024-03-15 00:00:00','K1','客户',0.5,3),('2024-03-16 00:00:00','G1','供应商',0.3,2)");
        // 费用支出（付给供应商乙的房租）、现金的调帐亏损、其它收入的利息
        expense("费用支出", "费用类别", 2, "5", "2024-03-01 00:00:00", "K-FZ", "800", "供应商", "G1");
        payment("2024-03-01 00:00:00", "工行", "800", "费用支出");
        expense("费用支出", "费用类别", 3, "6", "2024-03-25 00:00:00", "__调帐亏损", "10");
        payment("2024-03-25 00:00:00", "现金", "10", "费用支出");
        expense("其它收入", "收入类别", 1, "1", "2024-03-31 00:00:00", "K-LXSR", "25");
        receipt("2024-03-31 00:00:00", "工行", "25", "其它收入");
        // 凭证：工行买设备、房租摊销待摊费用、现金的调帐收入
        voucher(1, "2024-03-08 00:00:00", "K-SB", "300", "0");
        voucher(1, "2024-03-08 00:00:00", "__工行", "0", "300");
        // The bank side of the voucher is repeated as a payment, and the expected 4125 takes the
        // 300 off once.
        payment("2024-03-08 00:00:00", "工行", "300", "记帐凭证");
        voucher(2, "2024-03-30 00:00:00", "K-FZ", "40", "0");
        voucher(2, "2024-03-30 00:00:00", "__待摊费用", "0", "40");
        voucher(3, "2024-03-18 00:00:00", "__现金", "15", "0");
        voucher(3, "2024-03-18 00:00:00", "__调帐收入", "0", "15");
        receipt("2024-03-18 00:00:00", "现金", "15", "记帐凭证");
        // 盘点（第 7 次）：苹果盘盈，梨与苹果盘亏
        stock("2024-03-28 00:00:00", "P1", "12.5", "盘点", 7);
        // Gains and losses are kept apart by row, not netted by product: 12.5 is income and 8 + 2
        // = 10 is loss, although P1 has both.
        stock("2024-03-28 00:00:00", "P2", "-8", "盘点", 7);
        stock("2024-03-28 00:00:00", "P1", "-2", "盘点", 7);
        // 获赠（两行的单据）与赠送、两张调价单、借出
        exec("INSERT INTO [获赠赠送单]([单据编号],[单据类型],[日期],[单位类型],[单位编号],[商品编号],[合计金额]) VALUES "
             "(11,'商品获赠单','2024-03-06 00:00:00','供应商','G1','P1',90),(11,'商品获赠单','2024-03-06 00:00:00','供应商','G1','P2',90),"
             "(12,'商品赠送单','2024-03-07 00:00:00','客户','K1','P1',35)");
        // Both lines of document 11 carry the document total of 90, so it counts once; adding the
        // lines would give 180.
        stock("2024-03-06 00:00:00", "P1", "90", "商品获赠单", 11);
        stock("2024-03-07 00:00:00", "P1", "-35", "商品赠送单", 12);
        exec("INSERT INTO [存货调价单]([单据编号],[日期],[商品编号],[合计调价金额]) VALUES "
             "(21,'2024-03-09 00:00:00','P1',-25),(22,'2024-03-19 00:00:00','P1',40)");
        stock("2024-03-09 00:00:00", "P1", "-25", "存货调价单", 21);
        stock("2024-03-19 00:00:00", "P1", "40", "存货调价单", 22);
        exec("INSERT INTO [借进出单]([单据编号],[单据类型],[日期],[金额]) VALUES (31,'借出单','2024-03-11 00:00:00',60)");
        // Lending moves 60 from stock to 借出商品, which leaves total assets unchanged.
        stock("2024-03-11 00:00:00", "P1", "-60", "借出单", 31);
    }

    // These rows are dated at midnight on the first day after March, so a period end that is one
    // day too late shows up at once.
    static void april()
    {
        wholesale(7, "K1", 5, 1, "2024-04-01 00:00:00", "700", "420", "0", 0);
        stock("2024-04-01 00:00:00", "P1", "-420", "批发", 7);
        voucher(4, "2024-04-01 00:00:00", "K-FZ", "99", "0");
    }
};

} // namespace statements_test
