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
#include "data/lists_table.h"
#include <initializer_list>
#include <stdexcept>

namespace lists {
template <class E>
struct TotalDelta {
    RunningTotal E::*field;
    dao::Money amount;
};
} // namespace lists

template <class E>
bool add_to_totals(lists::CachedList<E>& list, QString E::*key, const QString& value,
                   std::initializer_list<lists::TotalDelta<E>> deltas)
{
    using lists::detail::ListAccess;
    const lists::TableSpec<E>& s = list.spec();
    auto column = [&](auto member) {
        for (const auto& f : s.fields)
            if (auto m = std::get_if<decltype(member)>(&f.member); m && *m == member) return f.name;
        throw std::logic_error("field not in the table spec");
    };
    dao::Database db = openMain();
    dao::Params params{value};
    QString where = QStringLiteral("[%1]=?").arg(column(key));
    if (!s.scopeField.isEmpty()) {
        where += QStringLiteral(" AND [%1]=?").arg(s.scopeField);
        params.push_back(s.scopeValue);
    }
    const dao::Value id =
        db.scalar(QStringLiteral("SELECT rowid FROM [%1] WHERE %2 ORDER BY rowid LIMIT 1").arg(s.table, where), params);
    if (id.isNull()) return false;

    QStringList sets, cols;
    params.clear();
    for (const auto& d : deltas) {
        const QString name = column(d.field);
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
    auto& track = ListAccess::track(list);
    int i = list.find(key, value);
    if (i && track[size_t(i - 1)].rowid != id.toLong()) {
        i = 0;
        for (size_t k = 0; k < track.size() && !i; ++k)
            if (track[k].rowid == id.toLong()) i = int(k) + 1;
    }
    if (!i) return true;
    int c = 0;
    for (const auto& d : deltas) ListAccess::set(entries[size_t(i - 1)].*d.field, rs.field(c++).toMoney());
    return true;
}
