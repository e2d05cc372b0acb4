#pragma once
// 修复坏了页的库：把读得出的行一张表一张表地（经表本身，不经索引）复制到新文件，只跳过读不出的页上的行，
// 再照原来的语句建索引。一张表按 rowid 顺着读，读到坏页时找出坏页之后第一个读得出的 rowid 接着读
// （倍增再二分，不逐行试），于是坏了的叶页只丢它自己的行，坏了的内部页至多丢它下面的行，坏了的索引页与空闲页什么也不丢。
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

struct SalvagedTable {
    QString name;
    qint64 kept = 0;            // 复制到新库的行
    qint64 lost = 0;            // 丢了的行
    bool estimate = false;      // lost 是估计（没有完好的索引可数时按丢了的 rowid 的范围算）
    bool countUnknown = false;  // 丢了行，但数不出多少（范围没有上界）
    bool lostRows() const { return lost > 0 || countUnknown; }
};

struct SalvageReport {
    QList<SalvagedTable> tables;     // 每张表一项，按库里的次序
    bool lostRows() const;
};

// 修复做到哪里了：做完了几张表（共几张）、复制了多少行。每做完一张表与每复制一批行报一次
struct SalvageProgress {
    int tablesDone = 0;
    int tables = 0;
    qint64 rowsCopied = 0;
};
using SalvageProgressFn = std::function<void(const SalvageProgress&)>;

// 把损坏的库 damaged（调用方可以独自开着它）修复到新文件 fresh（不能已存在）。新文件像引擎建的库一样
// 带数据库密码的散列，表与索引的定义与 damaged 的相同；AUTOINCREMENT 的计数不小于原来的，也不小于
// 读得出的最大编号与完好的索引里的最大编号（不会把用过的编号再发出去）。新文件写完并落盘，调用方检查后才用它。
// 库头、表结构读不出时抛出 3049；写不了（空间不够等）按错误抛出。失败时 fresh 可能留下半个，由调用方删掉
// progress 给了时报告进度（在修复里面调用：可以处理界面事件，不能用这两个库）
SalvageReport salvage_database(const QString& damaged, const QString& fresh, const SalvageProgressFn& progress = {});
