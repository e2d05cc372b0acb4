/*
 * ListBase carries what does not depend on the record type: caption, limit, completeness and the
 * transaction mark. CachedList adds the records, a parallel vector with the origin of each one,
 * the rows waiting to be deleted, and indexes built by the first find on a field. Changes pass
 * through edit, append or clear, which update these together and set changed_; that flag then
 * holds off a refresh. Loading and saving reach the private parts through detail::ListAccess.
 */
#pragma once
// 缓存列表：主数据表在内存里的副本（客户、供应商、往来单位、业务员、员工、各类别树、
// 会计科目、仓库、货架号、银行帐户）。
//
// 表示法（所有列表一样）：一行一条记录。每个列表是一个 CachedList<记录>，全局对象按载入它的
// 过程命名（g_khxx 由 load_khxx 载入，g_splb 由 load_splb 载入 ...），记录的成员取它的只读访问
// 函数名的后缀（g_kh_mc → mc）；访问函数给出第 i 条的一个字段：g_kh_mc(i) == g_khxx.at(i).mc。条目编号 1..count()，count() 就是真正载入或加入的条数，
// 超出它的条目读不到（at 抛 std::out_of_range）。
//
// 改条目只经 edit(i)、append、clear。列表记着每一条的来历（载入时表里的哪一行、改之前的样子），
// 保存时只写这台电脑改过的：加的条目插入，改过的条目按代码只更新改了的字段，清掉或删掉的条目
// 按代码删除；没动过的条目不写，别的电脑在载入之后加的、改的行都留着（lists_table.h）。
//
// 运行合计（RunningTotal 类型的成员：未分配款、总收款、总付款、总金额、总去零金额、收入、支出、
// 银行帐户的金额）在列表里只读：没有赋值，整条记录也不能赋值覆盖。表里的数只由 add_to_totals
// （lists_totals.h）在调用方的事务里按增量改，改后列表的那一条取表里的新数。
//
// 键入的（或选来的）代码、名称用 findTyped、lookupTyped：列表里没有时先从表里重新载入一次再找，
// 别的电脑刚加的条目不必等本机重新启动。
//
// 代码与名称的查找（find、lookup、lookups.h）用按需建的索引，结果与从第 1 条起逐条比较（两边都
// 转大写，第一个相等的胜出）相同。edit(i) 只在这一条的键字段真的变了时才让那个索引重建；
// edit(i) 给出的引用只在下一次查找之前修改有效。
//
// 只有完整载入的列表才能写回表：载入失败或超过上限被截断时 complete() 为假，保存拒绝并提示。
// 载入或保存发生在调用方的事务里时，该事务（或外层）回滚后列表从表里重新载入。
#include "platform/dao/money.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lists {

// A declaration is enough here, since CachedList only holds a function returning a reference to
// the spec; users of the lists need not include lists_table.h.
template <class E> struct TableSpec;
template <class E> class CachedList;

// 文字转大写后不变：只有 'a' 以前的字符（数字、大写字母）时不必过一遍 Unicode 的大小写表，也不必另建一份
// （报表每一行都按代码查一次名称）
inline bool alreadyUpper(const QString& v)
{
    // "K001" passes, while "k001" and Chinese text do not. A false result only means the caller
    // takes the slower toUpper path.
    return std::all_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < u'a'; });
}

// 一批查找（CachedList::lookups）的结果：按值取，与查找一样不分大小写；没有找到的值给空文字
class BatchLookup {
public:
    QString value(const QString& v) const { return found_.value(v.toUpper()); }
    // Tells an entry found with an empty result field from a value that was not found, which
    // value() cannot do.
    bool contains(const QString& v) const { return found_.contains(v.toUpper()); }

private:
    template <class E> friend class CachedList;
    QHash<QString, QString> found_;
};

namespace detail {
// The friend of both RunningTotal and CachedList, and so the one outside way to write a total or
// the tracking data.
struct ListAccess;
// 条目的来历：rowid 为 0 是这台电脑加的；before 是第一次 edit 之前（载入时）的样子
template <class E>
struct Track {
    int64_t rowid = 0;
    std::unique_ptr<E> before;
};
template <class E>
struct Removed {
    // Keeps the row id and the record as loaded, because the entry itself is gone by the time the
    // deletion is saved.
    int64_t rowid;
    E original;
};
} // namespace detail

