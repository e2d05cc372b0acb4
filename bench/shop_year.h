#pragma once
// 几个基准共用的一年的数据（一个大商店的样子），各表连同本系统的索引：
// 商品与零售（综合查询）、客户与批发单（应收款）、库存动态（库存报表）。备份基准把它们合在一起。
#include "platform/dao/dao.h"
#include <QString>

namespace shop_year {

// 1..n 的数列（接在 INSERT 前面，行号是 i）
inline QString series(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n);
}

// 2023 年里第 i 行的日子（i 是表达式）
inline QString day(const char* i)
{
    return QStringLiteral("date('2023-01-01', '+'||(%1%365)||' days')||' 00:00:00'").arg(QString::fromUtf8(i));
}

// 2024 年里第 i 行的日子
inline const QString kDay2024 = QStringLiteral("date('2024-01-01','+'||((i*31)%366)||' days')||' 00:00:00'");

// 500,000 个商品（编号 P000001 起）与一年 2,000,000 行零售记录
inline void goods_and_retail(dao::Database& db)
{
    db.execute(QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES ('食品','01',1,'商品'),('日用','02',1,'商品'),"
                              "('文具','03',1,'商品')"));
    db.execute(series(500000) + QStringLiteral(
        "INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[加权平均价],[最后进货价],[最后进货时间],[删除]) "
        "SELECT printf('P%06d',i), '商品'||i, '规格'||(i%40), printf('69%011d',i), printf('0%d',i%3+1), (i%500)*0.37, "
        "(i%500)*0.4, date('2023-01-01','+'||(i%365)||' days')||' 00:00:00', 0 FROM n"));
    db.execute(series(500000) + QStringLiteral(
        "INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],[数量1],[数量2],[数量3],"
        "[零售价1],[进货价1],[批发价1],[批发价2],[批发价3],[最低库存1]) "
        "SELECT printf('P%06d',i), '个','盒','箱', 12, 10, 1, i%50, i%7, i%3, (i%500)*0.5, (i%500)*0.4, (i%500)*0.45, "
        "(i%500)*0.44, (i%500)*0.43, CASE WHEN i%10=0 THEN 100 ELSE 0 END FROM n"));
    db.execute(series(2000000) + QStringLiteral(
        "INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],"
        "[工号],[机器编号],[单位1],[单位2],[单位3]) "
        "SELECT i/4, date('2023-01-01','+'||((i/4)%365)||' days')||' 00:00:00', printf('%02d:%02d:00',(i/4)%24,i%60), "
        "CASE WHEN (i/4)%20=0 THEN '退货' ELSE '销售' END, printf('P%06d',(i*7)%500000+1), '主仓', i%5, 0, 0, i%5, "
        "(i%97)*1.1, (i%5)*(i%97)*1.1, 'E1', '0'||(i%3), '个','盒','箱' FROM n"));
}

// 50,000 个客户、一年里 500,000 张批发单（十分之一未结清，收款期限三十天）、200,000 行收付款、50,000 条去零记录，
// 五月已结帐（应收款(2023年05月) 每个客户一行）
inline void customers_and_wholesale(dao::Database& db)
{
    db.execute(series(50000) + QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[总金额],[总收款],[欠款上限]) "
                                              "SELECT '客户'||i, 'K'||i, i%1000, i%900, CASE WHEN i%1000=0 THEN 1 ELSE 0 END FROM n"));
    db.execute(series(500000) + QStringLiteral("INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],"
                                               "[收款期限],[合计金额],[去零],[应收款],[退货],[状态]) SELECT i, 'K'||(i%50000+1), i, i%50, ") +
               day("i") + QStringLiteral(", strftime('%Y年%m月%d日', date('2023-01-31', '+'||(i%365)||' days')), (i%300)*10.5, (i%7)*0.1, "
                                         "CASE WHEN i%10=0 THEN (i%300)*10.5 ELSE 0 END, 0, CASE WHEN i%500=0 THEN '作废' ELSE '有效' END FROM n"));
    db.execute(series(150000) + QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) "
                                               "SELECT i, ") + day("i") + QStringLiteral(", 'K'||(i%50000+1), '客户', (i%997)*0.37, '应收款' FROM n"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) "
                                              "SELECT i, ") + day("i") + QStringLiteral(", 'K'||(i%50000+1), '客户', (i%499)*0.21, '应付款' FROM n"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额]) SELECT ") + day("i") +
               QStringLiteral(", 'K'||(i%50000+1), '客户', (i%9)*0.1 FROM n"));
    db.execute(QStringLiteral("CREATE TABLE [应收款(2023年05月)]([客户编号] TEXT,[合计金额] REAL,[去零金额] REAL,[已收款] REAL,[应收款] REAL)"));
    db.execute(series(50000) + QStringLiteral("INSERT INTO [应收款(2023年05月)]([客户编号],[应收款]) SELECT 'K'||i, (i%777)*1.3 FROM n"));
    db.execute(QStringLiteral("INSERT INTO [结帐月份]([结帐月份]) VALUES ('2023年05月')"));
}

// rows 行 2024 年的库存动态；code 是第 i 行的商品编号的表达式
inline void stock_journal(dao::Database& db, int rows, const QString& code)
{
    db.execute(series(rows) +
               QStringLiteral("INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额],[业务]) SELECT ") + kDay2024 +
               QStringLiteral(",") + code +
               QStringLiteral(",CASE WHEN i%2=0 THEN '主仓' ELSE '分仓' END,CASE WHEN i%3=0 THEN 5 ELSE -2 END,"
                              "CASE WHEN i%3=0 THEN 25 ELSE -10 END,"
                              "CASE i%20 WHEN 0 THEN '借出单' WHEN 1 THEN '商品获赠单' ELSE '批发' END FROM n"));
}

