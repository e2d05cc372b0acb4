#pragma once
// 导入各节共用的几样：按字段名复制一张表、结帐月的记录、读文件里的数与日期、写库存动态表。
// 文件里的值一律作绑定参数；复制的字段名先与主库同名表自己的字段核对，主库没有的字段让导入失败。
#include "exchange/import_run.h"
#include <QStringList>
#include <functional>

namespace imp {

enum class IdRule {
    ExactId,        // 只略过名为 "id" 的字段（区分大小写）
    AnyCaseId,      // 略过任何大小写的 "ID"
};

// 文件表 table 里要复制的字段（主库的写法）；主库没有的字段抛错，说明里写出表与字段
QStringList copiedFields(Run& run, const QString& table, IdRule rule);
// "[a],[b],..."
QString bracketed(const QStringList& fields);

struct CopySpec {
    QString table;                  // 文件与主库里同名的表
    QString caption;                // 进度窗口上的表名
    IdRule id = IdRule::ExactId;
    QString mainDelete = {};        // 文件表有行时，复制前在主库执行（我们的语句）
    QString order = QStringLiteral("rowid");
    QString filter = {};            // 只复制满足这个条件的文件行（我们的条件）
};

// 按字段名把文件表的行加到主库同名表（成批写）；每行读到后调用 perRow（rs 停在这一行，可按名读字段），
// 全部写进后调用 after，最后清空文件表。文件表没有行时什么也不做，返回 0。
int copyTable(Run& run, const CopySpec& spec, const std::function<void(const dao::Recordset&)>& perRow = {},
              const std::function<void()>& after = {});

// 结帐月的记录：文件表里日期（只看日期部分）早于截止日的行记进主库 [更改导入日期]。
// oncePerDocument 时一张单据只记一次，已记过的不再记。
void logClosedMonth(Run& run, const QString& table, const QString& dateField, const QString& numberField,
                    bool oncePerDocument);

// 读文件行里的值：数（Null 为 0；文字按 "." 小数点解析；不是数或超出货币范围时抛错）、
// 必须有的单据号与日期、文字（Null 为空）
Money money(const dao::Recordset& rs, const QString& table, const QString& field);
int docNumber(const dao::Recordset& rs, const QString& table, const QString& field);
const Date& dateOf(Run& run, const dao::Recordset& rs, const QString& table, const QString& field);
QString text(const dao::Recordset& rs, const QString& field);
// 同上，值已读出（field 只用于出错时的说明）
Money money(const dao::Value& v, const QString& table, const QString& field);
int docNumber(const dao::Value& v, const QString& table, const QString& field);
const Date& dateOf(Run& run, const dao::Value& v, const QString& table, const QString& field);

// 库存动态的一行加进主库 [库存动态表]（攒着成批写，flushMovements 写完）；run.stockChanges 开着时，
// 转仓以外的行也按商品、仓库累计数量（转仓的变更由转仓单一节按 转仓数量小计 记）
void addMovement(Run& run, const Movement& m);
void flushMovements(Run& run);

// 文件自己的 [库存动态表] 接进主库，排在各单据节写的行之后
void copyJournal(Run& run);

} // namespace imp
