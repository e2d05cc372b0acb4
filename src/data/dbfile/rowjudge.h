#pragma once
// 修复时判断一行是不是这张表的。
// 列：声明为文字的列（TEXT 亲和）存不了数，NOT NULL 的列不是 NULL，INTEGER PRIMARY KEY 的列在记录里是 NULL。
// 索引：不带 WHERE、完好、每一项都是这个索引的样子（键的列数加 rowid）、键的次序对（按各列的排序规则与升降，键相同时
// rowid 升序）、没有一个 rowid 出现两次的索引，说表里有哪些行。同一张表的这些索引的 rowid 应当一样：不一样时只信
// 相同的最多的那一组（一样多的两组都不信）。复制时行的列与各索引里这一行的键比（用复制读出的值，只比散列）：
// 不合的行比合的多的索引的键不是这张表的（别的索引的叶页、指错了的树），它不再判断；与还判断的索引不合的比合的多的
// 行不是这张表的。叶页按页定（salvage.cpp）：这样的行占了页上的多数，或页上读出的行多数是别的表的（ownedElsewhere：
// 那张表读得出的索引都有它的 rowid 与键；或有只有那张表写得出的值，foreignvalues.h）时，页是别的表的，它的行一行也
// 不取；否则页上有与还判断的索引不合的行时，
// 页停在改动之前（表是记录、索引由它而来：从键上分不出停在改动之前的是表的叶页还是索引的叶页），页上的行照表里的取，
// 一行一行说出来请核对，不合的说出列与两边的值（differences）。判断的索引与读出的哪一行都不合时：它的项都在别的表的
// 索引里（heldByAnotherIndex：别的索引的页抄在了它上面）时它不判断，行照表里的取；否则行与索引哪边也不信。
// 修复只取判断的索引有的 rowid，丢了的行按它们数；键只是一个编号列（单据编号、客户编号……）的索引说出丢了的行的编号。
#include "data/dbfile/pagewalk.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// 索引键的一列：在表的记录里是第几列（-2：表达式，不与行比）、降序、排序规则
struct KeyColumn {
    enum Collation { Binary, NoCase, RTrim, Other };
    int column = -2;
    bool desc = false;
    Collation collation = Binary;
};

// 表的一个索引：walk 里的序号、键的各列与它们的名字；键只是一个编号列时它的名字与次第（小的先用来说出丢了的行）
struct JudgingIndex {
    int number = 0;
    std::vector<KeyColumn> keys;
    QStringList names;
    QString numberColumn;
    int numberRank = 0;
};

// 表的一列能存什么
struct ColumnRule {
    bool textOnly = false;      // TEXT 亲和：数存进来就成了文字
    bool notNull = false;
    bool ours = false;          // 本程序的表的列：值要是本程序写得出的（possibleValue）
    bool real = false;          // REAL 亲和（金额、数量）
    bool numeric = false;       // INTEGER、NUMERIC、REAL 亲和：SQLite 把整数值的实数存成整数（0.0 存成没有字节的 0）
};

// 一列的值像本程序自己写的（只查本程序的表的列，ColumnRule::ours）：UTF-8 的库（encoding 1）里文字是合法的 UTF-8、
// 没有 NUL；REAL 列里的数是有限的、放得进 Money。导入把前台文件的值原样存进来（别的编码的字节、NUL、放不下 Money
// 的数、无穷），所以一个值古怪本身不说明什么：只用来判断已经看得出不是这一行的溢出页链最后一页上的值（RowJudge::content）。
// 完好的叶页与溢出页链上的行原样复制，不经这里
bool possibleValue(const ColumnRule& rule, const pagefile::Field& f, int encoding);

// 一个值说给用户的样子（encoding：库的文字编码）：NULL 说“空”，BLOB 空
QString valueText(const pagefile::Field& f, int encoding);

// 行里这个索引的键（keys）的散列，与索引的项的相同；rowidColumn：INTEGER PRIMARY KEY 列，没有时 -1。
// 行没有键的某一列（ADD COLUMN 之前写的）时 nullopt
std::optional<quint32> rowKey(const std::vector<KeyColumn>& keys, int rowidColumn, qint64 rowid,
                              const std::vector<pagefile::Field>& fields);

