#pragma once
// 列表与它的表之间的通用载入与保存；各列表只给出字段表（TableSpec）。
//
// 载入：一次读完表（或 [类别] 里的一棵树），换掉列表，记下每一条的 rowid；空表清空列表。超过上限时
// 只留前 bound 条，报“ERR:下标越界…”，列表记为不完整。读到一半出错时留下已读的条目，也记为不完整。
//
// 保存（只有完整的列表才保存）：一个事务里只写这台电脑改过的条目。
//   删除：edit 过、现在 keep 为假的条目，和 clear 掉、没有按代码加回的载入过的条目，按载入时的
//         代码删掉那一行（clear 之后按代码加回的条目算作改了那一行）；
//   更新：edit 过的条目，只写与载入时不同的字段（运行合计从不写），按载入时的代码找行
//         （同码多行时取载入的那一行）；行已被别的电脑删掉或改了代码时报错，整个保存撤销；
//   插入：这台电脑加的、keep 为真的条目，运行合计写 0。
// 没动过的条目不写；别的电脑在载入之后加的、改的行都不受影响。
//
// 树（有 depth 的，[类别] 里一个 [项目] 的行，按 id 先序）：条目的代码序列与载入时相同（或有相同的
// 前段）时，前段里改了的字段按代码就地更新；前段之后的结构变化（加、删、移动节点）要重写这一段：
// 先核对表里这棵树的结构（id、代码、层次）与载入时相同，不同就报错不写（别的电脑改过这棵树）；
// 相同就删掉这一段的行，按先序重新插入，没改过的名称和在用标记取表里现在的数。
#include "data/db.h"
#include "data/lists.h"
#include "data/typed_partner.h"
#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

namespace lists {

template <class E>
struct Field {
    QString name;
    std::variant<QString E::*, int E::*, dao::Money E::*, RunningTotal E::*> member;
};

template <class E>
struct TableSpec {
    QString table;
    std::vector<Field<E>> fields;
    QString orderBy;                            // 载入顺序，如 "[姓名]"；空为表里的顺序
    QString scopeField, scopeValue;             // 只读写这一个值的行（[类别] 的 [项目]）
    QString E::*key = nullptr;                  // 代码：保存按它找行
    std::function<bool(const E&)> keep;         // 这一条该不该在表里；空为都该在
    int E::*depth = nullptr;                    // 树的层次；有它就是按 id 先序的树
    bool uniqueKey = false;                     // 代码在表里唯一：保存在事务里测重复（别的电脑刚加的也算）
    bool asLoaded = false;                      // 要改的字段仍是载入时的值才改、整行仍如载入时才删；否则报错不写
                                                // （两台电脑同时改同一字段时后一个不悄悄盖掉前一个）
};

namespace detail {

// 只给载入、保存与 add_to_totals 用：列表的内部与运行合计的写入
struct ListAccess {
    template <class E>
    static auto& entries(CachedList<E>& l) { return l.entries_; }
    template <class E>
    static auto& track(CachedList<E>& l) { return l.track_; }
    template <class E>
    static auto& removed(CachedList<E>& l) { return l.removed_; }
    template <class E>
    static void replace(CachedList<E>& l, std::vector<E> entries, std::vector<Track<E>> track)
    {
        l.entries_ = std::move(entries);
        l.track_ = std::move(track);
        l.removed_.clear();
        l.indexes_.clear();
        l.changed_ = false;
    }
    template <class E>
    static void saved(CachedList<E>& l) { l.changed_ = false; }
    static void set(RunningTotal& t, dao::Money v) { t.v_ = v; }
};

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
void assign(E& e, const Field<E>& f, const dao::Value& v)
{
    std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(e.*m)>;
        if constexpr (std::is_same_v<T, QString>) e.*m = v.toString();
        else if constexpr (std::is_same_v<T, int>) e.*m = int(v.toLong());
        else if constexpr (std::is_same_v<T, dao::Money>) e.*m = v.toMoney();
        else ListAccess::set(e.*m, v.toMoney());
    }, f.member);
}

