/*
 * Builds shop data from small pieces: helpers return SQL expressions as text, table functions join
 * them into one INSERT … SELECT, and rows() puts the number sequence in front and runs it. A Shop
 * carries the year and the master-data counts, and must be passed unchanged to the functions that
 * fill one database, since those counts bound the codes that documents refer to. The tables must
 * exist beforehand. The functions can be called separately, except that staff_goods reads what
 * wholesale has written; whole_year calls them in a suitable order.
 */
#pragma once
// 基准共用的一家大店一年的数据，各表连同本系统的索引：每种表一个函数，年份与数量由参数给；whole_year 把它们
// 合成到今天为止的整整一年。批发单与零售小票带报表要排、要并的情形（见 Sales）。
#include "platform/dao/dao.h"
#include <QString>
#include <algorithm>

namespace shop_year {

// 1..n 的数列（接在 INSERT 前面，行号是 i）
inline QString series(int n)
{
    // The first SELECT yields 1 whatever n is, so n = 0 would still give one row.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ").arg(n);
}

// n 行：insert 是读数列 n 的 INSERT … SELECT（n 为 0 时不写）
inline void rows(dao::Database& db, int n, const QString& insert)
{
    // The test is needed because series(0) produces a row. Callers can therefore pass 0 to leave a
    // table empty.
    if (n > 0) db.execute(series(n) + insert);
}

inline QString num(int n) { return QString::number(n); }

// 一年：第一天（SQL 表达式）与天数
struct Year {
    // Placed into the SQL as it stands, so a fixed date has to bring its own quotes.
    const char* first;
    int days;
};
inline constexpr Year k2023{"'2023-01-01'", 365}, k2024{"'2024-01-01'", 366};
inline constexpr Year kToToday{"date('now','localtime','-364 days')", 365};   // 到今天为止的 365 天

// 这一年里第 k 天的日期（k 是表达式，按天数取余）
inline QString date_of(const Year& y, const QString& k)
{
    // In SQLite || binds tighter than %, so the remainder needs its parentheses, and k has its own
    // so that it may be an expression. In k2024, k = 366 wraps back to 2024-01-01.
    return QStringLiteral("date(") + QString::fromUtf8(y.first) + QStringLiteral(",'+'||((") + k + QStringLiteral(")%") + num(y.days) +
           QStringLiteral(")||' days')");
}

// 同上，零点
inline QString day(const Year& y, const QString& k) { return date_of(y, k) + QStringLiteral("||' 00:00:00'"); }

// 第 n 张单据（n 是表达式）的日期与时刻：第 n 天，三分之一零点（只显示日子），其余十点
inline QString sales_day(const Year& y, const QString& n)
{
    // n serves as the day number and also decides the time, so document 3 is at midnight and
    // documents 4 and 5 at ten. arg() fills %1 and leaves %3 as a remainder.
    return date_of(y, n) + QStringLiteral("||CASE WHEN (%1)%3=0 THEN ' 00:00:00' ELSE ' 10:00:00' END").arg(n);
}

// 第 k 天之后三十天，写成 yyyy年MM月dd日（收款、付款期限）
inline QString term(const Year& y, const QString& k)
{
    // The thirty days are added after the day number has wrapped, so a term can run past the
    // year's end: day 365 of 2024 is 2024-12-31 and gives 2025年01月30日.
    return QStringLiteral("strftime('%Y年%m月%d日',") + date_of(y, k) + QStringLiteral(",'+30 days')");
}

// 一家店：年份、商品编号的格式（printf，0 起）与主数据的个数
struct Shop {
    Year year = k2024;
    // Goes between quotes inside SQL's printf, so it needs one integer conversion and no quote
    // character.
    const char* goodsCode = "P%06d";
    // These are row counts and also divisors in the code expressions. They should be above 0,
    // because SQLite gives NULL for a remainder by zero.
    int goods = 500000, customers = 45000, suppliers = 2000, staff = 10;
};

constexpr int kCategories = 50;    // 商品类别 C0…C49
constexpr int kUnpaidEvery = 20;   // 单据每二十张一张未结清

// 第 k 个商品（k 是表达式，0 起）的编号
inline QString goods_code(const Shop& s, const QString& k)
{
    // With the default format, k = 42 gives P000042. k is not reduced here, so the caller keeps it
    // within 0 to goods-1.
    return QStringLiteral("printf('") + QString::fromUtf8(s.goodsCode) + QStringLiteral("',") + k + ')';
}

// 第 i 行的商品，打散在全部商品里
inline QString scattered_goods(const Shop& s) { return goods_code(s, QStringLiteral("(i*7919)%") + num(s.goods)); }

// 第 k 个客户、供应商（k 是表达式，按个数取余）的编号
inline QString customer(const Shop& s, const QString& k)
{
    // The remainder lies in 0 to customers-1, matching the codes partners() inserts as i-1 in the
    // same five-digit form.
    return QStringLiteral("printf('K%05d',(") + k + QStringLiteral(")%") + num(s.customers) + ')';
}
inline QString supplier(const Shop& s, const QString& k) { return QStringLiteral("'G'||((") + k + QStringLiteral(")%") + num(s.suppliers) + ')'; }

// 单据未结清时 x，否则 0（i 是单据号）
inline QString unpaid(int every, const QString& x)
{
    // Pairs with paid(): for the same every and x one of them is x and the other 0, so together
    // they make up the total. With every = 20 and x = (i%300)*10.5, document 20 has 210 unpaid and
    // 0 paid, document 21 has 0 unpaid and 220.5 paid.
    return QStringLiteral("CASE WHEN i%") + num(every) + QStringLiteral("=0 THEN ") + x + QStringLiteral(" ELSE 0 END");
}
// 已结清的部分
inline QString paid(int every, const QString& x)
{
    return QStringLiteral("CASE WHEN i%") + num(every) + QStringLiteral("=0 THEN 0 ELSE ") + x + QStringLiteral(" END");
}

// 五百张一张作废
inline const QString kVoidEvery500 = QStringLiteral("CASE WHEN i%500=0 THEN '作废' ELSE '有效' END");

inline void warehouses(dao::Database& db) { db.execute(QStringLiteral("INSERT INTO [仓库信息]([仓库]) VALUES ('主仓'),('分仓')")); }

// 商品类别 C0…C49 与客户类别 L0…L4
inline void categories(dao::Database& db)
{
    const QString insert = QStringLiteral("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) ");
    // Numbered from 0 because goods() picks a category with i%50, which gives 0 to 49; the
    // customer classes match i%5 in the same way.
    rows(db, kCategories, insert + QStringLiteral("SELECT '类别'||(i-1),'C'||(i-1),1,'商品' FROM n"));
    rows(db, 5, insert + QStringLiteral("SELECT '客户类'||(i-1),'L'||(i-1),1,'客户' FROM n"));
}

// 客户（K00000 起，千分之一有欠款上限）、供应商（G0 起）与业务员（Y0 起）
inline void partners(dao::Database& db, const Shop& s)
{
    // i%5 and i%staff stay within the classes L0 to L4 and the staff codes inserted below. The
    // comparison i%1000=0 is itself the credit limit: 1 for one customer in a thousand, 0 for the
    // rest.
    rows(db, s.customers, QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[类别],[客户业务员],[总金额],[总收款],[欠款上限]) "
                                         "SELECT '客户'||(i-1),printf('K%05d',i-1),'L'||(i%5),'Y'||(i%") +
                              num(s.staff) + QStringLiteral("),i%1000,i%900,i%1000=0 FROM n"));
    rows(db, s.suppliers, QStringLiteral("INSERT INTO [供应商信息]([供应商],[供应商编号],[总金额],[总付款]) "
                                         "SELECT '供应商'||(i-1),'G'||(i-1),i%1000,i%900 FROM n"));
    rows(db, s.staff, QStringLiteral("INSERT INTO [业务员信息]([业务员],[业务员编号],[业务员使用]) SELECT '业务员'||(i-1),'Y'||(i-1),1 FROM n"));
}

