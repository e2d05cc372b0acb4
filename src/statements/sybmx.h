/*
 * Declares the ledger row and the single function that returns a month's rows ready for display,
 * sorted and with balances.
 */
#pragma once
// 记帐科目明细帐的行：损益表一行在一个日历月里的期初（之前的累计）与每一笔：内建科目的单据或记录
// （批发单与零售单、盘点、去零、获赠与赠送、存货调价），再加上记在这个编号上的凭证行、费用支出与其它收入。
// 各笔按日期（日期相同时按业务类型、单据号）排序，逐行余额 = 期初 + 增加 − 减少，都按准确的金额算。
// 单位编号或合计为空（Null）的单据照样列出：名称为空，金额为 0。
#include "accounting/xjyhrjz.h"
#include "platform/dao/money.h"
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

struct SybmxRow {
    QDateTime rq;                       // 排序用
    QString rqText;                     // 日期格：存的日期（有时刻时带时刻）；期初一行为月份文字
    QString ywlx, dwmc, lsh;            // 业务类型、单位名称、单据流水号
    // Voucher rows carry both amounts and document rows usually one; an absent one counts as zero
    // in the balance.
    std::optional<dao::Money> zj, js;   // 增加金额、减少金额；没有时格子为空
    dao::Money ye;                      // 余额
    // Kept as a number beside the displayed lsh, which may be padded or, for wholesale, joined
    // from two numbers.
    std::optional<qint64> djbh;         // 查看单据用的编号（隐藏的一列）；期初一行没有
    QStringList cells() const;          // 八格的文字，金额按 g_dj_xsd
};

// code：科目编号；zc：支出类的行（凭证的借方为增加），否则收入类（贷方为增加）；monthText：月份文字；
// qc：期初。第一行是期初。销售、销售成本与获赠、赠送、调价的单据按 progress 数（可取消：取消后这一种
// 不再列，已列的照样排序、结余）。数据库错误已提示，月份读不成时也按约定提示，无值；月份在年结存删掉的
// 日子里时说明原因（common/year_end.h），无值。
std::optional<std::vector<SybmxRow>> sybmx_rows(const QString& code, bool zc, const QString& monthText, dao::Money qc,
                                                const JournalProgress& progress = {});