template <class E>
dao::Value valueOf(const E& e, const Field<E>& f)
{
    return std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(e.*m)>;
        if constexpr (std::is_same_v<T, RunningTotal>) return dao::Value(dao::Money());   // 新行的合计从 0 起
        else return dao::Value(e.*m);
    }, f.member);
}

template <class E>
bool isTotal(const Field<E>& f)
{
    return std::holds_alternative<RunningTotal E::*>(f.member);
}

template <class E>
bool sameField(const E& a, const E& b, const Field<E>& f)
{
    return std::visit([&](auto m) {
        using T = std::remove_cvref_t<decltype(a.*m)>;
        if constexpr (std::is_same_v<T, RunningTotal>) return true;
        else return a.*m == b.*m;
    }, f.member);
}

template <class E>
QString fieldName(const TableSpec<E>& s, QString E::*member)
{
    for (const auto& f : s.fields)
        if (auto m = std::get_if<QString E::*>(&f.member); m && *m == member) return f.name;
    return {};
}

template <class E>
QString keyName(const TableSpec<E>& s)
{
    return fieldName(s, s.key);
}

// 载入时的代码所在的那一行：优先载入的那一行（rowid），否则同码的第一行
template <class E>
QString rowOfKey(const TableSpec<E>& s)
{
    QString scope = s.scopeField.isEmpty() ? QString() : QStringLiteral(" AND [%1]=?").arg(s.scopeField);
    return QStringLiteral("rowid=(SELECT rowid FROM [%1] WHERE [%2]=?%3 ORDER BY rowid<>?, rowid LIMIT 1)")
        .arg(s.table, keyName(s), scope);
}

template <class E>
dao::Params rowOfKeyParams(const TableSpec<E>& s, const QString& key, int64_t rowid)
{
    dao::Params p{key};
    if (!s.scopeField.isEmpty()) p.push_back(s.scopeValue);
    p.push_back(rowid);
    return p;
}

// asLoaded：这些字段（运行合计除外）仍是载入时的值
template <class E>
QString asLoadedClause(const std::vector<const Field<E>*>& fields, const E& original, dao::Params& params)
{
    QString out;
    for (const Field<E>* fp : fields) {
        const Field<E>& f = *fp;
        if (isTotal(f)) continue;
        const bool text = std::holds_alternative<QString E::*>(f.member);
        out += text ? QStringLiteral(" AND IFNULL([%1],'')=?").arg(f.name) : QStringLiteral(" AND [%1] IS ?").arg(f.name);
        params.push_back(valueOf(original, f));
    }
    return out;
}

// uniqueKey：表里（除 rowid 这一行外）已有这个代码时报错
template <class E>
void refuseTakenKey(dao::Database& db, const TableSpec<E>& s, const QString& caption, const QString& key, int64_t rowid)
{
    dao::Params p{key, rowid};
    QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=? AND rowid<>?").arg(s.table, keyName(s));
    if (!s.scopeField.isEmpty()) {
        sql += QStringLiteral(" AND [%1]=?").arg(s.scopeField);
        p.push_back(s.scopeValue);
    }
    if (!db.scalar(sql + QStringLiteral(" LIMIT 1"), p).isNull())
        throw dao::DaoError(dao::err::DuplicateKey, caption + QStringLiteral("“%1”已存在，这次的修改没有保存。").arg(key));
}

inline dao::DaoError changedElsewhere(const QString& what)
{
    return dao::DaoError(dao::err::RowDeleted, what + QStringLiteral("已被其他电脑删除或改动，这次的修改没有保存，请重新打开后再改。"));
}

