/*
 * Turns a flat, pre-order list of accounts into a tree by working out each entry's parent from the
 * level numbers. The constructor does this once; the lookups then walk the finished parent links
 * or scan the list in order.
 */
#include "statements/chart.h"
#include "data/lists_kjkm.h"

Chart::Chart(std::vector<Lb> entries) : entries_(std::move(entries))
{
    parent_.assign(entries_.size(), -1);
    children_.assign(entries_.size(), 0);
    int prev = -1, cur = 0;         // 上一条与它在树里的实际层次
    for (int i = 0; i < size(); ++i) {
        const int cc = at(i).cc;
        int up = -1;
        if (prev < 0 || cc <= 1) {
            cur = 1;
        } else if (cc > cur) {
            up = prev;
            ++cur;
        } else {
            // Climbs from the previous entry to the one on the wanted level, whose parent is then
            // shared. With levels 1, 2, 3, 2 the last entry climbs from the third to the second
            // and gets the first as parent.
            while (cur > cc && parent(prev) >= 0) {
                prev = parent(prev);
                --cur;
            }
            up = parent(prev);
            if (up < 0) cur = 1;
        }
        parent_[size_t(i)] = up;
        if (up >= 0) ++children_[size_t(up)];
        prev = i;
    }
}

Chart Chart::cached()
{
    std::vector<Lb> entries;
    for (const Lb& e : g_kjkm) entries.push_back(e);
    return Chart(std::move(entries));
}

int Chart::find(const QString& code) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).bh.compare(code, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::vector<int> Chart::branch(const QString& head) const
{
    std::vector<int> out;
    const int s = find(head);
    if (s < 0) return out;
    // The head is taken even when its own level is 1; without i == s such a branch would be empty.
    for (int i = s; i < size() && (i == s || at(i).cc != 1); ++i) out.push_back(i);
    return out;
}

QString Chart::path(int i) const
{
    QStringList names;
    // A negative i gives an empty path, while classOf() needs a valid index.
    for (; i >= 0; i = parent(i)) names.prepend(at(i).mc);
    return names.join('\\');
}

QString Chart::classOf(int i) const
{
    while (parent(i) >= 0) i = parent(i);
    return at(i).bh;
}

QString indented_name(const Lb& e) { return QString(6 * std::max(e.cc - 1, 0), ' ') + e.mc; }
