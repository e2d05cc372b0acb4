#pragma once
// 主数据表按键与文件对齐：导入后表里的行与“清空后按文件次序复制”一样（文件的字段取文件的值，其余字段为 Null），
// 但只动不同的行：键相同而内容不同的行按 rowid 改，文件里没有的行删掉，新的按文件次序加在后面。留下的行
// 不改 rowid（自动编号也不变）。文件里的键有重复或为 Null、主库有键重复、文件没带的字段有缺省值时，照旧清空再复制
// （错误也与之相同）；要删的行比留下的多时也是（整表清空比逐行删、逐个维护索引省）。主库表里没有可留的行时
// （空表，或没有一行的键落在文件键的范围里；在导入的事务里查）不经临时表，直接清空再复制。
#include "exchange/import_copy.h"

namespace imp {

struct Keyed {
    QString table;          // 文件与主库里同名的表
    QString caption;        // 进度窗口上的表名
    QStringList key;        // 主库里不分大小写唯一的键
};

void syncTable(Run& run, const Keyed& spec);

// 商品信息、商品数量的键；kv仓库的键
inline const QStringList kGoodsKey{QStringLiteral("商品编号")};
inline const QStringList kGoodsWarehouseKey{QStringLiteral("商品编号"), QStringLiteral("仓库")};

} // namespace imp