// 商品：资料、单位与价格（十个有一个有最低库存）、在主仓或分仓的库存
inline void goods(dao::Database& db, const Shop& s)
{
    // Codes 0 to goods-1, each once. The remainders in scattered_goods and sales_goods fall in the
    // same range, so documents refer to goods that exist.
    const QString code = goods_code(s, QStringLiteral("i-1"));
    rows(db, s.goods, QStringLiteral("INSERT INTO [商品信息]([商品编号],[商品名称],[规格型号],[条形码],[类别],[加权平均价],[最后进货价],"
                                     "[最后进货时间],[删除]) SELECT ") +
                          code + QStringLiteral(",'商品'||i,'规格'||(i%40),printf('69%011d',i),'C'||(i%") + num(kCategories) +
                          QStringLiteral("),(i%500)*0.37,(i%500)*0.4,") + day(s.year, QStringLiteral("i")) + QStringLiteral(",0 FROM n"));
    // The same code expression and row count as the table above and kv仓库 below, so a product has
    // one row in each of the three.
    rows(db, s.goods, QStringLiteral("INSERT INTO [商品数量]([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],"
                                     "[数量1],[数量2],[数量3],[零售价1],[进货价1],[批发价1],[批发价2],[批发价3],[最低库存1],[最高库存1]) SELECT ") +
                          code + QStringLiteral(",'个','盒','箱',12,10,1,i%50,i%7,i%3,(i%500)*0.5,(i%500)*0.4,(i%500)*0.45,(i%500)*0.44,"
                                                "(i%500)*0.43,CASE WHEN i%10=0 THEN 100 ELSE 0 END,200 FROM n"));
    rows(db, s.goods, QStringLiteral("INSERT INTO [kv仓库]([商品编号],[仓库],[数量1],[数量2],[数量3]) SELECT ") + code +
                          QStringLiteral(",CASE WHEN i%2=0 THEN '主仓' ELSE '分仓' END,i%30,i%3,0 FROM n"));
}

