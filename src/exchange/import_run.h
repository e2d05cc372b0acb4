/*
 * Holds the state of one import and the small accumulators its sections share. A Section is a
 * plain function taking Run&, so what one section works out for a later one, such as totals per
 * bank, customer or supplier, travels through the fields of Run, and the order of the span given
 * to import_file matters. PairSums and AmountList keep their entries in a vector, with a
 * hash-based index beside it for lookup.
 */
#pragma once
// 导入引擎的框架：一次导入一个前台数据文件。重复测试、编号更改之后，在一个全引擎事务里
// （文件与主库都独占打开）再做一次重复测试（两台工作站同时导入同一文件的副本时，后一个在这里
// 看见前一个的提交），依次做各节，提交，删掉文件，显示“数据导入成功！”（有单据落在已结帐月份里时说几张、
// 下次结帐前要改日期）；
// 出错时（重复测试出错也是）回滚（文件里清空的表也回来），问是否接着导入后续文件。
// 主库与文件一起提交，全有或全无，进程被杀也一样（platform/dao/jointcommit.h）。提交了而文件没删掉时
// 再导入按摘要拒绝：清空了的文件凭它自己记着的摘要，原样再送来的文件凭主库 [导入文件记录] 里的摘要
// （单据表的重复测试查不出只有库存动态等表的文件）。
// 两种导入（前台管库存、后台管库存）共用这个框架，各自给出节的表。
#include "platform/dao/dao.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace dialogs { class ProcRun; }
namespace dao { class BatchWrite; }

namespace imp {

using dao::Money;

// 导入期间连接的页缓存（MB）：主库与文件（基准的直接复制也用同样的缓存）
inline constexpr int kMainCacheMegabytes = 64;
inline constexpr int kFileCacheMegabytes = 32;

// 文件里的一个日期：解析后的值与写进主库的文字（同一写法只解析一次）
struct Date {
    QDateTime at;
    dao::Value stored;
};

// 库存动态表的一行，导入各单据节算出来当即写进主库
struct Movement {
    QString spbh;       // 商品编号
    Money sl;           // 数量（最小单位，带符号）
    QString ck;         // 仓库
    dao::Value rq;      // 日期（写进主库的文字）
    Money je;           // 金额
    QString yw;         // 业务
    int djbh = 0;       // 单据编号
    Money sjje;         // 实际金额
};

// 商品与仓库的对（不分大小写）按第一次出现的次序编号：商品编号与仓库各自大写后编上序号，
// 每个商品记着它的几个仓库（仓库没几个）与对的序号：不再为对另查一张随数据变大的散列表
class PairIndex {
public:
    int add(const QString& spbh, const QString& ck, bool& added);  // 对的序号；新的对得到下一个序号，added 为真
    int find(const QString& spbh, const QString& ck) const;        // 没有时 -1

private:
    struct Pair {
        int warehouse, pair;
    };
    // 名称的序号：大写后编号；原样的写法另记一份，再见到时不用再转大写（中文转大写很慢）
    struct Names {
        // Several exact spellings can lead to one number: after "a1" and "A1" exact holds two keys
        // and upper holds one, all with the same value.
        QHash<QString, int> upper, exact;
        int number(const QString& name);
        int find(const QString& name) const;    // 没有时 -1
    };
    Names goods_, warehouses_;
    std::vector<std::vector<Pair>> pairsOf_;    // 商品序号 → 它的仓库序号与对的序号
    int pairs_ = 0;
};

// 按商品与仓库（不分大小写）累计的数量；编号按第一次出现的写法保存
class PairSums {
public:
    struct Entry {
        QString spbh, ck;
        Money sl;
    };
    void add(const QString& spbh, const QString& ck, Money sl);
    // Hands out the live vector, so a reference to an element may dangle once a later add() makes
    // the vector grow.
    const std::vector<Entry>& entries() const { return entries_; }
    int indexOf(const QString& spbh, const QString& ck) const { return index_.find(spbh, ck); }   // 没有时 -1

private:
    std::vector<Entry> entries_;
    PairIndex index_;
};

// 按名称或编号（不分大小写）累计的金额；键按第一次出现的写法保存
class AmountList {
public:
    struct Entry {
        QString key;
        // The owner of the list gives the slots their meaning: customers fill them with 合计金额, 去零
        // and 已收款 in that order, while banks need the first and leave the others at their default.
        Money a[3];
    };
    void add(const QString& key, Money a0, Money a1 = {}, Money a2 = {});
    const Entry* find(const QString& key) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    QHash<QString, int> index_;
};

struct Run {
    QString path;
    dao::Database file;                 // 前台数据文件（独占）
    dao::Database main;                 // 主库（独占）
    // If the last closed month is 2024年03月, this is 2024-04-01, and a document dated 2024-03-31
    // falls in a closed month.
    std::optional<QDate> cutoff;        // 第一个未结帐月的第一天；没有结帐月时为空
    int closedMonthDocs = 0;            // 落在已结帐月份里的单据（记进 [更改导入日期] 的行）
    // 表名 → [更改导入日期] 里已记着的单据号：第一次要时读一次（主库独占着），之后记的随手加上
    QHash<QString, QSet<int>> closedLogged;
    std::optional<PairSums> stockChanges;   // 开着时（后台管库存）单据的库存变更按对累计，见 addMovement
    PairSums collectedChanges;              // 累计完了的变更，合并库存时用
    AmountList banks;                   // 银行帐户名称 → 金额
    AmountList customers;               // 客户编号 → 合计金额、去零、已收款
    AmountList suppliers;               // 供应商编号 → 合计金额、去零、已付款
    QHash<QString, Date> dates;         // 文件里日期的写法 → 日期
    // 上一次查到的日期与它的写法（留着一份：数据不会被放掉再用）。读出的文字与上一行同一份数据时不再查散列表；
    // 散列表每加一项都重设（加项会搬动别的项）
    QString lastDateText;
    const Date* lastDate = nullptr;
    // Declared after main, so it is destroyed before the database it writes to.
    std::unique_ptr<dao::BatchWrite> movements;    // 攒着的库存动态行，每节之后写完
    std::unique_ptr<dialogs::ProcRun> proc;

    // Not defined inline because BatchWrite and ProcRun are only forward declared here, and
    // unique_ptr needs the complete type to delete them.
    Run();
    ~Run();
    // lastDate points into dates, so a copied Run would hold a pointer into the other one's table.
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};

using Section = void (*)(Run&);

// 主库 [结帐月份] 最后一个月的下一个月的第一天；没有行时为空
std::optional<QDate> cutoffOf(dao::Database& main);

// 导入出错时问是否接着导入后续文件（标题“导入提示”）；what 是文件或压缩包，detail 是错误的说明。
// 答“否”返回 1（不再导入后续文件），否则 0
int askGoOn(const QString& what, const QString& detail);
// 可以收下的数据文件：路径上就是一个普通文件（不是符号链接，也不和别处的文件共用一个节点）
bool is_plain_file(const QString& path);

// 导入一个文件。返回 1：出错且用户不再导入后续文件；其余情况 0
int import_file(const QString& path, std::span<const Section> sections);

} // namespace imp
