#pragma once
// 期间的合计：一段日期里一类业务的金额、一个科目的期初值、一个科目在已结月份月结存表里的数。
// 都只读，合计由数据库算（每个合计一个聚合查询），没有行时为 0；数据库错误抛出 DaoError（调用方按约定
// 提示）。编号与类别都是绑定的参数。闭区间（from ≤ 日 ≤ to，调用方给月末）与半开区间（from ≤ 日 < to，
// 调用方给下月第一天）见各函数；日期按日比较。
// 批发单与进货单：作废的不算；期初单据是两个流水号有一个为 0 的单据。
#include "platform/dao/money.h"
#include "statements/sumreader.h"
#include <QDate>
#include <QHash>
#include <QString>

struct StatementPeriod;

// 客户的收款减付给客户的款（空编号：全部客户）；闭区间
dao::Money calc_kh_skje(SumReader& s, const QString& khbh, const QDate& from, const QDate& to);
// 批发：合计金额，withOpening 为假时不算期初单据；闭区间。去零不在里面（calc_qlje 按去零记录的日期算）
dao::Money calc_kh_xsje(SumReader& s, const QString& khbh, const QDate& from, const QDate& to, bool withOpening);
// 付给供应商的款减供应商的收款；闭区间
dao::Money calc_gys_fkje(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to);
// 进货，同 calc_kh_xsje
dao::Money calc_gys_jhje(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to, bool withOpening);
// 应收款在 from..to 里的变动（空编号：全部客户）：批发（连期初单据）减去零记录减收款加付给客户的款；闭区间。
// 去零按去零记录的日期减，只减一次：导入给有去零的单据记一笔单据那天的，单据收款时给的记在收款那天；单据上的
// [去零] 是它现在的和，不按它算。帐簿的期初、资产负债表与结帐存下的资产负债表都用这一条，与损益表、月结存一致
dao::Money calc_kh_ysk(SumReader& s, const QString& khbh, const QDate& from, const QDate& to);
// 应付款在 from..to 里的变动：进货减去零记录减付款加供应商的收款，去零同上（单据付款时给的记在付款那天）
dao::Money calc_gys_yfk(SumReader& s, const QString& gysbh, const QDate& from, const QDate& to);
// 零售（销售减退货）：mode 1 金额，-1 成本，0 金额减成本，其他 0；按 [时间] 的闭区间
dao::Money calc_ls_je(SumReader& s, const QDate& from, const QDate& to, int mode);
// 批发的合计成本价（期初单据也算）；闭区间
dao::Money calc_pf_cb(SumReader& s, const QString& khbh, const QDate& from, const QDate& to);
// 记帐凭证里明细科目恰为 code 的行：借方减贷方（jd）、贷方减借方（dj）；半开区间
dao::Money calc_kmje_jd(SumReader& s, const QString& code, const QDate& from, const QDate& to);
dao::Money calc_kmje_dj(SumReader& s, const QString& code, const QDate& from, const QDate& to);
// [资产负债权益期初] 里科目的第一行的金额；没有时 0
dao::Money get_km_qc(SumReader& s, const QString& code);
// 月结存表 记帐凭证(YYYY年MM月) 里科目的金额之和：step 0 为该月，1 为上月；没有这张表时 0。
// syb（损益表的行）且那个月是年结存的月份时也是 0
dao::Money get_km_jz(SumReader& s, const QString& code, int year, int month, int step, bool syb);
// 年结存删掉的日子里的月份（yearEnded）只从月结存表算：要用的表（所选的月的；withPrevious 时还有上月的，
// 上月做过年结存时不要）不在时抛出 StatementRefused，说明哪个月的结帐记录不在、删除的单据在哪个备份里
struct StatementRefused {
    QString why;
};
void require_year_end_snapshots(SumReader& s, const StatementPeriod& p, bool withPrevious);
// p.start() 之前的数：有起点时是起点的 记帐凭证 表里科目的金额（syb 同 get_km_jz）；从头算时资产负债表的行
// （syb 假）是期初值，损益表的行 0
dao::Money get_km_before(SumReader& s, const QString& code, const StatementPeriod& p, bool syb);
// 盘点：mode 1 盘盈，-1 盘亏（正数），0 盘盈减盘亏，其他 0；闭区间
dao::Money calc_pd_yk(SumReader& s, const QDate& from, const QDate& to, int mode);
// 去零：有编号时只算这个单位（与单位类型）的，没有编号时 kind 空为全部、否则这一类单位的；闭区间
dao::Money calc_qlje(SumReader& s, const QString& code, const QString& kind, const QDate& from, const QDate& to);

// 同上几个合计的分组形式：每张表读一遍（从头算时顺着存的次序）算出全部往来单位的，键为大写的编号；没有发生的
// 单位不在里面。与逐个单位调用上面的函数得数相同（报表按单位一行时用，免得每个单位问几次数据库）
using PartnerSums = QHash<QString, dao::Money>;
PartnerSums calc_kh_skje_all(dao::Database& db, const QDate& from, const QDate& to);
PartnerSums calc_kh_xsje_all(dao::Database& db, const QDate& from, const QDate& to, bool withOpening);
PartnerSums calc_gys_fkje_all(dao::Database& db, const QDate& from, const QDate& to);
PartnerSums calc_gys_jhje_all(dao::Database& db, const QDate& from, const QDate& to, bool withOpening);
PartnerSums calc_qlje_all(dao::Database& db, const QString& kind, const QDate& from, const QDate& to);
