#pragma once
// 缓存列表：主数据表在内存里的副本（客户、供应商、往来单位、业务员、员工、各类别树、
// 会计科目、仓库、货架号、银行帐户）。
//
// 表示法（所有列表一样）：一行一条记录。每个列表是一个 CachedList<记录>，全局对象按载入它的
// 过程命名（g_khxx 由 load_khxx 载入，g_splb 由 load_splb 载入 ...），记录的成员按原来数组名的
// 后缀命名（g_kh_mc → mc）。与原来数组同名的只读访问函数给出第 i 条的一个字段：
// g_kh_mc(i) == g_khxx.at(i).mc。条目编号 1..count()，count() 就是真正载入或加入的条数，
// 超出它的条目读不到（at 抛 std::out_of_range）。
//
// 改条目只经 edit(i)、append、clear；代码与名称的查找（find、lookup、lookups.h）用按需建的
// 索引，载入、保存或任何修改之后第一次查找时重建，结果与从第 1 条起逐条比较（两边都转大写，
// 第一个相等的胜出）相同。edit(i) 给出的引用只在下一次查找之前修改有效。
//
// 只有完整载入的列表才能写回表：载入失败或超过上限被截断时 complete() 为假，保存拒绝并提示。
// 载入或保存发生在调用方的事务里时，该事务（或外层）回滚后列表从表里重新载入。
#include <QHash>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lists {

class ListBase {
public:
    // caption 用在提示里（如“客户信息”）；reload 是这个列表的载入过程
    ListBase(QString caption, int bound, bool (*reload)());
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
    // 加入第 bound+1 条时的提示
    void refuseAppend() const;

private:
    static void onRollback(int level);
    QString caption_;
    int bound_;
    bool (*reload_)();
    bool complete_ = false;
    int touchedLevel_ = 0;
};

template <class E>
class CachedList : public ListBase {
public:
    using ListBase::ListBase;

    int count() const { return int(entries_.size()); }
    const E& at(int i) const
    {
        if (i < 1 || i > count()) throw std::out_of_range("cached list index");
        return entries_[size_t(i - 1)];
    }
    const E& operator[](int i) const { return at(i); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    E& edit(int i)
    {
        at(i);
        ++version_;
        return entries_[size_t(i - 1)];
    }
    // 加到最后；已满时提示并返回 false
    bool append(E e)
    {
        if (count() >= bound()) { refuseAppend(); return false; }
        entries_.push_back(std::move(e));
        origins_.emplace_back();
        ++version_;
        return true;
    }
    // 清空条目（窗口重建列表用）；是否完整载入不变
    void clear()
    {
        entries_.clear();
        origins_.clear();
        ++version_;
    }

    // 第一条 key 字段与 value 不分大小写相等的条目号；没有时 0
    int find(QString E::*key, const QString& value) const
    {
        const QHash<QString, int>& idx = index(key);
        return idx.value(value.toUpper(), 0);
    }
    QString lookup(QString E::*key, QString E::*result, const QString& value) const
    {
        int i = find(key, value);
        return i ? at(i).*result : QString();
    }

    // 载入与保存用：换上新条目，origins 是各条目在表里的身份（载入时的代码）
    void replace(std::vector<E> entries, std::vector<QString> origins)
    {
        entries_ = std::move(entries);
        origins_ = std::move(origins);
        origins_.resize(entries_.size());
        ++version_;
    }
    const QString& origin(int i) const { return origins_.at(size_t(i - 1)); }
    void setOrigin(int i, const QString& key) { origins_.at(size_t(i - 1)) = key; }

private:
    const QHash<QString, int>& index(QString E::*key) const
    {
        if (indexedVersion_ != version_) {
            indexes_.clear();
            indexedVersion_ = version_;
        }
        for (auto& [k, idx] : indexes_)
            if (k == key) return idx;
        QHash<QString, int> idx;
        idx.reserve(count());
        for (int i = count(); i >= 1; --i) idx.insert((entries_[size_t(i - 1)].*key).toUpper(), i);
        indexes_.emplace_back(key, std::move(idx));
        return indexes_.back().second;
    }

    std::vector<E> entries_;
    std::vector<QString> origins_;
    unsigned version_ = 1;
    mutable unsigned indexedVersion_ = 0;
    mutable std::vector<std::pair<QString E::*, QHash<QString, int>>> indexes_;
};

} // namespace lists