// 一年的批发单与零售小票，带报表要排、要并的情形：五张单据有一张里同一个商品有两行，四张有一张的一行是常卖的
// 一千个商品之一（同一个商品一个月里有好几张单据），明细不按单号写入；单价、数量各不相同；十张有一张是退货，
// 五十张有一张是调价单，五百张有一张作废；unpaidEvery 张有一张未结清（收款期限是开单后三十天）；小票四张有一张里
// 同一个商品有两行（单价不同），二十张有一张是退货；三分之一的单据与小票在零点（只显示日子）
struct Sales {
    // docs*docLines and tickets*ticketLines are multiplied as int, so each product has to fit in
    // 32 bits.
    int docs = 120000, docLines = 4;         // 批发单与每张的明细行数
    int tickets = 666667, ticketLines = 3;   // 小票与每张的行数
    int unpaidEvery = kUnpaidEvery;
};

// 单据 d 的第 j 行明细的商品（d、j 是表达式）
inline QString sales_goods(const Shop& shop, const Sales& s, const QString& d, const QString& j)
{
    const QString L = num(s.docLines), G = num(shop.goods);
    return goods_code(shop, QStringLiteral("CASE WHEN ") + d + QStringLiteral("%5=0 AND ") + j + QStringLiteral("=1 THEN (") + d + '*' + L +
                                QStringLiteral(")*7919%") + G + QStringLiteral(" WHEN ") + d + QStringLiteral("%4=1 AND ") + j +
                                QStringLiteral("=2 THEN (") + d + QStringLiteral("%1000)*499%") + G + QStringLiteral(" ELSE (") + d + '*' +
                                L + '+' + j + QStringLiteral(")*7919%") + G + QStringLiteral(" END"));
}

inline void wholesale(dao::Database& db, const Shop& shop, const Sales& s)
{
    // One expression for the total, the paid part and the unpaid part, so the three agree in each
    // document.
    const QString total = QStringLiteral("(i%300)*10.5");
    // The flags depend on different remainders: returns at i%10=0, 调价 at i%50=7, 备注 at i%10=3 and
    // NULL otherwise. A document is therefore at most one of return and price adjustment.
    rows(db, s.docs, QStringLiteral(
        "INSERT INTO [批发总表]([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[收款期限],[业务员],[工号],[合计金额],"
        "[合计成本价],[已收款],[去零],[应收款],[退货],[状态],[单据类型],[机器编号],[备注]) SELECT i,") +
                         customer(shop, QStringLiteral("i*31")) + QStringLiteral(",i%997+1,i%50+1,") + sales_day(shop.year, QStringLiteral("i")) +
                         ',' + term(shop.year, QStringLiteral("i")) + QStringLiteral(",'Y'||(i%") + num(shop.staff) + QStringLiteral("),'E1',") +
                         total + QStringLiteral(",(i%300)*7,") + paid(s.unpaidEvery, total) + QStringLiteral(",(i%7)*0.1,") +
                         unpaid(s.unpaidEvery, total) + QStringLiteral(",i%10=0,") + kVoidEvery500 +
                         QStringLiteral(",CASE WHEN i%50=7 THEN '调价' ELSE '' END,'0'||(i%3),CASE WHEN i%10=3 THEN '备注' END FROM n"));
    // 明细：第 k 行（0 起）是单据 d 的第 j 行，单据按 d 打散写入（不按单号的次序）
    const QString d = QStringLiteral("((k/") + num(s.docLines) + QStringLiteral(")*7919%") + num(s.docs) + QStringLiteral("+1)"),
                  j = QStringLiteral("(k%") + num(s.docLines) + ')';
    // The nested SELECTs name k first, then the product, quantities and price, so the outer one
    // can use a value several times. With 4 lines and 120,000 documents, k = 0 to 3 is document 1
    // and k = 4 to 7 document 7,920; each number comes up once unless docs is a multiple of 7919.
    // Row 1 has q3 = 1 and price 1.25: 120 units, amount 150, cost 105. The factors 12 and 120
    // match the unit sizes in goods().
    rows(db, s.docs * s.docLines, QStringLiteral(
        "INSERT INTO [批发明细表]([批发单编号],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],[成本价]) "
        "SELECT d,g,'主仓',q1,q2,q3,q1+q2*12+q3*120,p,p*(q1+q2*12+q3*120),p*(q1+q2*12+q3*120)*0.7 FROM (SELECT ") + d +
               QStringLiteral(" AS d,") + sales_goods(shop, s, d, j) + QStringLiteral(" AS g,(i-1)%7 AS q1,(i-1)%3 AS q2,(i-1)%11=0 AS q3,"
               "round(1.25+((i-1)*37%97)*0.35,2) AS p FROM (SELECT i,i-1 AS k FROM n))"));
}