// 一次保存要做的事
template <class E>
struct Plan {
    struct Update { int entry; int64_t rowid; E original; };
    struct Delete { int64_t rowid; QString key; int entry; const E* original; };   // entry 为 0：clear 掉的条目
    std::vector<Update> updates;
    std::vector<Delete> deletes;
    std::vector<int> inserts;                                       // 条目号，按列表顺序
    std::vector<std::pair<int, int64_t>> adopted;                   // 重建的条目对上载入时的行
    std::vector<std::pair<int64_t, const E*>> originals;            // 树：载入时的整棵树（按 id）
};

// clear 之后按代码加回的条目算作改了那一行（合计不会因重建列表归零）
template <class E>
Plan<E> keyedPlan(CachedList<E>& list, const TableSpec<E>& spec)
{
    Plan<E> plan;
    auto& entries = ListAccess::entries(list);
    auto& track = ListAccess::track(list);
    const auto& removed = ListAccess::removed(list);
    QHash<QString, QList<size_t>> cleared;
    for (size_t r = 0; r < removed.size(); ++r) cleared[(removed[r].original.*spec.key).toUpper()].append(r);
    std::vector<bool> reused(removed.size(), false);
    for (size_t k = 0; k < entries.size(); ++k) {
        const int i = int(k) + 1;
        const bool keep = !spec.keep || spec.keep(entries[k]);
        const auto& t = track[k];
        if (!t.rowid) {
            if (!keep) continue;
            auto c = cleared.find((entries[k].*spec.key).toUpper());
            if (c == cleared.end() || c->isEmpty()) {
                plan.inserts.push_back(i);
                continue;
            }
            const size_t r = c->takeFirst();
            reused[r] = true;
            plan.updates.push_back({i, removed[r].rowid, removed[r].original});
            plan.adopted.emplace_back(i, removed[r].rowid);
        } else if (t.before) {
            if (keep) plan.updates.push_back({i, t.rowid, *t.before});
            else plan.deletes.push_back({t.rowid, (*t.before).*spec.key, i, t.before.get()});
        }
    }
    for (size_t r = 0; r < removed.size(); ++r)
        if (!reused[r]) plan.deletes.push_back({removed[r].rowid, removed[r].original.*spec.key, 0, &removed[r].original});
    return plan;
}

template <class E>
Plan<E> treePlan(CachedList<E>& list, const TableSpec<E>& spec)
{
    Plan<E> plan;
    auto& entries = ListAccess::entries(list);
    auto& track = ListAccess::track(list);
    for (const auto& r : ListAccess::removed(list)) plan.originals.emplace_back(r.rowid, &r.original);
    for (size_t k = 0; k < entries.size(); ++k)
        if (track[k].rowid) plan.originals.emplace_back(track[k].rowid, track[k].before ? track[k].before.get() : &entries[k]);
    std::sort(plan.originals.begin(), plan.originals.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    size_t p = 0;
    while (p < entries.size() && p < plan.originals.size() && entries[p].*spec.key == plan.originals[p].second->*spec.key)
        ++p;
    for (size_t k = 0; k < p; ++k) {
        const auto [rowid, original] = plan.originals[k];
        if (track[k].rowid != rowid) plan.adopted.emplace_back(int(k) + 1, rowid);
        bool same = true;
        for (const auto& f : spec.fields) same = same && sameField(entries[k], *original, f);
        if (!same) plan.updates.push_back({int(k) + 1, rowid, *original});
    }
    for (size_t k = p; k < plan.originals.size(); ++k)
        plan.deletes.push_back({plan.originals[k].first, plan.originals[k].second->*spec.key, 0, plan.originals[k].second});
    for (size_t k = p; k < entries.size(); ++k) plan.inserts.push_back(int(k) + 1);
    return plan;
}

// 树的结构变了：表里这棵树的结构（id、代码、层次）须与载入时相同；
// 重插的条目里这台电脑没改过的字段取表里现在的数
template <class E>
void checkTreeAndMerge(dao::Database& db, CachedList<E>& list, const TableSpec<E>& spec, Plan<E>& plan)
{
    QStringList cols{QStringLiteral("rowid")};
    for (const auto& f : spec.fields) cols << '[' + f.name + ']';
    dao::Recordset rs = db.openRecordset(selectSql(spec, cols.join(',')), dao::dbOpenSnapshot, scopeParams(spec));
    std::vector<E> stored;
    QHash<QString, size_t> storedAt;
    bool same = true;
    for (; !rs.eof() && same; rs.moveNext()) {
        const size_t k = stored.size();
        E e{};
        for (size_t f = 0; f < spec.fields.size(); ++f) assign(e, spec.fields[f], rs.field(int(f) + 1));
        same = k < plan.originals.size() && rs.field(0).toLong() == plan.originals[k].first &&
               e.*spec.key == plan.originals[k].second->*spec.key && e.*spec.depth == plan.originals[k].second->*spec.depth;
        storedAt.insert(e.*spec.key, k);
        stored.push_back(std::move(e));
    }
    if (!same || stored.size() != plan.originals.size()) throw changedElsewhere(list.caption());

    // 同一位置上表里与载入时代码相同，所以按代码对上的是同一行
    auto& entries = ListAccess::entries(list);
    for (int i : plan.inserts) {
        E& e = entries[size_t(i - 1)];
        auto at = storedAt.constFind(e.*spec.key);
        if (at == storedAt.constEnd()) continue;
        const E original = *plan.originals[*at].second;
        const E& now = stored[*at];
        for (const auto& f : spec.fields)
            if (sameField(e, original, f) && !sameField(e, now, f)) assign(e, f, valueOf(now, f));
    }
}

} // namespace detail

