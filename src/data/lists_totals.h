#pragma once
// 运行合计的唯一改法：未分配款、总收款、总付款、总金额、总去零金额（客户、供应商），收入、支出
// （往来单位），金额（银行帐户）。缓存列表里它们是只读的 lists::RunningTotal。
//
//   add_to_totals(g_khxx, &Kh::bh, khbh, {{&Kh::wfpk, je}, {&Kh::zsk, je}});
//   add_to_totals(g_yhzh, &Yhzh::mc, QStringLiteral("现金"), {{&Yhzh::je, -je}});
//
// 在调用方的事务里（放在 dao::guarded 的过程体里调用）把表里 key 字段等于 value（不分大小写）的
// 第一行的各字段加上增量，一条 UPDATE，别的电脑同时记的数都算数；然后列表里的这一条取表里的新数。
// 调用方的事务回滚时列表从表里重新载入。没有这一行时什么也不改，返回 false。
// 出错时抛 dao::DaoError，由调用方的 dao::guarded 回滚并报告。
//
// 期初值一类的普通金额字段也按代码就地改：
//
//   auto old = replace_on_row(g_khxx, &Kh::bh, khbh, {{&Kh::qcysk, je}});
//
// 在调用方的事务里读出同一行（key 等于 value 的第一行）各字段现在表里的数，一条 UPDATE 写进新值，
// 列表里这一条也取新值（不算这台电脑没存的修改，之后的保存不再写它）。给出写之前表里的数，调用方
// 据此用 add_to_totals 按增量改运行合计；没有这一行时什么也不改，无值。
#include "data/lists_table.h"
#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace lists {
template <class E>
struct TotalDelta {
    RunningTotal E::*field;
    dao::Money amount;
};
template <class E>
struct FieldValue {
    dao::Money E::*field;
    dao::Money value;
};

namespace detail {

template <class E, class M>
QString columnOf(const TableSpec<E>& s, M member)
{
    for (const auto& f : s.fields)
        if (auto m = std::get_if<M>(&f.member); m && *m == member) return f.name;
    throw std::logic_error("field not in the table spec");
}

// 表里 key 字段等于 value（不分大小写）的第一行的 rowid；没有时 Null
template <class E>
dao::Value firstRowOf(dao::Database& db, const TableSpec<E>& s, QString E::*key, const QString& value)
{
    dao::Params params{value};
    QString where = QStringLiteral("[%1]=?").arg(columnOf(s, key));
    if (!s.scopeField.isEmpty()) {
        where += QStringLiteral(" AND [%1]=?").arg(s.scopeField);
        params.push_back(s.scopeValue);
    }
    return db.scalar(QStringLiteral("SELECT rowid FROM [%1] WHERE %2 ORDER BY rowid LIMIT 1").arg(s.table, where), params);
}

// 列表里载入自这一行的条目号；没有时 0
template <class E>
int entryOfRow(CachedList<E>& list, QString E::*key, const QString& value, int64_t rowid)
{
    const auto& track = ListAccess::track(list);
    int i = list.find(key, value);
    if (i && track[size_t(i - 1)].rowid == rowid) return i;
    for (size_t k = 0; k < track.size(); ++k)
        if (track[k].rowid == rowid) return int(k) + 1;
    return 0;
}

} // namespace detail
} // namespace lists

template <class E>
bool add_to_totals(lists::CachedList<E>& list, QString E::*key, const QString& value,
                   std::initializer_list<lists::TotalDelta<E>> deltas)
{
    using namespace lists::detail;
    const lists::TableSpec<E>& s = list.spec();
    dao::Database db = openMain();
    const dao::Value id = firstRowOf(db, s, key, value);
    if (id.isNull()) return false;

    QStringList sets, cols;
    dao::Params params;
    for (const auto& d : deltas) {
        const QString name = columnOf(s, d.field);
        sets << QStringLiteral("[%1]=round(coalesce([%1],0)+?,4)").arg(name);
        cols << '[' + name + ']';
        params.push_back(d.amount);
    }
    params.push_back(id);
    db.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid=?").arg(s.table, sets.join(',')), params);
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE rowid=?").arg(cols.join(','), s.table),
                                         dao::dbOpenSnapshot, {id});

    // 列表里载入自这一行的条目取新数
    list.noteTableAccess();
    auto& entries = ListAccess::entries(list);
    const int i = entryOfRow(list, key, value, id.toLong());
    if (!i) return true;
    int c = 0;
    for (const auto& d : deltas) ListAccess::set(entries[size_t(i - 1)].*d.field, rs.field(c++).toMoney());
    return true;
}

// add_to_totals 没找到行（别的电脑删掉了这个客户、帐户……）时保存不能做：抛 3021，说 what 已不存在，
// 调用方的 dao::guarded 整体回滚并提示
inline void require_totals_row(bool found, const QString& what)
{
    if (!found) throw dao::DaoError(dao::err::NoCurrentRow, what + QStringLiteral(" 已不存在，保存失败。"));
}

template <class E>
std::optional<std::vector<dao::Money>> replace_on_row(lists::CachedList<E>& list, QString E::*key, const QString& value,
                                                      std::initializer_list<lists::FieldValue<E>> values)
{
    using namespace lists::detail;
    const lists::TableSpec<E>& s = list.spec();
    list.noteTableAccess();
    dao::Database db = openMain();
    const dao::Value id = firstRowOf(db, s, key, value);
    if (id.isNull()) return std::nullopt;

    QStringList sets, cols;
    dao::Params params;
    for (const auto& v : values) {
        const QString name = columnOf(s, v.field);
        sets << QStringLiteral("[%1]=?").arg(name);
        cols << '[' + name + ']';
        params.push_back(v.value);
    }
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE rowid=?").arg(cols.join(','), s.table),
                                         dao::dbOpenSnapshot, {id});
    std::vector<dao::Money> stored;
    for (int c = 0; c < int(values.size()); ++c) stored.push_back(rs.field(c).toMoney());
    params.push_back(id);
    db.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid=?").arg(s.table, sets.join(',')), params);

    if (const int i = entryOfRow(list, key, value, id.toLong())) {
        auto& entry = ListAccess::entries(list)[size_t(i - 1)];
        auto& before = ListAccess::track(list)[size_t(i - 1)].before;
        for (const auto& v : values) {
            entry.*v.field = v.value;
            if (before) (*before).*v.field = v.value;
        }
    }
    return stored;
}