inline void retail(dao::Database& db, const Shop& shop, const Sales& s)
{
    // 第 k 行是小票 t 的第 j 行；四张有一张的第 1 行同第 0 行的商品
    const QString lines = num(s.ticketLines), G = num(shop.goods);
    rows(db, s.tickets * s.ticketLines, QStringLiteral(
        "INSERT INTO [零售记录]([单据编号],[时间],[时间time],[内容],[商品编号],[仓库],[数量1],[数量2],[数量3],[数量小计],[单价],[金额],"
        "[成本价],[合计金额],[合计成本价],[工号],[机器编号],[单位1],[单位2],[单位3]) "
        "SELECT t,") + sales_day(shop.year, QStringLiteral("t")) + QStringLiteral(",'10:00:00',CASE WHEN t%20=0 THEN '退货' ELSE '销售' END,") +
               goods_code(shop, QStringLiteral("CASE WHEN t%4=0 AND j=1 THEN (k-1)*7919%") + G + QStringLiteral(" ELSE k*7919%") + G +
                                    QStringLiteral(" END")) +
               QStringLiteral(",'主仓',q,0,0,q,p,p*q,p*q*0.6,p*q*3,p*q*1.8,'E1','0'||(t%3),'个','盒','箱' "
               "FROM (SELECT t,j,k,1+k%4 AS q,round(0.5+(k*53%89)*0.45,2) AS p FROM (SELECT (i-1)/") + lines +
               QStringLiteral("+1 AS t,(i-1)%") + lines + QStringLiteral(" AS j,i-1 AS k FROM n))"));
}

inline void sales(dao::Database& db, const Shop& shop, const Sales& s)
{
    wholesale(db, shop, s);
    retail(db, shop, s);
}

// 业务员商品记录：批发明细每行一条，业务员与日子是它的单据的
inline void staff_goods(dao::Database& db)
{
    // Has to run after wholesale(), since it takes its rows from the two tables written there. The
    // join drops a line without a header and on empty tables inserts nothing.
    db.execute(QStringLiteral("INSERT INTO [业务员商品记录]([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) "
                              "SELECT h.[业务员],d.[商品编号],d.[数量小计],d.[金额],'批发',d.[批发单编号],h.[日期] "
                              "FROM [批发明细表] d JOIN [批发总表] h ON h.[批发单编号]=d.[批发单编号]"));
}

// n 行库存动态，按日子的次序（前台一天天地记），商品打散，主仓分仓各半
inline void stock_journal(dao::Database& db, const Shop& s, int n)
{
    // (i-1)*days/n rises from 0 to at most days-1, so the dates are in order and never wrap. With
    // 5,000,000 rows and 365 days, a day gets about 13,699 rows. Quantity and amount test the same
    // i%3, which keeps 5 a unit in both directions.
    rows(db, n, QStringLiteral("INSERT INTO [库存动态表]([日期],[商品编号],[仓库],[数量],[金额],[业务],[单据编号]) SELECT ") +
                    day(s.year, QStringLiteral("(i-1)*") + num(s.year.days) + '/' + num(n)) + ',' + scattered_goods(s) +
                    QStringLiteral(",CASE WHEN i%2=0 THEN '主仓' ELSE '分仓' END,CASE WHEN i%3=0 THEN 5 ELSE -2 END,"
                                   "CASE WHEN i%3=0 THEN 25 ELSE -10 END,"
                                   "CASE i%20 WHEN 0 THEN '借出单' WHEN 1 THEN '商品获赠单' WHEN 2 THEN '进货' ELSE '零售' END,i/10 FROM n"));
}

