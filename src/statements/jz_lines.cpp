/*
 * Runs each statement's calculation into a local result and flattens its coded rows into pairs of
 * code and exact amount, without touching a window.
 */
#include "statements/jz_lines.h"
#include "statements/syb.h"
#include "statements/zcfzb.h"

std::optional<std::vector<JzAmount>> zcfzb_jz_lines(const QString& monthText, bool firstClosing)
{
    Zcfzb t;
    if (!zcfzb_refresh(t, monthText, firstClosing)) return std::nullopt;
    std::vector<JzAmount> out;
    // Runs to the longer side, left before right: with 3 asset and 2 liability rows, the last pass
    // adds the asset alone.
    for (size_t r = 0; r < std::max(t.zc.size(), t.fzqy.size()); ++r)
        for (const auto* side : {&t.zc, &t.fzqy})
            if (r < side->size() && !(*side)[r].bh.isEmpty()) out.push_back({(*side)[r].bh, (*side)[r].je.value_or(dao::Money())});
    return out;
}

std::optional<std::vector<JzAmount>> syb_jz_lines(const QString& monthText, bool firstClosing)
{
    Syb t;
    if (!syb_refresh(t, monthText, firstClosing)) return std::nullopt;
    std::vector<JzAmount> out;
    for (const SybLine& l : t.lines)
        if (!l.bh.isEmpty()) out.push_back({l.bh, l.lj.value_or(dao::Money())});
    return out;
}
