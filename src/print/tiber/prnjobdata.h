#pragma once
// 打印程序读到的一个任务：prn_tempfile.mdb 的 [参数] 与 fr表_* 各表。
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tiber {

struct JobData {
    QHash<QString, QString> params;        // [参数]：参数名 → 值
    QStringList hzNames;                   // fr表_hz 的表头值名称（不含第一列），按列顺序
    QHash<QString, QString> hz;            // 表头值
    QStringList fields;                    // fr表_mx 的字段名，按列顺序
    std::vector<QStringList> rows;         // fr表_mx 的行，每行各字段的文字
    std::vector<QStringList> fixRows;      // 表格打印的表头行（不含行号列），按行号顺序
    std::vector<int> align;                // 表格打印每列的对齐：-1 左、0 中、1 右
    std::vector<double> widths;            // 表格打印每列的宽度值（约为 96 dpi 的像素）

    QString param(const QString& name) const { return params.value(name); }
    // 模板里 [名称] 的值：明细行 row 的字段（row < 0 时不找）、表头值、任务参数；都没有时空
    QString value(const QString& name, int row = -1) const;
    int gridColumns() const { return fields.size() - 1; }   // 表格打印的列数（去掉行号列）
};

// 读打印数据库；引擎错误抛出 dao::DaoError
JobData read_job(const QString& dbPath);

} // namespace tiber