// 运行合计：读作 dao::Money，不能写
class RunningTotal {
public:
    RunningTotal() = default;
    // Copy construction has to stay available: edit and clear copy whole records to preserve their
    // loaded state. Only assignment is blocked, which also removes the implicit assignment of any
    // record with such a member.
    RunningTotal(const RunningTotal&) = default;
    RunningTotal& operator=(const RunningTotal&) = delete;
    operator dao::Money() const { return v_; }
    dao::Money value() const { return v_; }

private:
    friend struct detail::ListAccess;
    dao::Money v_;
};

class ListBase {
public:
    // caption 用在提示里（如“客户信息”）；reload 是这个列表的载入过程
    ListBase(QString caption, int bound, bool (*reload)());
    // Takes the list out of the register, so a later rollback does not call into a destroyed
    // object.
    virtual ~ListBase();
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;

    const QString& caption() const { return caption_; }
    int bound() const { return bound_; }
    bool complete() const { return complete_; }

    // 载入或保存读写了表：在事务里时记下层次，回滚到这一层或更外层时重新载入
    void noteTableAccess();
    void setComplete(bool whole) { complete_ = whole; }

    // 保存前：没有完整载入时提示并返回 false
    bool checkSavable() const;
    // 从表里重新载入（这个列表的载入过程）；成功为真
    bool reload() { return reload_ && reload_(); }
    // 加入第 bound+1 条时的提示
    void refuseAppend() const;

private:
    static void onRollback(int level);
    QString caption_;
    int bound_;
    bool (*reload_)();
    // False until a load says otherwise, so a list that was never loaded is refused by
    // checkSavable as well.
    bool complete_ = false;
    // Deepest transaction level at which the table was touched; 0 means no rollback concerns this
    // list.
    int touchedLevel_ = 0;
};

template <class E>
class CachedList : public ListBase {
public:
    // spec 给出表与字段（lists_table.h）
    CachedList(QString caption, int bound, bool (*reload)(), const TableSpec<E>& (*spec)())
        : ListBase(std::move(caption), bound, reload), spec_(spec) {}