// 保存时再认一次键入的名称（在保存的事务里调用：别的电脑可能在本机载入列表之后改了名、删了那一行或加了
// 同名的）。表里代码（codeOf 字段）为 code 的那一行仍叫 typed 时给出 code；否则从表里重新载入列表再按
// 名称找，给出找到的代码；仍没有时空文字。typed 为空时不找，给出空文字
template <class E>
QString confirmTyped(CachedList<E>& list, QString E::*name, QString E::*codeOf, const QString& typed, const QString& code)
{
    if (typed.isEmpty()) return {};
    const TableSpec<E>& s = list.spec();
    if (!code.isEmpty()) {
        dao::Params p{code, typed};
        QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=? AND [%3]=?")
                          .arg(s.table, detail::fieldName(s, codeOf), detail::fieldName(s, name));
        if (!s.scopeField.isEmpty()) {
            sql += QStringLiteral(" AND [%1]=?").arg(s.scopeField);
            p.push_back(s.scopeValue);
        }
        if (!openMain().scalar(sql + QStringLiteral(" LIMIT 1"), p).isNull()) return code;
    }
    list.refresh();
    return list.lookup(name, codeOf, typed);
}

// 键入的单位在表里现在是哪一行（在读取或保存的事务里调用，别的电脑可能刚改了名、删了行）：键入编号时是
// 编号为它的那一行；键入名称时是编号框显示的那一行（typed.shown），它已不叫这个名称时是唯一叫它的
// 那一行（与显示的不同时 typed.movedFrom 为真）；没有（或名称有两行以上）时无值。空文字不找。
// 认出的行与本机列表不一样时从表里重新载入列表，两个框的查对随后也按表里现在的样子
template <class E>
std::optional<PartnerRow> confirmTypedRow(CachedList<E>& list, QString E::*name, QString E::*codeOf, const TypedPartner& typed)
{
    if (typed.text.isEmpty()) return std::nullopt;
    const TableSpec<E>& s = list.spec();
    const QString codeField = detail::fieldName(s, codeOf), nameField = detail::fieldName(s, name);
    const bool byCode = typed.box == TypedBox::Code;
    dao::Database db = openMain();
    // where 的各个条件与它们的值：表里认这些值的前两行
    auto rowsWhere = [&](const QStringList& fields, dao::Params p) {
        QStringList where;
        for (const QString& f : fields) where << QStringLiteral("[%1]=?").arg(f);
        if (!s.scopeField.isEmpty()) {
            where << QStringLiteral("[%1]=?").arg(s.scopeField);
            p.push_back(s.scopeValue);
        }
        return db.openRecordset(QStringLiteral("SELECT [%1],[%2] FROM [%3] WHERE %4 ORDER BY rowid LIMIT 2")
                                    .arg(codeField, nameField, s.table, where.join(QStringLiteral(" AND "))),
                                dao::dbOpenSnapshot, p);
    };
    // 键入名称：编号框显示的那一行还叫它时就是它（同名的别的行不算）
    bool onShown = !byCode && !typed.shown.isEmpty();
    dao::Recordset rs = onShown ? rowsWhere({codeField, nameField}, {typed.shown, typed.text})
                                : rowsWhere({byCode ? codeField : nameField}, {typed.text});
    if (onShown && rs.eof()) {      // 显示的那一行已不叫它：现在叫它的那一行
        onShown = false;
        rs = rowsWhere({nameField}, {typed.text});
    }
    if (rs.eof()) return std::nullopt;
    const PartnerRow row{rs.field(0).toString(), rs.field(1).toString()};
    rs.moveNext();
    if (!byCode && !onShown && !rs.eof()) return std::nullopt;
    const int i = list.find(codeOf, row.code);
    if (!i || list.at(i).*name != row.name || (!byCode && !onShown && list.find(name, row.name) != i)) list.refresh();
    return row;
}

