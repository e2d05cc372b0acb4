#pragma once
// 导入用的按商品与仓库的临时表：文件里的对先逐行放进主库连接上的这张表（只本连接看得见），
// 合并再用几条语句一次做完所有的对。两列都不分大小写，按 (商品编号, 仓库) 有索引
// （行都放进去之后才建，一次排好，不逐行维护）。
// 表建在导入的事务里：回滚时一起消失，对象销毁时删表。
#include "platform/dao/dao.h"
#include <vector>

namespace imp {

using dao::Money;

class PairTable {
public:
    // 列：[序]（调用方给的次序，各不相同；表按它存放，ORDER BY [序] 不必另排）、[商品编号]、[仓库]、[数量1..3]、
    // [不用]、[首]、[末]（0/1 的标记）
    struct Row {
        qint64 seq = 0;
        QString spbh, ck;
        Money c1, c2, c3;
        bool notUsed = false, first = false, last = false;
    };

    // 建表，按次序放进 rows，再建索引
    PairTable(dao::Database& main, const std::vector<Row>& rows);
    ~PairTable();
    PairTable(const PairTable&) = delete;
    PairTable& operator=(const PairTable&) = delete;

    static const QString& name();                   // temp.[…]，可直接写进 SQL，别名自取
    // "t.[商品编号]=a.[商品编号] AND t.[仓库]=a.[仓库]"：t 是这张表的别名，a 是主库表的别名
    static QString samePair(const QString& t, const QString& a);

private:
    dao::Database& db_;
};

} // namespace imp
