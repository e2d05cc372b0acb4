#include "data/dbfile/rowjudge.h"
#include <algorithm>

RowJudge::RowJudge(pagefile::PageWalk& walk, std::vector<JudgingIndex> indexes)
{
    // 编号列的索引先读，最合适的在前：读得出的第一个说出编号
    std::stable_sort(indexes.begin(), indexes.end(), [](const JudgingIndex& a, const JudgingIndex& b) {
        return !a.numberColumn.isEmpty() && (b.numberColumn.isEmpty() || a.numberRank < b.numberRank);
    });
    std::vector<pagefile::IndexEntry> entries;
    for (const JudgingIndex& index : indexes) {
        const bool named = !index.numberColumn.isEmpty() && numberColumn_.isEmpty();
        entries.clear();
        if (!walk.indexEntries(index.number, index.keys, named, entries)) continue;
        judges_ = true;
        for (const pagefile::IndexEntry& e : entries) rowids_.push_back(e.rowid);
        if (!named) continue;
        numbers_.swap(entries);
        numberColumn_ = index.numberColumn;
    }
    std::sort(rowids_.begin(), rowids_.end());
    rowids_.erase(std::unique(rowids_.begin(), rowids_.end()), rowids_.end());
    std::sort(numbers_.begin(), numbers_.end(), [](const auto& a, const auto& b) { return a.rowid < b.rowid; });
}

bool RowJudge::holds(qint64 rowid) const { return std::binary_search(rowids_.begin(), rowids_.end(), rowid); }

QString RowJudge::numberOf(qint64 rowid) const
{
    const auto it = std::lower_bound(numbers_.begin(), numbers_.end(), rowid, [](const auto& e, qint64 r) { return e.rowid < r; });
    if (it == numbers_.end() || it->rowid != rowid || it->serial == 0) return {};
    pagefile::Field f;
    f.serial = it->serial;
    f.data = reinterpret_cast<const quint8*>(it->key.data());
    f.size = qint64(it->key.size());
    if (f.serial == 7) return QString::number(pagefile::realValue(f), 'g', 15);
    if (f.serial < 12) return QString::number(pagefile::intValue(f)).rightJustified(7, QLatin1Char('0'));     // 单据编号的样子
    if (f.serial % 2 == 1) return QString::fromUtf8(it->key);
    return {};
}
