/*
 * Declares the memory of sums used during a refresh; its results don't notice later changes in the
 * database, so a new refresh needs a new reader.
 */
#pragma once
// 报表合计的来源：主数据库的一个句柄，记住问过的合计。同一次刷新里 SQL 与参数都相同的合计只问一次
// 数据库（损益表的收入与成本、本月与累计常常用同一张表的同一段）。只读，不开事务：月结在它的事务里
// 调用时读到的是它未提交的行。
#include "platform/dao/dao.h"
#include <QHash>
#include <vector>

class SumReader {
public:
    explicit SumReader(dao::Database& db) : db_(db) {}
    dao::Database& db() const { return db_; }

    // 只有一行的合计查询：各列的值，Null 为 0。错误抛出 DaoError
    const std::vector<dao::Money>& sums(const QString& sql, const dao::Params& params = {});
    dao::Money sum(const QString& sql, const dao::Params& params = {}) { return sums(sql, params).at(0); }

private:
    // Only a reference is held, so the database handle must outlive the reader.
    dao::Database& db_;
    QHash<QString, std::vector<dao::Money>> memo_;
};
