/*
 * Holds, for one table, the column positions and text values that mark a row as another table's. A
 * default-constructed object has no rules, so heldBy answers false for it.
 */
#pragma once
// 只有别的表写得出的值：一行有这样的值时它是那张表的行（别的表的叶页抄在了这张表的页上），与索引怎样合、那张表的
// 索引认不认得它（停在改动之前的抄来的页）都一样。修复按页定一页是不是别的表的时用它（salvage.cpp）。
// 一张小表：表、列与只在另一张表的这一列里写得出的值，例如付款单的单据类型“应收款”是收款单的
#include "data/dbfile/pagefile.h"
#include <QString>
#include <QStringList>
#include <vector>

class ForeignValues {
public:
    ForeignValues() = default;
    // table：表名；columns：表的各列的名字（记录里的次序）
    ForeignValues(const QString& table, const QStringList& columns);
    // 行（fields：记录的各列，encoding：库的文字编码）有只有别的表写得出的值
    bool heldBy(const std::vector<pagefile::Field>& fields, int encoding) const;

private:
    struct Rule {
        int column;
        QStringList values;
    };
    std::vector<Rule> rules_;
};
