/*
 * Hands the opening balances out as rows with name and level, and takes them back as plain pairs
 * of code and amount.
 */
#pragma once
// 资产负债权益的期初值：哪些科目列出（资产、负债、权益三类的科目，去掉由别处算出的几个合计科目，
// 最后是待摊费用），各科目在 [资产负债权益期初] 里的金额，以及按科目编号的保存。
#include "common/months.h"
#include "platform/dao/money.h"
#include <QString>
#include <optional>
#include <vector>

struct QcZcfzRow {
    QString mc;                         // 科目名称
    QString bh;                         // 科目编号
    int cc = 1;                         // 层次
    // A stored 0 still counts as a value.
    std::optional<dao::Money> je;       // 表里的期初值；没有这一行时无值
};

// 按缓存的科目表与表里的金额列出；读表出错时已提示，无值
std::optional<std::vector<QcZcfzRow>> qc_zcfz_rows();

// 一个事务里按科目编号写：有的改金额，没有的加，不在列表里的科目的行删掉。已启动结帐时（在事务里再查）
// 提示 kQcClosed（closed）。失败时已提示，表不变
QcSaved save_qc_zcfz(const std::vector<std::pair<QString, dao::Money>>& values);
