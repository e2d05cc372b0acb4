#pragma once
// 修复坏了页的库：自己按页读文件，走每张表的 b 树（data/pagewalk），把前后一致的叶页上的行经绑定的值
// 一张表一张表地复制到新文件，再照原来的语句建索引。坏了的叶页只丢它自己的行；坏了的内部页原来指向的完好叶页
// 由“没有树走到的叶页”找回（几张表都合得上时归完好的索引认得它的行的那张，data/strayleaves.h）；
// 不属于这张表的页（别的表的、次序乱了的、记录的列数比表最早的样子少的）不取；
// 表有完好的索引时只取索引里有的行（data/rowjudge.h），丢了的行按索引数、按编号列的索引说出编号（全部）；与索引的键
// 不合的行照表里的取，说出编号请核对（别的表的行除外：它的索引认得它，或有只有它写得出的值）；与每一行都不合的别处的
// 索引不数丢失，照行重建；
// 溢出页链的最后一页看不出是这一行的（与别的链的一字不差、指针不是 0、写成了零、记录之后的页尾不是零）时值不像
// 本程序写的行当作内容坏了，像的留下、说出编号请核对；
// 溢出页链断了的、与别的行的链共用页（看不出链是哪一行的）的行不复制；坏了的索引页与空闲页什么也不丢。
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// 照表里的内容留下、与文件里另一处（它的索引）记着的不合的一行：编号（与别的说到的行相同或空时带着行号："0011398 行号 77"），
// 不合的列，表里的值与另一处记着的值
struct DifferingRow {
    QString number, column, inTable, elsewhere;
};

struct SalvagedTable {
    QString name;
    qint64 kept = 0;            // 复制到新库的行
    qint64 lost = 0;            // 丢了的行
    bool estimate = false;      // lost 是估计（没有完好的索引可数时按丢了的 rowid 的范围算）
    bool countUnknown = false;  // 丢了行，但数不出多少（范围没有上界）
    qint64 affected = 0;        // 内容坏了（溢出页链断了、与别的行的链共用页、值不是本程序写得出的）没有复制的行，算在 lost 里
    qint64 contradicted = 0;    // 页上读出的多数是别的表的行（别的表的叶页抄在了它上面），那页上没有复制的行，算在 lost 里
    qint64 disagreed = 0;       // 有与完好的索引的键不合的行的页（停在改动之前：表的或索引的）上照表里的内容复制了的行
    QString disagreedColumn;    // 说出它们用的编号列（空时说 rowid）
    QList<DifferingRow> differing;  // 其中与索引的键不合的行，一行一项
    QStringList alongside;      // 与它们同页的别的行，一行一个（编号的样子同 DifferingRow）
    qint64 doubtful = 0;        // 溢出页链的最后一页看不出是这一行的、照读出的内容复制了的行（内容可能有误）
    QString doubtfulColumn;     // 说出它们用的编号列（空时说 rowid）
    QStringList doubtfulNumbers;    // 它们，一行一个（编号的样子同 DifferingRow）
    bool foreignIndex = false;  // 索引与读出的每一行都不合、项都在别的表的索引里：不按它数丢失，照行重建
    qint64 unverified = 0;      // 表里读出的行与它的每个索引都不合，哪边也不信，都没有复制（lost 按索引数）
    QString numberColumn;       // 说出丢了的行用的编号列（表有完好的、键是这一列的索引时）
    QStringList lostNumbers;    // 丢了的行的编号（不重复）
    qint64 duplicates = 0;      // 同一 rowid 又出现的行（留了先读到的）
    bool remade = false;        // 只有一行的表，修复后照起始行重建了（repair_finish）：不算丢失
    bool takenBack = false;     // 修复后从备份取回了（员工信息）：不算丢失，取回时另有说明
    bool indexesRebuilt = false;    // 逐行复制：索引在新库里照复制了的行建（整表复制的表的索引是原库的）
    bool lostRows() const { return !remade && !takenBack && (lost > 0 || countUnknown); }
    // 有的行可能是改动之前的内容，之后的改动丢了（disagreed）
    bool changesLost() const { return disagreed > 0; }
    // 保留的行里有内容可能不对的（改动丢了的、溢出页链的最后一页看不出是它的）：备份里可能有对的
    bool contentInDoubt() const { return changesLost() || doubtful > 0; }
    // 保留了、要核对的：内容可能不对的行，别处的索引照行重建了
    bool toCheck() const { return contentInDoubt() || foreignIndex; }
    // 要说给用户的：丢了行或有要核对的
    bool toTell() const { return lostRows() || toCheck(); }
};

struct SalvageReport {
    QList<SalvagedTable> tables;     // 每张表一项，按库里的次序
    bool lostRows() const;
    bool changesLost() const;
    bool contentInDoubt() const;
    bool toTell() const;
};

// 修复做到哪里了：先自己按页读坏库（读过了几页，共几页），再做完了几张表（共几张）、复制了多少行、有了几个索引
// （共几个：随表整个复制的与行都进来之后建的），估计的功夫做了多少（workDone，不减、到 work 为止）：读页占固定的一份，
// 其余按行数（一张表占它的行数乘 1 加它的索引数）。
// 读页时每读一批页报一次；每做完一张表、每复制一批行、每建好一个索引报一次，长的语句走着时也常常报
struct SalvageProgress {
    int tablesDone = 0;
    int tables = 0;
    qint64 rowsCopied = 0;
    int indexesDone = 0;
    int indexes = 0;
    qint64 workDone = 0;
    qint64 work = 0;
    qint64 pagesRead = 0;
    qint64 pages = 0;
    bool reading() const { return pagesRead < pages; }
};
using SalvageProgressFn = std::function<void(const SalvageProgress&)>;

// 修复与检查按它数表（“共几张”）：本程序的表；SQLite 自己的表与数据库密码的散列不算（新库自己建）
bool counted_table(const QString& name);

// 把损坏的库 damaged（调用方可以独自开着它）修复到新文件 fresh（不能已存在）。新文件像引擎建的库一样
// 带数据库密码的散列，表与索引的定义与 damaged 的相同；AUTOINCREMENT 的计数不小于原来的，也不小于
// 读得出的最大编号与完好的索引里的最大编号（不会把用过的编号再发出去）。新文件写完并落盘，调用方检查后才用它。
// 库头、表结构读不出时抛出 3049；写不了（空间不够等）按错误抛出。失败时 fresh 可能留下半个，由调用方删掉
// progress 给了时报告进度（在修复里面调用：可以处理界面事件，不能用这两个库）。
// damaged 是末尾补了零页的副本（cutshort.h）时 readable 是原来的文件的字节数：补的页读不出，不是哪棵树、哪条溢出页链的
SalvageReport salvage_database(const QString& damaged, const QString& fresh, const SalvageProgressFn& progress = {}, qint64 readable = -1);