// onRow 对每一条读好的条目调用，可以改它（改了的条目下一次保存写回）；返回 false 时停止载入
// （列表不完整，载入返回 false）
template <class E>
bool loadTable(CachedList<E>& list, const std::function<bool(E&)>& onRow = {})
{
    const TableSpec<E>& spec = list.spec();
    using Track = detail::Track<E>;
    std::vector<E> rows;
    std::vector<Track> track;
    bool stopped = false;
    const bool ok = dao::guarded(dao::Reads, [&] {
        list.noteTableAccess();
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(detail::selectSql(spec, QStringLiteral("rowid,*")), dao::dbOpenSnapshot,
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
            Track t{rs.field(0).toLong(), nullptr};
            if (onRow) {
                E raw = e;
                if (!onRow(e)) { stopped = true; return; }
                if (!std::all_of(spec.fields.begin(), spec.fields.end(),
                                 [&](const Field<E>& f) { return detail::sameField(e, raw, f); }))
                    t.before = std::make_unique<E>(std::move(raw));
            }
            rows.push_back(std::move(e));
            track.push_back(std::move(t));
        }
    });
    if (ok || !rows.empty()) detail::ListAccess::replace(list, std::move(rows), std::move(track));
    list.setComplete(ok && !stopped);
    return ok && !stopped;
}

