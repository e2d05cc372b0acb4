/*
 * Builds the SQL for saving or deleting one row from a RowSpec and reports the outcome as a
 * RowSave. save_row looks for duplicates, then updates or inserts, runs the caller's extra work
 * and reloads the list after the transaction. delete_row follows the same path without the
 * duplicate check. Values are bound as parameters in the order of their question marks, so columns
 * and parameters must be appended together. Positions found before a call may be wrong after the
 * reload.
 */
#pragma once
// 往来单位、客户、供应商与银行帐户的单行保存：一个字段表驱动，一个事务里按键（载入时的编号）
// 改、加或删表里的一行；写了、没有改（在用）或行已不在（别的工作站删了）时缓存列表从表里重新载入（只读，不写表）。
// 运行合计（未分配款、总收款、总付款、总金额、总去零金额、收入、支出、金额）不在字段表里，窗口从不写它们；
// 别的工作站在载入与保存之间记上的数因此保留。加一行时合计与使用标记按 initial 写 0。
//
// 同名或同编号：保存前在表里再查一次（别的工作站可能刚加了），查到时什么也不写。
// 在用的行：删除、改编号、改名称的条件写在同一条 DELETE 或 UPDATE 里，按表里这一行现在的样子查。
#include "data/db.h"
#include "data/lists.h"
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

namespace masterdata {

template <class E>
struct RowField {
    QString column;
    std::variant<QString E::*, int E::*, dao::Money E::*> member;
};

template <class E>
struct RowSpec {
    QString table;
    QString keyColumn;                      // 行的键（编号）
    QString E::*key = nullptr;
    QString nameColumn;                     // 名称（查重）；空：不查名称
    QString E::*name = nullptr;
    std::vector<RowField<E>> fields{};      // 改与加都写的字段
    std::vector<std::pair<QString, dao::Value>> initial{};   // 只在加时写的字段与值（使用标记、合计、期初）
    QString keyMayGoIf{};                   // 删除或改编号时表里这一行还须满足的条件（不在用、余额为零）
    QString nameMayGoIf{};                  // 删除或改名称时还须满足的条件（别的表按名称找它时，没有被用着）
    // May be null, in which case the cached list stays as it was. The result of the call is not
    // used.
    bool (*reload)() = nullptr;             // 重新载入缓存列表
};

enum class RowSave {
    Saved,
    Failed,      // 数据库错误，已按约定提示并回滚
    Missing,     // 表里已没有这一行（别的工作站删了）
    Taken,       // 表里别的行已有这个编号或名称
    Kept,        // 表里这一行已不满足删除、改编号或改名称的条件（别的工作站刚记了帐），没有改
};

namespace detail {

template <class E>
dao::Value valueOf(const E& e, const RowField<E>& f)
{
    // The variant holds a pointer to member; applying it to e gives the value in its own type, so
    // text, int and Money each bind as themselves.
    return std::visit([&](auto m) { return dao::Value(e.*m); }, f.member);
}

// 表里除键为 own 的行以外，有没有编号或名称相同的行（文本列不分大小写）
template <class E>
bool taken(dao::Database& db, const RowSpec<E>& s, const E& e, const QString& own)
{
    QString cond = QStringLiteral("[%1]=?").arg(s.keyColumn);
    dao::Params p{e.*s.key};
    if (s.name) {
        // The brackets keep the OR together. Without them the exclusion added below would apply to
        // the name test only, and a row would clash with its own code.
        cond = QStringLiteral("(%1 OR [%2]=?)").arg(cond, s.nameColumn);
        p.push_back(e.*s.name);
    }
    QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE %2").arg(s.table, cond);
    // A null key means a row is being added, so no row is excluded. An empty but non-null key is
    // still excluded.
    if (!own.isNull()) {
        sql += QStringLiteral(" AND NOT ([%1]=?)").arg(s.keyColumn);
        p.push_back(own);
    }
    return !db.scalar(sql + QStringLiteral(" LIMIT 1"), p).isNull();
}

// Brackets the condition so that an OR inside it cannot widen the WHERE; an empty condition adds
// nothing.
inline QString andAlso(const QString& cond) { return cond.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(cond); }

template <class E>
bool stillThere(dao::Database& db, const RowSpec<E>& s, const QString& key)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=?").arg(s.table, s.keyColumn), {key}).isNull();
}

} // namespace detail

