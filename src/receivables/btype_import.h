#pragma once
// 接收另一个帐务软件的期初应收应付：它的 Access（Jet）文件里的表 [btype]，每个往来单位一行。
// 客户表格、供应商表格的每一行按编号（[USERCODE]）或名称（[FULLNAME]，都不分大小写）找表里的第一行，
// 客户取 TTL008 + TTL00800，供应商取 TTL009 + TTL00900（各取文字开头的数，空为 0）。只填表格，
// 不存：用户核对后用各页自己的“保 存”。
//
// 读文件只读打开；文件打不开、不是 Access 文件、坏了、没有表 [btype] 或缺一个要用的字段时抛
// dao::DaoError（号码与说明），调用方按错误约定提示，表格一格也不改。
#include "platform/dao/money.h"
#include "receivables/qcysyf.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// [btype] 的一行：要用的字段，金额字段是读成的文字
struct BtypeRow {
    QString code, name;
    QString ttl008, ttl00800, ttl009, ttl00900;
};

// 读文件里 [btype] 的全部行，按表里的顺序（libmdb）
std::vector<BtypeRow> read_btype_mdb(const QString& path);
using BtypeReader = std::function<std::vector<BtypeRow>(const QString& path)>;

// 每个往来单位找到的金额，按 partners 的次序；找不到无值。金额超出范围抛 DaoError（6）
std::vector<std::optional<dao::Money>> btype_amounts(const std::vector<BtypeRow>& btype,
                                                     const std::vector<QcysyfRow>& partners, bool payables);