    int count() const { return int(entries_.size()); }
    const E& at(int i) const
    {
        if (i < 1 || i > count()) throw std::out_of_range("cached list index");
        return entries_[size_t(i - 1)];
    }
    const E& operator[](int i) const { return at(i); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // 改第 i 条；下一次保存把改了的字段按这一条载入时的代码写回
    E& edit(int i)
    {
        // Called for its range check alone: a bad number throws before any state changes.
        at(i);
        changed_ = true;
        E& e = entries_[size_t(i - 1)];
        detail::Track<E>& t = track_[size_t(i - 1)];
        // Only the first edit of a loaded row takes the copy, so before stays the loaded state
        // over repeated edits. Added entries have rowid 0 and need none.
        if (t.rowid && !t.before) t.before = std::make_unique<E>(e);
        for (Index& ix : indexes_) {
            // Once as many edits are pending as there are entries, checking them would cost about
            // as much as a rebuild, so the index is given up and pending stops growing.
            if (ix.pending.size() >= entries_.size()) ix.stale = true;
            // The old key must be noted now, because the caller changes the record through the
            // reference after this returns.
            if (!ix.stale) ix.pending.emplace_back(i, (e.*ix.key).toUpper());
        }
        return e;
    }
    // 加到最后，下一次保存插入；已满时提示并返回 false
    bool append(E e)
    {
        if (count() >= bound()) { refuseAppend(); return false; }
        changed_ = true;
        entries_.push_back(std::move(e));
        track_.emplace_back();
        for (Index& ix : indexes_) {
            const QString k = (entries_.back().*ix.key).toUpper();
            // The first match has to win: if "A1" is entry 3, appending "a1" as entry 10 leaves
            // the index at 3.
            if (!ix.map.contains(k)) ix.map.insert(k, count());
        }
        return true;
    }
    // 清空条目（窗口重建列表用）：载入过的条目下一次保存时删除，随后按代码加回的算作改了那一行；
    // 是否完整载入不变
    void clear()
    {
        changed_ = true;
        // Entries added on this computer have no row in the table and leave nothing to delete. For
        // edited ones the loaded state is kept, not the edited one.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (track_[i].rowid)
                removed_.push_back({track_[i].rowid, track_[i].before ? *track_[i].before : entries_[i]});
        entries_.clear();
        track_.clear();
        // The indexes hold entry numbers, which mean nothing once the entries are gone.
        indexes_.clear();
    }

    // 第一条 key 字段与 value 不分大小写相等的条目号；没有时 0
    int find(QString E::*key, const QString& value) const
    {
        const QHash<QString, int>& ix = index(key);
        return alreadyUpper(value) ? ix.value(value, 0) : ix.value(value.toUpper(), 0);
    }
    // 键入的（或从选择窗口选来的）代码、名称：列表里没有时从表里重新载入一次再找，别的电脑在本机载入之后
    // 加的也找得到。空文字不找；列表里有这台电脑没存的改动时不重新载入（改动不丢）。仍没有时 0
    int findTyped(QString E::*key, const QString& value)
    {
        if (value.isEmpty()) return 0;
        if (const int i = find(key, value)) return i;
        // If the refresh is refused or fails, the second find simply searches whatever the list
        // holds then.
        refresh();
        return find(key, value);
    }
    // 从表里重新载入；列表里有这台电脑没存的改动时不载入（改动不丢）。载入了为真
    bool refresh() { return !changed_ && reload(); }
    // 找到的条目的字段本身，不复制；没有时为空文字。引用到列表下一次改动或载入为止有效
    const QString& lookup(QString E::*key, QString E::*result, const QString& value) const
    {
        // Gives the not-found case something lasting to refer to, since a reference is returned.
        static const QString none;
        const int i = find(key, value);
        return i ? at(i).*result : none;
    }
    QString lookupTyped(QString E::*key, QString E::*result, const QString& value)
    {
        const int i = findTyped(key, value);
        return i ? at(i).*result : QString();
    }

    // 一批值各自的 lookup 结果。索引已建好时用它；还没有时只为这几个值从第 1 条起走一遍列表，
    // 不为一次少量的查找建整个索引
    BatchLookup lookups(QString E::*key, QString E::*result, const QStringList& values) const
    {
        BatchLookup out;
        const bool indexed = std::any_of(indexes_.begin(), indexes_.end(), [&](const Index& ix) { return ix.key == key; });
        if (indexed) {
            for (const QString& v : values)
                if (const int i = find(key, v)) out.found_.insert(v.toUpper(), at(i).*result);
            return out;
        }
        QSet<QString> wanted;
        for (const QString& v : values) wanted.insert(v.toUpper());
        for (auto e = entries_.begin(); e != entries_.end() && !wanted.isEmpty(); ++e) {
            QString k = ((*e).*key).toUpper();
            // remove succeeds once per key, so the first matching entry wins as in find, and the
            // walk ends as soon as nothing is left to look for.
            if (wanted.remove(k)) out.found_.insert(std::move(k), (*e).*result);
        }
        return out;
    }

    const TableSpec<E>& spec() const { return spec_(); }

private:
    friend struct detail::ListAccess;

    struct Index {
        QString E::*key;
        QHash<QString, int> map;
        std::vector<std::pair<int, QString>> pending;   // edit 过的条目与当时的键（大写）
        bool stale = false;
    };

    const QHash<QString, int>& index(QString E::*key) const
    {
        for (Index& ix : indexes_) {
            if (ix.key != key) continue;
            // This is where an edit is judged: changing only a phone number leaves the code equal
            // to the noted one and the map stays. One differing key makes the whole map rebuild.
            for (const auto& [i, old] : ix.pending)
                if (!ix.stale && (entries_[size_t(i - 1)].*key).toUpper() != old) ix.stale = true;
            ix.pending.clear();
            if (ix.stale) {
                ix.map = build(key);
                ix.stale = false;
            }
            return ix.map;
        }
        // Adding an index can move the others, so a returned map reference is good only until
        // another field is indexed; find uses it at once.
        indexes_.push_back(Index{key, build(key), {}, false});
        return indexes_.back().map;
    }
    QHash<QString, int> build(QString E::*key) const
    {
        QHash<QString, int> idx;
        idx.reserve(count());
        // Runs from last to first because insert overwrites: with "A1" at 7 and 2, entry 2 goes in
        // last and remains.
        for (int i = count(); i >= 1; --i) idx.insert((entries_[size_t(i - 1)].*key).toUpper(), i);
        return idx;
    }

    // A function rather than an object, so a global list can be constructed before its spec
    // exists.
    const TableSpec<E>& (*spec_)();
    bool changed_ = false;                              // edit、append、clear 之后，到载入或保存为止
    std::vector<E> entries_;
    // Same length and order as entries_; append and clear always change both.
    std::vector<detail::Track<E>> track_;
    std::vector<detail::Removed<E>> removed_;
    // Mutable because const lookups build and repair indexes, so a lookup counts as a write where
    // threads are concerned.
    mutable std::vector<Index> indexes_;
};

} // namespace lists
