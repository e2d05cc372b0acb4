#pragma once
// 列表与它的表之间的通用载入与保存；各列表只给出字段表（TableSpec）。
//
// 载入：一次读完表（或 [类别] 里的一棵树），换掉列表；空表清空列表。超过上限时只留前 bound 条，
// 报“ERR:下标越界…”，列表记为不完整。读到一半出错时留下已读的条目，也记为不完整。
// 保存：只有完整的列表才保存；一个事务里删掉表（或树）的行，按列表顺序逐条加回，keep 为假的条目
// 不写。标了 total 的字段是运行合计，只由记帐的增量改动：保存时按条目在表里的身份（载入时的代码）
// 取表里当前的数写回，并回填到列表，列表里的旧数不会覆盖别的程序或别的过程记上的数。
#include "data/db.h"
#include "data/lists.h"
#include <QHash>
#include <QList>
#include <functional>
#include <variant>

namespace lists {

template <class E>
struct Field {
    QString name;
    std::variant<QString E::*, int E::*, dao::Money E::*> member;
    bool total = false;
};

template <class E>
struct TableSpec {
    QString table;
    std::vector<Field<E>> fields;
    QString orderBy;                            // 载入顺序，如 "[姓名]"；空为表里的顺序
    QString scopeField, scopeValue;             // 只读写这一个值的行（[类别] 的 [项目]）
    QString E::*key = nullptr;                  // 身份：按它把表里的合计对回条目
    std::function<bool(const E&)> keep;         // 保存时写不写这一条；空为都写
};

namespace detail {

template <class E>
QString whereClause(const TableSpec<E>& s)
{
    return s.scopeField.isEmpty() ? QString() : QStringLiteral(" WHERE [%1]=?").arg(s.scopeField);
}

template <class E>
dao::Params scopeParams(const TableSpec<E>& s)
{
    return s.scopeField.isEmpty() ? dao::Params{} : dao::Params{s.scopeValue};
}

template <class E>
QString selectSql(const TableSpec<E>& s, const QString& columns)
{
    QString sql = QStringLiteral("SELECT %1 FROM [%2]").arg(columns, s.table) + whereClause(s);
    if (!s.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + s.orderBy;
    return sql;
}

template <class E>
QString insertSql(const TableSpec<E>& s)
{
    QStringList cols, marks;
    for (const auto& f : s.fields) { cols << '[' + f.name + ']'; marks << QStringLiteral("?"); }
    if (!s.scopeField.isEmpty()) { cols << '[' + s.scopeField + ']'; marks << QStringLiteral("?"); }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(s.table, cols.join(','), marks.join(','));
}

template <class E>
void assign(E& e, const Field<E>& f, const dao::Value& v)
{
    std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(e.*m)>;
        if constexpr (std::is_same_v<T, QString>) e.*m = v.toString();
        else if constexpr (std::is_same_v<T, int>) e.*m = int(v.toLong());
        else e.*m = v.toMoney();
    }, f.member);
}

template <class E>
dao::Value valueOf(const E& e, const Field<E>& f)
{
    return std::visit([&](auto m) { return dao::Value(e.*m); }, f.member);
}

template <class E>
QString keyName(const TableSpec<E>& s)
{
    for (const auto& f : s.fields)
        if (auto m = std::get_if<QString E::*>(&f.member); m && *m == s.key) return f.name;
    return {};
}

} // namespace detail

// onRow 对每一条读好的条目调用；返回 false 时停止载入（列表不完整，载入返回 false）
template <class E>
bool loadTable(CachedList<E>& list, const TableSpec<E>& spec, const std::function<bool(E&)>& onRow = {})
{
    std::vector<E> rows;
    std::vector<QString> origins;
    bool stopped = false;
    const bool ok = dao::guarded(dao::Reads, [&] {
        list.noteTableAccess();
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(detail::selectSql(spec, QStringLiteral("*")), dao::dbOpenSnapshot,
                                             detail::scopeParams(spec));
        std::vector<int> cols;
        for (const auto& f : spec.fields) {
            int c = rs.fieldIndex(f.name);
            if (c < 0)
                throw dao::DaoError(dao::err::FieldNotFound,
                                    QStringLiteral("在此集合中找不到此项。（%1）").arg(f.name));
            cols.push_back(c);
        }
        for (; !rs.eof(); rs.moveNext()) {
            if (int(rows.size()) >= list.bound())
                throw dao::DaoError(9, QStringLiteral("下标越界：%1最多 %2 条，其余的行没有载入。")
                                           .arg(list.caption()).arg(list.bound()));
            E e{};
            for (size_t f = 0; f < cols.size(); ++f) detail::assign(e, spec.fields[f], rs.field(cols[f]));
            if (onRow && !onRow(e)) { stopped = true; return; }
            origins.push_back(spec.key ? e.*spec.key : QString());
            rows.push_back(std::move(e));
        }
    });
    if (ok || !rows.empty()) list.replace(std::move(rows), std::move(origins));
    list.setComplete(ok && !stopped);
    return ok && !stopped;
}

// prepare 在写每一条之前调用（可改列表里的这一条）
template <class E>
bool saveTable(CachedList<E>& list, const TableSpec<E>& spec, const std::function<void(E&)>& prepare = {})
{
    if (!list.checkSavable()) return false;
    std::vector<const Field<E>*> totals;
    for (const auto& f : spec.fields)
        if (f.total) totals.push_back(&f);
    const bool ok = dao::guarded(dao::Writes, [&] {
        list.noteTableAccess();
        dao::Database db = openMain();

        // 表里现在的合计，按身份排队（重复的代码按表里的顺序依次对给列表里的条目）
        QHash<QString, QList<std::vector<dao::Value>>> held;
        if (!totals.empty()) {
            QStringList cols{'[' + detail::keyName(spec) + ']'};
            for (auto* f : totals) cols << '[' + f->name + ']';
            dao::Recordset rs = db.openRecordset(detail::selectSql(spec, cols.join(',')), dao::dbOpenSnapshot,
                                                 detail::scopeParams(spec));
            for (; !rs.eof(); rs.moveNext()) {
                std::vector<dao::Value> v;
                for (size_t t = 0; t < totals.size(); ++t) v.push_back(rs.field(int(t) + 1));
                held[rs.field(0).toString().toUpper()].append(std::move(v));
            }
        }

        db.execute(QStringLiteral("DELETE FROM [%1]").arg(spec.table) + detail::whereClause(spec),
                   detail::scopeParams(spec));
        const QString insert = detail::insertSql(spec);
        dao::Params params;
        for (int i = 1; i <= list.count(); ++i) {
            if (spec.keep && !spec.keep(list.at(i))) continue;
            E& e = list.edit(i);
            if (prepare) prepare(e);
            if (!totals.empty()) {
                auto it = list.origin(i).isEmpty() ? held.end() : held.find(list.origin(i).toUpper());
                if (it != held.end() && !it->isEmpty()) {
                    std::vector<dao::Value> v = it->takeFirst();
                    for (size_t t = 0; t < totals.size(); ++t) detail::assign(e, *totals[t], v[t]);
                }
            }
            params.clear();
            for (const auto& f : spec.fields) params.push_back(detail::valueOf(e, f));
            if (!spec.scopeField.isEmpty()) params.push_back(spec.scopeValue);
            db.execute(insert, params);
            if (spec.key) list.setOrigin(i, e.*spec.key);
        }
    });
    if (ok) list.noteTableAccess();
    return ok;
}

} // namespace lists
