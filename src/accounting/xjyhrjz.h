#pragma once
// 现金银行日记帐：汇总（每个帐户起始日期前的余额、期间的收入与支出、结余，然后“银行合计”与“ 合 计 ”）
// 与一个帐户的明细（期初结存、期间的收款、每天一行的前台零售、付款、逐行余额、期末结存）。
// 都从 [收款单]、[付款单] 按帐户名称读，帐户余额不参与。两者的期间相同：s 日零点到 e 日末
// （e 日有时刻的行也算在内），所以明细的期末余额总等于汇总同一帐户的结余。
#include "platform/dao/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace dialogs {
class ProcRun;
}

// 读取的进度与取消：一遍读取有 total 行时先 start(total)，第 i 行（1 起）之前 step(i)；
// step 为假即取消：这一行不做，以后也不再读。没给的函数不调用
struct JournalProgress {
    std::function<void(int total)> start;
    std::function<bool(int i)> step;
};
// 窗口用：可取消的进度窗口（一次刷新一个）
JournalProgress journal_progress(dialogs::ProcRun& run);

struct JournalLine {
    QString mc;                         // 帐户名称或合计行的名称
    dao::Money qc, sr, zc;              // 期初、本期收入、本期支出
    dao::Money jy() const { return qc + sr - zc; }     // 结余
};

// 帐户按缓存列表的次序，一个帐户一步；取消时已做的帐户之后照样有两个合计行。
// 数据库错误已提示，无值。
std::optional<std::vector<JournalLine>> journal_summary(const QDate& s, const QDate& e,
                                                        const JournalProgress& progress = {});

struct JournalDetailLine {
    QString rq, djh, ywlx;                  // 开单日期、单据号、业务类型
    std::optional<dao::Money> sr, zc;       // 收入、支出；没有时格子为空
    dao::Money ye;                          // 余额
    QStringList cells() const;              // 六格的文字，金额按 g_dj_xsd
};

// 帐户 account（照原样）的明细：期初结存，期间的收款（零售以外）、每个零售日期一行“当日合计”、付款，
// 按六格的文字（不分大小写）从左到右排序，逐行余额，期末结存。余额与合计按准确的金额算。
// 三遍读取（收款、零售日期、付款）各按 progress；取消后不再读，已读的行照样排序、结余、收尾。
// 数据库错误已提示，无值。
std::optional<std::vector<JournalDetailLine>> journal_detail(const QString& account, const QDate& s, const QDate& e,
                                                             const JournalProgress& progress = {});