// 第 i 条（1 起）改成 values 的字段表里的字段；i 为 0 时加一条。also 在同一事务里、写完这一行之后运行。
// 数据库错误与 Taken 以外缓存列表重新载入
template <class E>
RowSave save_row(const lists::CachedList<E>& list, const RowSpec<E>& s, int i, const E& values,
                 const std::function<void(dao::Database&)>& also = {})
{
    RowSave result = RowSave::Saved;
    const QString own = i ? list.at(i).*s.key : QString();
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        if (detail::taken(db, s, values, own)) {
            result = RowSave::Taken;
            return;
        }
        dao::Params p;
        QStringList cols;
        for (const auto& f : s.fields) {
            cols << '[' + f.column + ']';
            p.push_back(detail::valueOf(values, f));
        }
        if (i) {
            for (QString& c : cols) c += QStringLiteral("=?");
            // Follows the field values because the key's question mark comes after the SET list.
            // It is the old key, so a renumbered row is still found.
            p.push_back(own);
            // Ignores case: "a01" to "A01" is no renumbering and needs no keyMayGoIf.
            const bool keyGoes = QString::compare(own, values.*s.key, Qt::CaseInsensitive) != 0;
            QString guard = keyGoes ? detail::andAlso(s.keyMayGoIf) : QString();
            if (!s.nameMayGoIf.isEmpty()) {     // 与表里现在的名称比：缓存里的可能已旧
                // An unchanged name passes by the first half, so the other fields of an account in
                // use can still be edited; a new name must meet nameMayGoIf. This question mark is
                // the last in the statement, so its value is pushed after own.
                guard += QStringLiteral(" AND ([%1]=? OR (%2))").arg(s.nameColumn, s.nameMayGoIf);
                p.push_back(values.*s.name);
            }
            const int n = db.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE [%3]=?")
                                         .arg(s.table, cols.join(','), s.keyColumn) + guard, p);
            if (n == 0) {
                // No row updated has two causes: the row is gone, or a condition held it back.
                // Looking the key up again tells them apart.
                result = detail::stillThere(db, s, own) ? RowSave::Kept : RowSave::Missing;
                return;
            }
        } else {
            for (const auto& [column, value] : s.initial) {
                cols << '[' + column + ']';
                p.push_back(value);
            }
            QStringList marks;
            for (qsizetype k = 0; k < cols.size(); ++k) marks << QStringLiteral("?");
            db.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(s.table, cols.join(','), marks.join(',')),
                       p);
        }
        // Reached only when the row was written; the early returns for Taken, Kept and Missing
        // skip it.
        if (also) also(db);
    });
    if (!ok) return RowSave::Failed;
    // Runs after the transaction, so the reload sees committed data. It also covers Missing and
    // Kept, where the cached entry is known to be out of date.
    if (result != RowSave::Taken && s.reload) s.reload();
    return result;
}

// 删掉第 i 条的行（按它的编号，且满足 keyMayGoIf 与 nameMayGoIf）；没有失败时缓存列表重新载入
template <class E>
RowSave delete_row(const lists::CachedList<E>& list, const RowSpec<E>& s, int i)
{
    // Copied before anything else, as the reload below replaces the entries. i must be a real
    // position here; 0 has no special meaning as it has in save_row.
    const QString key = list.at(i).*s.key;
    bool missing = false, kept = false;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        const QString sql = QStringLiteral("DELETE FROM [%1] WHERE [%2]=?").arg(s.table, s.keyColumn);
        // The conditions are part of the DELETE itself, so nothing can be booked on the row
        // between a check and the deletion. A deleted row returns at once with both flags false,
        // which gives Saved.
        if (db.execute(sql + detail::andAlso(s.keyMayGoIf) + detail::andAlso(s.nameMayGoIf), {key}) > 0) return;
        kept = detail::stillThere(db, s, key);
        missing = !kept;
    });
    if (!ok) return RowSave::Failed;
    if (s.reload) s.reload();
    return kept ? RowSave::Kept : missing ? RowSave::Missing : RowSave::Saved;
}

} // namespace masterdata