// docs 张进货单各 lines 行（明细不按单号写入），与批发单一样有未结清（付款期限三十天）、退货与作废
inline void purchases(dao::Database& db, const Shop& s, int docs, int lines)
{
    // As in wholesale(), one total expression feeds the paid and unpaid parts.
    const QString total = QStringLiteral("(i%300)*20");
    rows(db, docs, QStringLiteral("INSERT INTO [进货总表]([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[付款期限],"
                                  "[工号],[合计金额],[已付款],[去零],[应付款],[退货],[状态],[单据类型]) SELECT i,") +
                       supplier(s, QStringLiteral("i*7")) + QStringLiteral(",i,i%50,") + day(s.year, QStringLiteral("i")) + ',' +
                       term(s.year, QStringLiteral("i")) + QStringLiteral(",'E1',") + total + ',' + paid(kUnpaidEvery, total) +
                       QStringLiteral(",0,") + unpaid(kUnpaidEvery, total) + QStringLiteral(",i%25=0,") + kVoidEvery500 +
                       QStringLiteral(",'' FROM n"));
    // (i-1)%docs+1 gives each document one line per pass, so the lines of a document lie docs rows
    // apart. The inner SELECT names the price so that the amount can reuse it: row 1 costs 13.95,
    // and five of them make 69.75.
    rows(db, docs * lines, QStringLiteral("INSERT INTO [进货明细表]([进货单编号],[商品编号],[分发仓库],[数量1],[数量小计],[单价],[金额]) "
                                          "SELECT (i-1)%") + num(docs) + QStringLiteral("+1,") + scattered_goods(s) +
                               QStringLiteral(",'主仓',5,5,p,p*5 FROM (SELECT i,round(1+(i*37%97)*0.35,2) AS p FROM n)"));
}

// n 行转仓（五行一张，主仓到分仓）
inline void transfers(dao::Database& db, const Shop& s, int n)
{
    // 1+i/5 is a whole-number division with i starting at 1, so rows 1 to 4 belong to slip 1 and
    // rows 5 to 9 to slip 2.
    rows(db, n, QStringLiteral("INSERT INTO [转仓单]([转仓单编号],[仓库],[转仓仓库],[商品编号],[已转数量小计],[时间]) SELECT 1+i/5,'主仓','分仓',") +
                    scattered_goods(s) + QStringLiteral(",3,") + day(s.year, QStringLiteral("(i-1)*") + num(s.year.days) + '/' + num(n)) +
                    QStringLiteral(" FROM n"));
}

// n 行盘点（两万行一次，六十天一次），盈亏各有
inline void counts(dao::Database& db, const Shop& s, int n)
{
    // The division comes first, so the date changes once per 20,000 rows: 39,999 gives day 60 and
    // 40,000 gives day 120. The count is 9, 10 or 11 against 10 before, and i%3-1 gives the
    // matching -1, 0 or 1.
    rows(db, n, QStringLiteral("INSERT INTO [盘点记录表]([盘点编号],[仓库],[商品编号],[盘点前数量1],[盘点前数量小计],[盘点数量1],"
                               "[盘点数量小计],[盘点时间],[成本价]) SELECT 1+i/20000,'主仓',") +
                    scattered_goods(s) + QStringLiteral(",10,10,9+i%3,9+i%3,") + day(s.year, QStringLiteral("i/20000*60")) +
                    QStringLiteral(",i%3-1 FROM n"));
}