// 一年的批发单与零售小票（2024 年），带报表要排、要并的情形：五张单据有一张里同一个商品有两行，四张有一张的
// 一行是常卖的一千个商品之一（同一个商品一个月里有好几张单据），明细不按单号写入；单价、数量各不相同；十张
// 有一张是退货，五十张有一张是调价单；小票四张有一张里同一个商品有两行（单价不同），二十张有一张是退货；
// 三分之一的单据与小票在零点（只显示日子）。商品编号是 printf(goodsCode, 0..goods-1)
struct Sales {
    const char* goodsCode = "P%06d";
    int goods = 500000, customers = 45000, staff = 10;
    int docs = 120000, docLines = 4;           // 批发单与每张的明细行数
    int tickets = 666667, ticketLines = 3;     // 小票与每张的行数
};

// 第 n 张单据（n 是表达式）的日期与时刻：2024 年里的第 n%366 天，三分之一零点，其余十点
inline QString sales_day(const QString& n)
{
    return QStringLiteral("date('2024-01-01','+'||((%1)%366)||' days')||CASE WHEN (%1)%3=0 THEN ' 00:00:00' ELSE ' 10:00:00' END")
        .arg(n);
}

// 单据 d 的第 j 行明细的商品（d、j 是表达式）
inline QString sales_goods(const Sales& s, const QString& d, const QString& j)
{
    const QString L = QString::number(s.docLines), G = QString::number(s.goods);
    return QStringLiteral("printf('") + QString::fromUtf8(s.goodsCode) + QStringLiteral("',CASE WHEN ") + d + QStringLiteral("%5=0 AND ") +
           j + QStringLiteral("=1 THEN (") + d + '*' + L + QStringLiteral(")*7919%") + G + QStringLiteral(" WHEN ") + d +
           QStringLiteral("%4=1 AND ") + j + QStringLiteral("=2 THEN (") + d + QStringLiteral("%1000)*499%") + G + QStringLiteral(" ELSE (") +
           d + '*' + L + '+' + j + QStringLiteral(")*7919%") + G + QStringLiteral(" END)");
}

inline void sales(dao::Database& db, const Sales& s)
{
    const QString docs = QString::number(s.docs);
    db.execute(series(s.docs) + QStringLiteral(
        "INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[业务员],[工号],[合计金额],[合计成本价],"
        "[已收款],[去零],[退货],[状态],[单据类型],[机器编号]) SELECT i,printf('K%05d',(i*31)%") + QString::number(s.customers) +
               QStringLiteral("),i%997+1,i%50+1,") + sales_day(QStringLiteral("i")) + QStringLiteral(",'Y'||(i%") +
               QString::number(s.staff) + QStringLiteral("),'E1',(i%300)*10.5,(i%300)*7,0,(i%7)*0.1,i%10=0,'有效',"
                                                           "CASE WHEN i%50=7 THEN '调价' ELSE '' END,'0'||(i%3) FROM n"));
    // 明细：第 k 行（0 起）是单据 d 的第 j 行，单据按 d 打散写入（不按单号的次序）
    const QString d = QStringLiteral("((k/") + QString::number(s.docLines) + QStringLiteral(")*7919%") + docs + QStringLiteral("+1)"),
                  j = QStringLiteral("(k%") + QString::number(s.docLines) + ')';
    db.execute(series(s.docs * s.docLines) + QStringLiteral(
        "INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],[成本价]) "
        "SELECT d,g,'主仓',q1,q2,q3,q1+q2*12+q3*120,p,p*(q1+q2*12+q3*120),p*(q1+q2*12+q3*120)*0.7 FROM (SELECT ") + d +
               QStringLiteral(" AS d,") + sales_goods(s, d, j) + QStringLiteral(" AS g,(i-1)%7 AS q1,(i-1)%3 AS q2,(i-1)%11=0 AS q3,"
               "round(1.25+((i-1)*37%97)*0.35,2) AS p FROM (SELECT i,i-1 AS k FROM n))"));
    // 零售：第 k 行是小票 t 的第 j 行；四张有一张的第 1 行同第 0 行的商品
    const QString lines = QString::number(s.ticketLines);
    db.execute(series(s.tickets * s.ticketLines) + QStringLiteral(
        "INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],"
        "[成本价],[合计金额],[合计成本价],[工号],[机器编号],[单位1],[单位2],[单位3]) "
        "SELECT t,") + sales_day(QStringLiteral("t")) + QStringLiteral(",'10:00:00',CASE WHEN t%20=0 THEN '退货' ELSE '销售' END,"
               "printf('") + QString::fromUtf8(s.goodsCode) + QStringLiteral("',CASE WHEN t%4=0 AND j=1 THEN (k-1)*7919%") + QString::number(s.goods) +
               QStringLiteral(" ELSE k*7919%") + QString::number(s.goods) +
               QStringLiteral(" END),'主仓',q,0,0,q,p,p*q,p*q*0.6,p*q*3,p*q*1.8,'E1','0'||(t%3),'个','盒','箱' "
               "FROM (SELECT t,j,k,1+k%4 AS q,round(0.5+(k*53%89)*0.45,2) AS p FROM (SELECT (i-1)/") + lines +
               QStringLiteral("+1 AS t,(i-1)%") + lines + QStringLiteral(" AS j,i-1 AS k FROM n))"));
}

} // namespace shop_year