// prepare 在写每一条要插入或更新的条目之前调用（可改列表里的这一条）
template <class E>
bool saveTable(CachedList<E>& list, const std::function<void(E&)>& prepare = {})
{
    if (!list.checkSavable()) return false;
    const TableSpec<E>& spec = list.spec();
    detail::Plan<E> plan = spec.depth ? detail::treePlan(list, spec) : detail::keyedPlan(list, spec);
    auto& entries = detail::ListAccess::entries(list);
    std::vector<std::pair<int, int64_t>> inserted;
    const bool ok = dao::guarded(dao::Writes, [&] {
        list.noteTableAccess();
        dao::Database db = openMain();
        const bool restructure = !plan.deletes.empty() || !plan.inserts.empty();
        if (spec.depth && restructure) detail::checkTreeAndMerge(db, list, spec, plan);

        for (const auto& d : plan.deletes) {
            if (spec.depth) {
                db.execute(QStringLiteral("DELETE FROM [%1] WHERE rowid=?").arg(spec.table), {d.rowid});
                continue;
            }
            dao::Params params = d.key.isEmpty() ? dao::Params{d.rowid} : detail::rowOfKeyParams(spec, d.key, d.rowid);
            QString sql = QStringLiteral("DELETE FROM [%1] WHERE ").arg(spec.table)
                + (d.key.isEmpty() ? QStringLiteral("rowid=?") : detail::rowOfKey(spec));
            if (spec.asLoaded) {
                std::vector<const Field<E>*> all;
                for (const auto& f : spec.fields) all.push_back(&f);
                sql += detail::asLoadedClause(all, *d.original, params);
            }
            if (db.execute(sql, params) == 0 && spec.asLoaded)
                throw detail::changedElsewhere(list.caption() + QStringLiteral("“%1”").arg(d.key));
        }

        for (const auto& u : plan.updates) {
            E& e = entries[size_t(u.entry - 1)];
            if (prepare) prepare(e);
            QStringList sets;
            dao::Params params;
            std::vector<const Field<E>*> changed;
            for (const auto& f : spec.fields) {
                if (detail::isTotal(f) || detail::sameField(e, u.original, f)) continue;
                sets << QStringLiteral("[%1]=?").arg(f.name);
                params.push_back(detail::valueOf(e, f));
                changed.push_back(&f);
            }
            if (sets.isEmpty()) continue;
            const QString key = u.original.*spec.key;
            if (spec.uniqueKey && (e.*spec.key).compare(key, Qt::CaseInsensitive) != 0)
                detail::refuseTakenKey(db, spec, list.caption(), e.*spec.key, u.rowid);
            QString where;
            if (key.isEmpty()) {
                where = QStringLiteral("rowid=?");
                params.push_back(u.rowid);
            } else {
                where = detail::rowOfKey(spec);
                for (auto& v : detail::rowOfKeyParams(spec, key, u.rowid)) params.push_back(std::move(v));
            }
            if (spec.asLoaded) where += detail::asLoadedClause(changed, u.original, params);
            const int n = db.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE ").arg(spec.table, sets.join(',')) + where,
                                     params);
            if (n == 0) throw detail::changedElsewhere(list.caption() + QStringLiteral("“%1”").arg(key));
        }

        QStringList cols, marks;
        for (const auto& f : spec.fields) { cols << '[' + f.name + ']'; marks << QStringLiteral("?"); }
        if (!spec.scopeField.isEmpty()) { cols << '[' + spec.scopeField + ']'; marks << QStringLiteral("?"); }
        const QString insert =
            QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(spec.table, cols.join(','), marks.join(','));
        dao::Params params;
        for (int i : plan.inserts) {
            E& e = entries[size_t(i - 1)];
            if (prepare) prepare(e);
            if (spec.uniqueKey) detail::refuseTakenKey(db, spec, list.caption(), e.*spec.key, 0);
            params.clear();
            for (const auto& f : spec.fields) params.push_back(detail::valueOf(e, f));
            if (!spec.scopeField.isEmpty()) params.push_back(spec.scopeValue);
            db.execute(insert, params);
            inserted.emplace_back(i, db.lastInsertId());
        }
    });
    if (!ok) return false;

    // 写好了：这些条目现在与表里的行相符
    auto& track = detail::ListAccess::track(list);
    for (auto [i, rowid] : plan.adopted) track[size_t(i - 1)].rowid = rowid;
    for (const auto& u : plan.updates) track[size_t(u.entry - 1)].before.reset();
    for (const auto& d : plan.deletes)
        if (d.entry) track[size_t(d.entry - 1)] = {};
    for (auto [i, rowid] : inserted) {
        track[size_t(i - 1)] = {rowid, nullptr};
        for (const auto& f : spec.fields)
            if (detail::isTotal(f)) detail::assign(entries[size_t(i - 1)], f, dao::Value(dao::Money()));
    }
    detail::ListAccess::removed(list).clear();
    detail::ListAccess::saved(list);
    list.noteTableAccess();
    return true;
}

} // namespace lists
