#pragma once
// 同一张表的许多行攒起来，每满一批用一条带多行 VALUES (…),(…) 的语句写进：省去逐行执行一条语句的
// 开销（语句的开始与结束、自增计数的读写、取放语句）。两种：加行（INSERT），按 rowid 改行（UPDATE … FROM）。
// 行按加入的次序写进，编号与逐行写进时一样。flush 之前别的语句看不见攒着的行；对象销毁时没写的行丢掉
// （调用方出错回滚时正好如此），要写进的行在用到之前 flush。
// 一整批写不进时在一个保存点里逐行再写：写不进的那一行的错误抛出（failedRow 说出是哪一行），这一批一行也不留；
// 逐行都写得进时留下它们，与一句一行写进的一样。不满一批的余下几行本来就逐行写：写不进的那一行之前的留下。
#include "platform/dao/dao.h"
#include <initializer_list>
#include <span>
#include <vector>

namespace dao {

class BatchWrite {
public:
    enum Kind {
        Insert,             // 每行是 fields 的值
        UpdateByRowid,      // 每行是 fields 的新值，最后是要改的行的 rowid（一批里的 rowid 各不相同）
    };
    static constexpr int kRowsPerStatement = 64;                       // 缺省一条语句写的行数
    BatchWrite(Database& db, Kind kind, const QString& table, const QStringList& fields,
               int rowsPerStatement = kRowsPerStatement);
    ~BatchWrite();
    BatchWrite(const BatchWrite&) = delete;
    BatchWrite& operator=(const BatchWrite&) = delete;

    void add(std::initializer_list<Value> row) { addRow(row); }         // 值的个数见 Kind（不经堆上的数组）
    void add(const Params& row) { addRow(row); }
    void add(const Recordset& row, const std::vector<int>& columns);    // row 当前行的这几列，值原样（不经 Value）
    void flush();                                                       // 攒着的行都写进
    size_t pendingRows() const { return slots_.size() / width_; }      // 攒着还没写的行数
    // 上次写进一批（flush，或攒满一批的 add）出错时写不进的那一行在那一批里的位置（从 0 起）；
    // 说不出是哪一行时（锁错误、事务已被 SQLite 结束）为 -1
    int failedRow() const { return failedRow_; }

private:
    // 攒着的一个值：数放在这里，文字与二进制放在 bytes_ 里（按 SQLite 的写法，UTF-8）
    struct Slot {
        int type;                           // SQLITE_NULL、SQLITE_INTEGER…
        qint64 i = 0;
        double d = 0;
        qsizetype at = 0, size = 0;         // 在 bytes_ 里的位置
    };
    void addRow(std::span<const Value> row);
    void put(const Value& v);
    void rowAdded();
    void write(const QString& sql, size_t from, size_t rows);
    void writeOneByOne(size_t rows);

    Database& db_;
    size_t width_;
    size_t batchRows_;
    QString one_, many_;                    // 一行的与整批的语句
    std::vector<Slot> slots_;
    QByteArray bytes_;
    // 每列上一个经 put 写进 bytes_ 的文字：同一份 QString 再来时（导入里常见）不再转 UTF-8，指向同一段
    struct LastText {
        QString text;                       // 留着一份：数据不会被放掉再用
        qsizetype at = -1, size = 0;        // 本批里的位置；-1 为没有
    };
    std::vector<LastText> lastText_;
    int failedRow_ = -1;
};

} // namespace dao
