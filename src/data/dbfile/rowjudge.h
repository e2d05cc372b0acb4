#pragma once
// 表的完好索引说表里有哪些行：各个完好、每一项都是这个索引的样子（键的列数加 rowid）、不带 WHERE 的索引里的 rowid。
// 修复只取它们有的 rowid（别的表的叶页、删掉的行回来的空闲页上的行不取），丢了的行按它们数；
// 键的第一列是编号（单据编号、客户编号……）的索引说出丢了的行的编号。
#include "data/dbfile/pagewalk.h"
#include <QString>
#include <vector>

// 表的一个索引：walk 里的序号、键的列数；键只是一个编号列时它的名字与次第（小的先用来说出丢了的行）
struct JudgingIndex {
    int number = 0;
    int keys = 0;
    QString numberColumn;
    int numberRank = 0;
};

class RowJudge {
public:
    RowJudge(pagefile::PageWalk& walk, std::vector<JudgingIndex> indexes);
    // 有完好的索引可以判断
    bool judges() const { return judges_; }
    bool holds(qint64 rowid) const;
    // 完好的索引里的 rowid（排好、不重复）
    const std::vector<qint64>& rowids() const { return rowids_; }
    // 编号列的索引里这一行的编号（整数照单据编号补足 7 位）；没有编号列的索引或它没有这一行时空
    QString numberOf(qint64 rowid) const;
    const QString& numberColumn() const { return numberColumn_; }

private:
    bool judges_ = false;
    std::vector<qint64> rowids_;
    std::vector<pagefile::IndexEntry> numbers_;      // 按 rowid 排好
    QString numberColumn_;
};
