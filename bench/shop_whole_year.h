/*
 * Fills an existing, empty set of tables with repeatable data, using one INSERT … SELECT per table
 * over a numbered sequence. Each value is plain arithmetic on the row number i, so apart from the
 * dates, which are counted back from today, two runs with the same part give the same rows. Links
 * between tables hold because the scaled counts also serve as the divisors that produce codes and
 * document numbers. The caller passes an open database and decides about transactions, since none
 * is started here.
 */
#pragma once
// 大店一年的数据（到今天为止的 365 天）：45,000 个客户、2,000 个供应商、500,000 个商品（两个仓库）、
// 2,000,000 行零售、5,000,000 行库存动态、500,000 张批发单（1,000,000 行明细，二十分之一未结清、收款期限
// 三十天）、50,000 张进货单（250,000 行明细，同样的未结清与付款期限）、转仓、盘点、收付款、去零、二十个业务员与
// 业务员商品记录、费用、收入与凭证。part 把每种数量都除以它（日子与仓库不变），小一点的库查计划也够用。
#include "platform/dao/dao.h"
#include "shop_year.h"
#include <QString>

namespace shop_whole_year {

using shop_year::series;

// 第 k 天（0 是一年前的明天，364 是今天）的日期文字
inline QString day_of(const QString& k)
{
    // The inner parentheses let k be a whole expression. Day numbers wrap: 0 and 365 both give the
    // date 364 days ago. arg() fills only %1, so %365 stays an SQL remainder.
    return QStringLiteral("date('now','localtime','-364 days','+'||((%1)%365)||' days')||' 00:00:00'").arg(k);
}

// Expects part to be 1 or more, since it is a divisor, and the tables to be empty, because the
// codes start from the same values on each run.
inline void generate(dao::Database& db, int part = 1)
{
    // n gives the sequence that starts a statement, and count below gives the same number as text.
    // Both round the same way: part = 100 turns 45,000 into 450, and a count smaller than part
    // still gives one row.
    const auto n = [&](int full) { return series(std::max(1, full / part)); };
    const auto count = [&](int full) { return QString::number(std::max(1, full / part)); };
    const QString goods = count(500000), customers = count(45000), suppliers = count(2000);
    // 7919 is prime, so as long as the number of goods is not a multiple of it, any run of that
    // many rows hits each code once, in scattered order. With 500,000 goods row 1 gives 7,919 and
    // row 64 gives 506,816%500,000 = 6,816.
    const QString code = QStringLiteral("printf('SP%06d',(i*7919)%") + goods + ')';   // 第 i 行的商品编号
    // Used for the goods tables themselves: rows 1 to 500,000 give codes 1 to 499,999 and then 0,
    // each once, which is the same range the scattered codes fall in.
    const QString ith = QStringLiteral("printf('SP%06d',i%") + goods + ')';
    // The remainder plus 1 stays within 1 to the number of customers, which are the codes inserted
    // as 'K'||i below; gys does the same for suppliers.
    const QString kh = QStringLiteral("'K'||(i%") + customers + QStringLiteral("+1)");
    const QString gys = QStringLiteral("'G'||(i%") + suppliers + QStringLiteral("+1)");
    const QString ck = QStringLiteral("CASE WHEN i%2=0 THEN '主仓' ELSE '分仓' END");

    db.execute(QStringLiteral("INSERT INTO [仓库信息]([仓库]) VALUES ('主仓'),('分仓')"));
    // Codes run from C1 to C50, and the goods below use i%50+1, so each product has an existing
    // category.
    db.execute(series(50) + QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) SELECT '类别'||i,'C'||i,1,'商品' FROM n"));
    db.execute(n(45000) + QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[总收款],[欠款上限]) "
                                         "SELECT '客户'||i,'K'||i,i%1000,i%900,CASE WHEN i%1000=0 THEN 1 ELSE 0 END FROM n"));
    db.execute(series(20) + QStringLiteral("INSERT INTO [业务员信息]([业务员],[业务员编号],[业务员使用]) SELECT '业务员'||i,'Y'||i,1 FROM n"));
    db.execute(n(2000) + QStringLiteral("INSERT INTO [供应商信息]([供应商],[供应商编号],[总金额],[总付款]) "
                                        "SELECT '供应商'||i,'G'||i,i%1000,i%900 FROM n"));
    // The pieces are joined with + because the SQL is full of remainders: arg() would take i%40
    // for a place marker. The two goods tables and kv仓库 use the same ith and row count, so their
    // rows match one to one.
    db.execute(n(500000) + QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[加权平均价],"
                                          "[最后进货价],[最后进货时间],[删除]) SELECT ") +
               ith + QStringLiteral(",'商品'||i,'规格'||(i%40),printf('69%011d',i),'C'||(i%50+1),(i%500)*0.37,(i%500)*0.4,") +
               day_of(QStringLiteral("i")) + QStringLiteral(",0 FROM n"));
    db.execute(n(500000) + QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],"
                                          "[单位3换算],[数量1],[数量2],[数量3],[零售价1],[进货价1],[批发价1],[最低库存1],[最高库存1]) SELECT ") +
               ith + QStringLiteral(",'个','盒','箱',12,10,1,i%50,i%7,i%3,(i%500)*0.5,(i%500)*0.4,(i%500)*0.45,"
                                    "CASE WHEN i%10=0 THEN 100 ELSE 0 END,200 FROM n"));
    // A product gets one stock row, in 主仓 for even i and in 分仓 for odd i.
    db.execute(n(500000) + QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) SELECT ") + ith + ',' +
               ck + QStringLiteral(",i%30,i%3,0 FROM n"));
    // i/4 is integer division, so rows 4 to 7 form ticket 1. Time of day and 退货 are worked out
    // from i/4 or i, with the kind taken from i/4 so that the lines of a ticket agree. i*365/count
    // spreads the rows over the year in date order, about 5,479 a day at full size.
    db.execute(n(2000000) + QStringLiteral(
        "INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],"
        "[金额],[成本价],[工号],[机器编号],[单位1],[单位2],[单位3]) SELECT i/4,") + day_of(QStringLiteral("i*365/") + count(2000000)) +
               QStringLiteral(",printf('%02d:%02d:00',(i/4)%24,i%60),CASE WHEN (i/4)%20=0 THEN '退货' ELSE '销售' END,") + code +
               QStringLiteral(",'主仓',i%5,0,0,i%5,(i%97)*1.1,(i%5)*(i%97)*1.1,(i%5)*(i%97)*0.8,'E1','0'||(i%3),'个','盒','箱' FROM n"));
    // Quantity and amount use the same test, so both directions work out at 5 a unit: 5 for 25
    // coming in, -2 for -10 going out. Of twenty consecutive rows, seventeen are 零售.
    db.execute(n(5000000) + QStringLiteral("INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额],[业务],[单据编号]) SELECT ") +
               day_of(QStringLiteral("i*365/") + count(5000000)) + ',' + code + ',' + ck +
               QStringLiteral(",CASE WHEN i%3=0 THEN 5 ELSE -2 END,CASE WHEN i%3=0 THEN 25 ELSE -10 END,"
                              "CASE i%20 WHEN 0 THEN '借出单' WHEN 1 THEN '商品获赠单' WHEN 2 THEN '进货' ELSE '零售' END,i/10 FROM n"));
    // 单据：二十分之一未结清，期限是开单后三十天
    const QString wholesale = count(500000), purchases = count(50000);
    // The term starts from -334 days instead of -364 and adds the same day number, which makes it
    // thirty days after the document date. The amounts depend on i%20: document 40 has a total of
    // 420, nothing received and 420 due; document 41 has 430.5, all received and 0 due.
    db.execute(n(500000) + QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[收款期限],"
                                          "[工号],[业务员],[合计金额],[已收款],[去零],[应收款],[退货],[状态],[单据类型],[合计成本价]) SELECT i,") +
               kh + QStringLiteral(",i,i%50,") + day_of(QStringLiteral("i*365/") + wholesale) +
               QStringLiteral(",strftime('%Y年%m月%d日',date('now','localtime','-334 days','+'||((i*365/") + wholesale +
               QStringLiteral(")%365)||' days')),'E1','Y'||(i%20),(i%300)*10.5,CASE WHEN i%20=0 THEN 0 ELSE (i%300)*10.5 END,(i%7)*0.1,"
                              "CASE WHEN i%20=0 THEN (i%300)*10.5 ELSE 0 END,i%25=0,CASE WHEN i%500=0 THEN '作废' ELSE '有效' END,'',"
                              "(i%300)*8 FROM n"));
    // 1+i%500,000 stays within the document numbers, and 1,000,000 rows go round twice, so a
    // document gets two lines that lie far apart in the table. Each is 2*5.25 = 10.5.
    db.execute(n(1000000) + QStringLiteral("INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量1],[数量小计],[单价],[金额],[成本价]) "
                                           "SELECT 1+i%") + wholesale + ',' + code + QStringLiteral(",'主仓',2,2,5.25,10.5,4 FROM n"));
    // Follows the wholesale pattern: the same thirty-day term, and one document in twenty with the
    // full amount still payable.
    db.execute(n(50000) + QStringLiteral("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[付款期限],"
                                         "[工号],[合计金额],[已付款],[去零],[应付款],[退货],[状态],[单据类型]) SELECT i,") +
               gys + QStringLiteral(",i,i%50,") + day_of(QStringLiteral("i*365/") + purchases) +
               QStringLiteral(",strftime('%Y年%m月%d日',date('now','localtime','-334 days','+'||((i*365/") + purchases +
               QStringLiteral(")%365)||' days')),'E1',(i%300)*20,CASE WHEN i%20=0 THEN 0 ELSE (i%300)*20 END,0,"
                              "CASE WHEN i%20=0 THEN (i%300)*20 ELSE 0 END,i%25=0,CASE WHEN i%500=0 THEN '作废' ELSE '有效' END,'' FROM n"));
    // 250,000 rows over 50,000 documents go round five times, giving five lines each of 5*4 = 20.
    db.execute(n(250000) + QStringLiteral("INSERT INTO [进货明细表]([进货单编号],[商品编号],[分发仓库],[数量1],[数量小计],[单价],[金额]) "
                                          "SELECT 1+i%") + purchases + ',' + code + QStringLiteral(",'主仓',5,5,4,20 FROM n"));
    db.execute(n(1000000) + QStringLiteral("INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) "
                                           "SELECT 'Y'||(i%20),") + code + QStringLiteral(",2,10.5,'批发',1+i%") + wholesale + ',' +
               day_of(QStringLiteral("i*365/") + count(1000000)) + QStringLiteral(" FROM n"));
    db.execute(n(50000) + QStringLiteral("INSERT INTO [转仓单]([转仓单编号],[仓库],[转仓仓库],[商品编号],[已转数量小计],[时间]) "
                                         "SELECT 1+i/5,'主仓','分仓',") + code + QStringLiteral(",3,") +
               day_of(QStringLiteral("i*365/") + count(50000)) + QStringLiteral(" FROM n"));
    // i/20000*60 is worked out from the left in whole numbers, so rows 20,000 to 39,999 all fall
    // on day 60 and share one 盘点编号. Counted stock of 9, 10 or 11 against 10 gives a loss, a match
    // or a gain, and 成本价 takes the same sign as -1, 0 or 1.
    db.execute(n(100000) + QStringLiteral("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量1],[盘点前数量小计],[盘点数量1],"
                                          "[盘点数量小计],[盘点时间],[成本价]) SELECT 1+i/20000,'主仓',") + code +
               QStringLiteral(",10,10,9+i%3,9+i%3,") + day_of(QStringLiteral("i/20000*60")) + QStringLiteral(",i%3-1 FROM n"));
    // Here i itself is the day number, so the rows circle the year once every 365 receipts instead
    // of running in date order.
    db.execute(n(150000) + QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) SELECT i,") +
               day_of(QStringLiteral("i")) + ',' + kh + QStringLiteral(",'客户',(i%997)*0.37,'应收款' FROM n"));
    db.execute(n(50000) + QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) SELECT i,") +
               day_of(QStringLiteral("i")) + ',' + gys + QStringLiteral(",'供应商',(i%499)*0.21,'应付款' FROM n"));
    db.execute(n(50000) + QStringLiteral("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额]) SELECT ") + day_of(QStringLiteral("i")) +
               ',' + kh + QStringLiteral(",'客户',(i%9)*0.1 FROM n"));
    db.execute(n(20000) + QStringLiteral("INSERT INTO [费用支出]([系统单据号],[日期],[金额]) SELECT i,") + day_of(QStringLiteral("i")) +
               QStringLiteral(",(i%100)*1.5 FROM n"));
    db.execute(n(5000) + QStringLiteral("INSERT INTO [其它收入]([系统单据号],[日期],[金额]) SELECT i,") + day_of(QStringLiteral("i")) +
               QStringLiteral(",(i%100)*2.5 FROM n"));
    // All rows are booked to '__现金' on the debit side, with amounts from 0 to 346.5.
    db.execute(n(20000) + QStringLiteral("INSERT INTO [记帐凭证]([系统单据号],[日期],[明细科目],[借方]) SELECT i,") +
               day_of(QStringLiteral("i")) + QStringLiteral(",'__现金',(i%100)*3.5 FROM n"));
}

} // namespace shop_whole_year
