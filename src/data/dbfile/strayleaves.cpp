/*
 * Decides which table gets each stray leaf page when several could own it. settle_strays collects
 * the candidate tables, asks for one judge per table, and has heldRows count the rows on each page
 * that the judge confirms. The counts then pick the owner, which is handed back to the walk
 * through giveStray.
 */
#include "data/dbfile/strayleaves.h"
#include <algorithm>
#include <string>

namespace {

// 页上落在表的缺口里、judge 的索引认得的行
qint64 heldRows(pagefile::PageWalk& walk, const pagefile::PageFile& file, int table, quint32 pgno, RowJudge& judge)
{
    pagefile::Page page;
    pagefile::BtreePage bp;
    if (!file.read(pgno, page) || !bp.parse(page, pgno, file.usable())) return 0;
    std::string payload;
    std::vector<pagefile::Field> fields;
    qint64 held = 0;
    for (int i = 0; i < bp.cells; ++i) {
        pagefile::TableCell cell;
        if (!pagefile::tableCell(page, bp.cellAt(page, i), file.usable(), &cell) || !walk.inGap(table, cell.rowid) || !judge.holds(cell.rowid))
            continue;
        const quint8* record = walk.record(cell, payload);
        if (!record || !pagefile::parseRecord(record, cell.size, fields) || !judge.fits(fields)) continue;
        const RowJudge::Agreement a = judge.compare(cell.rowid, fields);
        // A row needs some agreement and no contradiction; one with neither is no evidence and is
        // not counted.
        if (a.agree && !a.disagree) ++held;
    }
    return held;
}

} // namespace

void settle_strays(pagefile::PageWalk& walk, const pagefile::PageFile& file, const std::function<std::unique_ptr<RowJudge>(int table)>& judgeFor)
{
    const std::vector<pagefile::StrayLeaf>& strays = walk.strays();
    if (strays.empty()) return;
    std::vector<int> tables;
    for (const pagefile::StrayLeaf& s : strays) tables.insert(tables.end(), s.tables.begin(), s.tables.end());
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    // 每页：各张可能的表（与 StrayLeaf::tables 同序）的索引认得它的几行，没有索引判断的表 -1
    std::vector<std::vector<qint64>> held(strays.size());
    for (size_t i = 0; i < strays.size(); ++i) held[i].assign(strays[i].tables.size(), -1);
    for (int table : tables) {
        const std::unique_ptr<RowJudge> judge = judgeFor(table);
        // The table keeps its -1 on every page, which the choice below treats differently from a
        // judged 0.
        if (!judge || !judge->judges()) continue;
        for (size_t i = 0; i < strays.size(); ++i) {
            const auto at = std::find(strays[i].tables.begin(), strays[i].tables.end(), table);
            if (at != strays[i].tables.end()) held[i][size_t(at - strays[i].tables.begin())] = heldRows(walk, file, table, strays[i].page, *judge);
        }
    }
    for (size_t i = 0; i < strays.size(); ++i) {
        const std::vector<qint64>& h = held[i];
        const auto most = std::max_element(h.begin(), h.end()), unjudged = std::find(h.begin(), h.end(), -1);
        // Confirmed rows decide first: {0, 2, -1} picks the second table. If there are none, a
        // table that could not be judged beats one whose judge confirmed nothing, so {0, -1} picks
        // the second and {0, 0} the first. Equal counts go to the earlier table.
        const auto chosen = *most > 0 ? most : unjudged != h.end() ? unjudged : h.begin();
        walk.giveStray(strays[i].page, strays[i].tables[size_t(chosen - h.begin())]);
    }
}