// 收款（十行一行是供应商退的款）、付款（四行一行是退给客户的款）与去零（十行一行是供应商的）
inline void money(dao::Database& db, const Shop& s, int receipts, int payments, int roundings)
{
    // 单位编号与单位类型：every 行一行是少见的一种（rareSupplier 时是供应商），其余是另一种
    const auto unit = [&](int every, bool rareSupplier) {
        // Returns two columns joined by a comma, code and kind, both chosen by the same test so
        // that they belong together. The flag becomes index 0 or 1 for the rare kind and 1-r is
        // the other. With unit(10, true), row 10 gives G10 and 供应商, row 11 K00011 and 客户.
        const QString codes[] = {customer(s, QStringLiteral("i")), supplier(s, QStringLiteral("i"))};
        const QString kinds[] = {QStringLiteral("客户"), QStringLiteral("供应商")};
        const int r = rareSupplier;
        const QString rare = QStringLiteral("CASE WHEN i%") + num(every) + QStringLiteral("=0 THEN ");
        return rare + codes[r] + QStringLiteral(" ELSE ") + codes[1 - r] + QStringLiteral(" END,") + rare + '\'' + kinds[r] +
               QStringLiteral("' ELSE '") + kinds[1 - r] + QStringLiteral("' END");
    };
    rows(db, receipts, QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[单位编号],[单位类型],[收款金额],[单据类型]) SELECT i,") +
                           day(s.year, QStringLiteral("i")) + ',' + unit(10, true) + QStringLiteral(",(i%997)*0.37,'应收款' FROM n"));
    // The roles are reversed here: suppliers are the usual payees, and every fourth row goes to a
    // customer.
    rows(db, payments, QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[单位编号],[单位类型],[付款金额],[单据类型]) SELECT i,") +
                           day(s.year, QStringLiteral("i")) + ',' + unit(4, false) + QStringLiteral(",(i%499)*0.21,'应付款' FROM n"));
    rows(db, roundings, QStringLiteral("INSERT INTO [去零记录]([日期],[单位编号],[单位类型],[去零金额]) SELECT ") + day(s.year, QStringLiteral("i")) +
                            ',' + unit(10, true) + QStringLiteral(",(i%9)*0.1 FROM n"));
}

// 费用、其它收入与记帐凭证（现金）
inline void books(dao::Database& db, const Shop& s, int expenses, int incomes, int vouchers)
{
    // Shared middle of the three statements. It begins with a space and ends with a comma, so each
    // caller adds just its remaining columns.
    const QString dated = QStringLiteral(" SELECT i,") + day(s.year, QStringLiteral("i")) + ',';
    rows(db, expenses, QStringLiteral("INSERT INTO [费用支出]([系统单据号],[日期],[金额])") + dated + QStringLiteral("(i%100)*1.5 FROM n"));
    rows(db, incomes, QStringLiteral("INSERT INTO [其它收入]([系统单据号],[日期],[金额])") + dated + QStringLiteral("(i%100)*2.5 FROM n"));
    rows(db, vouchers, QStringLiteral("INSERT INTO [记帐凭证]([系统单据号],[日期],[明细科目],[借方])") + dated +
                           QStringLiteral("'__现金',(i%100)*3.5 FROM n"));
}

// 大店到今天为止的 365 天：45,000 个客户、2,000 个供应商、二十个业务员、500,000 个商品（两个仓库）、500,000 张批发单
// （1,000,000 行明细与同样多的业务员商品记录）、500,000 张小票（2,000,000 行零售）、5,000,000 行库存动态、
// 50,000 张进货单（250,000 行明细）、转仓、盘点、收付款、去零、费用、收入与凭证。part 把每种数量都除以它
// （日子、仓库、类别与业务员不变），小一点的库查计划也够用
inline void whole_year(dao::Database& db, int part = 1)
{
    // part is a divisor and must be 1 or more. A count smaller than part still gives one row, so
    // none of the tables is left empty and the divisors stay above 0.
    const auto n = [part](int full) { return std::max(1, full / part); };
    // The scaled counts go into the Shop once, and the calls below take it from there, so codes
    // stay within the master data for any part.
    const Shop s{kToToday, "SP%06d", n(500000), n(45000), n(2000), 20};
    warehouses(db);
    categories(db);
    partners(db, s);
    goods(db, s);
    // Two lines a document and four a ticket replace the defaults, while unpaidEvery keeps its
    // own. With part = 100 this is 5,000 documents with 10,000 lines and 5,000 tickets with
    // 20,000.
    sales(db, s, {.docs = n(500000), .docLines = 2, .tickets = n(500000), .ticketLines = 4});
    // Must stay after sales(), whose wholesale rows it copies.
    staff_goods(db);
    stock_journal(db, s, n(5000000));
    purchases(db, s, n(50000), 5);
    transfers(db, s, n(50000));
    counts(db, s, n(100000));
    money(db, s, n(150000), n(50000), n(50000));
    books(db, s, n(20000), n(5000), n(20000));
}

} // namespace shop_year
