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

} // namespace shop_year