// 别的一张表：walk 里的序号、各列、INTEGER PRIMARY KEY 列（没有时 -1）、记录至少的列数、不带 WHERE 的索引与
// 它所有的索引（walk 里的序号）
struct KnownTable {
    int number = 0;
    std::vector<ColumnRule> columns;
    int rowidColumn = -1;
    int fewest = 1;
    std::vector<JudgingIndex> judging;
    std::vector<int> indexes;
};

// 读出的一行：rowid 与整个记录
struct ReadRow {
    qint64 rowid;
    std::string record;
};

// 这些行（表 table 的页上读出的）各是不是 tables 里别的一张表的：放得进那张表的列，那张表不带 WHERE 的索引里
// 读得出的（至少一个；坏了的不算）都有这一行的 rowid 与（把行当作那张表的记录算出的）键。别的表的叶页抄在了这张表的
// 页上时是这样；编号、日期与单位碰巧与别的表的行相同的这张表的行也是，所以只按一页上的多数定
std::vector<bool> ownedElsewhere(pagefile::PageWalk& walk, const std::vector<KnownTable>& tables, int table,
                                 const std::vector<ReadRow>& rows, int encoding);

// 索引 index 的每一项（整个记录）都在 tables 里别的表（不是 table）的一个索引里：别的索引的页抄在了它上面
bool heldByAnotherIndex(pagefile::PageWalk& walk, const std::vector<KnownTable>& tables, int table, int index);

// 一组 (rowid, 键的散列) 的摘要：个数与各对的散列之和，与次序无关。索引的项与表的行的摘要相同时两边是同一组
struct KeyDigest {
    qint64 count = 0;
    quint64 sum = 0;
    void add(qint64 rowid, quint32 key);
    bool operator==(const KeyDigest&) const = default;
};

// 索引的各项的摘要；有一项不是这个索引的样子或次序不对时 nullopt（与 RowJudge 不读的索引相同）
std::optional<KeyDigest> indexDigest(pagefile::PageWalk& walk, const JudgingIndex& index, int encoding);

