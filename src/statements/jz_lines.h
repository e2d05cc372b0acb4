/*
 * Declares the pair of code and amount and the two functions that calculate it per statement; a
 * missing optional means failure, an empty vector means no coded rows.
 */
#pragma once
// 月结要存进 记帐凭证(YYYY年MM月) 的数，按准确的金额，不经表格的文字：资产负债表每一行左边与右边的
// （科目编号、期末数），损益表每一行的（科目编号、累计金额）；只有有编号的行，空格为 0，期初资本与利润
// 两行也在（利润不论当前员工能不能看都算出）。月结在它的事务里调用，读到它未提交的行。
// 任何一个合计失败时已提示，无值：月结据此失败，不会把算不出的数存成 0。
#include "platform/dao/money.h"
#include <QString>
#include <optional>
#include <vector>

struct JzAmount {
    QString code;
    dao::Money je;
};

std::optional<std::vector<JzAmount>> zcfzb_jz_lines(const QString& monthText, bool firstClosing);
std::optional<std::vector<JzAmount>> syb_jz_lines(const QString& monthText, bool firstClosing);