class RowJudge {
public:
    // columns：表的各列（记录里的次序）；rowidColumn：INTEGER PRIMARY KEY 列，没有时 -1；encoding：库的文字编码。
    // 读索引的项时每读 kReadBeat 项调用一次 progress（给了时），给出读了多少项
    static constexpr qint64 kReadBeat = 65536;
    RowJudge(pagefile::PageWalk& walk, std::vector<JudgingIndex> indexes, std::vector<ColumnRule> columns, int rowidColumn,
             int encoding, const std::function<void(qint64 entries)>& progress = {});
    // 有索引判断
    bool judges() const { return !judging_.empty(); }
    // 读过的（判断过的）索引里有这个 rowid
    bool holds(qint64 rowid) const;
    // 行的各列都放得进表的列
    bool fits(const std::vector<pagefile::Field>& fields) const;
    // 行的内容（record：整个记录，last：它最后一个溢出页的样子，见 PageWalk::record）：照读出的留下（Sound）、留下并
    // 说出请核对（Doubtful）、当作坏了不要（Damaged）。只看落在最后一页上的值：那一页看得出不是这一行的（没有 SQLite
    // 写的样子、抄过来的，或页上的值有 SQLite 不这样存的：别的行短些的最后一页换了过来，记录头说的末尾几列读到的是
    // 页尾的零）时，其中有本程序写不出的值是坏了，都写得出的要核对。有 SQLite 写的样子时值怎样都照样留下
    // （导入的值开头古怪、结尾古怪都一样：末尾补着 NUL 的文字也是导入存的），只有跨到这一页上的文字在页首接不上
    // （前面的页上那段是合法的 UTF-8，断开的字在页首没有接上，或页首是半个字）时这一页是别处的，要核对
    enum class Content { Sound, Doubtful, Damaged };
    Content content(const pagefile::PageWalk::LastPage& last, const quint8* record, const std::vector<pagefile::Field>& fields) const;
    // 行与判断的索引里这一行的键合与不合的索引（第 k 位：第 k 个索引），记下各索引合与不合的行数。
    // 行没有的列（ADD COLUMN 之前写的）不比
    struct Agreement {
        quint64 agree = 0, disagree = 0;
        // 在还判断的索引（judging）里不合的比合的多（一样多时算这张表的：改动只写进了一边）
        bool foreign(quint64 judging) const;
    };
    Agreement compare(qint64 rowid, const std::vector<pagefile::Field>& fields);
    // 行都比过之后：不合的行比合的多的索引不再判断。给出还判断的索引（位，与 compare 的相同）。
    // rowsRead：表里读出了行（取了的与索引里没有的）；判断的索引都与哪一行也不合、foreign 说它们都是别处的时都不判断
    quint64 settle(bool rowsRead, const std::function<bool(int index)>& foreign);
    // settle 之后：判断的索引与读出的行都不合，是别处的索引（settle 的 foreign），行照表里的取
    bool foreignIndexes() const { return foreignIndexes_; }
    // settle 之后：每个判断过的索引都与比过的每一行不合（表只剩一页、那页是别的表的，或索引是别的）：
    // 行与索引哪边也不信，rowids() 还是索引说的那些行
    bool distrusted() const { return distrusted_; }
    // 判断的索引里的 rowid（排好、不重复）
    const std::vector<qint64>& rowids() const { return rowids_; }
    // 编号列的索引里这些行（rowid 排好）的编号（整数照单据编号补足 7 位），没有的不在里面：再读一遍那个索引，
    // 只在丢了行时要（不为每一行都记着编号）。没有编号列的索引时空
    QHash<qint64, QString> numbersOf(const std::vector<qint64>& rowids) const;
    const QString& numberColumn() const { return numberColumn_; }
    // 行自己的编号（表键只是一个编号列的索引里最合适的那一列，读不读得出那个索引都行；样子与 numbersOf 的相同）：
    // 照表里的内容留下的行用它说出。表没有这样的索引时是 rowid（rowNumberColumn 空）
    QString rowNumber(qint64 rowid, const std::vector<pagefile::Field>& fields) const;
    const QString& rowNumberColumn() const { return rowNumberColumn_; }
    // settle 之后：行与索引不合的一处：键的列名、表里的值、索引里的值
    struct Difference {
        QString column, inTable, inIndex;
    };
    // settle 之后：这些行（disagree：compare 给的不合的索引）各与它第一个不合的、还判断的索引的键；再读那些索引，
    // 只在说出要核对的行时要。与还判断的索引都合的行不在里面
    QHash<qint64, Difference> differences(const std::vector<ReadRow>& rows, const std::vector<quint64>& disagree) const;

private:
    struct Judging {
        JudgingIndex index;
        std::vector<quint32> keys;      // 键的散列，与 rowids_ 同序
        qint64 agree = 0, disagree = 0;
        int bit = 0;                    // compare 给的第几位
    };
    // 值是 SQLite 会这样存的：库头的格式 4 起整数 0、1 不占字节（类型 8、9），数的亲和的列里 0.0 存成整数 0。
    // 不是时它是读到了页尾的零（别的行短些的最后一页换了过来）
    bool storedBySqlite(const ColumnRule& rule, const pagefile::Field& f) const;
    // rowid 在 rowids_ 里的位置，没有时 rowids_.size()。行多半按 rowid 的次序来：先看上次找到的那一项与它后面的一项
    size_t find(qint64 rowid) const;

    pagefile::PageWalk& walk_;
    int encoding_;
    std::vector<Judging> judging_;
    std::vector<qint64> rowids_;
    mutable size_t near_ = 0;            // 上次 find 找到的位置
    std::vector<ColumnRule> columns_;
    int rowidColumn_ = -1;
    QString numberColumn_;
    int numberIndex_ = -1;               // 说出编号的索引（walk 里的序号）
    QString rowNumberColumn_;            // rowNumber 的编号列与它在记录里是第几列
    int rowNumberAt_ = -2;
    bool distrusted_ = false, foreignIndexes_ = false;
    bool zeroOneTyped_ = false;          // 库头的格式说整数 0、1 存成类型 8、9
};
