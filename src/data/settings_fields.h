#pragma once
// 一行设置记录的字段与模块变量的对应：按表中顺序逐个读入或写出。
// 读：文本 Null 为空文本；整数取文本的数值（空或不是数为 0），四舍六入五成双，32 位；
//     货币取数值（Null 为 0）。写：文本照原样，整数为 32 位整数，货币为货币。
#include "platform/dao/dao.h"
#include <span>
#include <variant>

namespace settings {

struct Field {
    const char* name;
    std::variant<QString*, int*, dao::Money*> var;
};

void readFields(const dao::Recordset& rs, std::span<const Field> fields);

// 一行设置表：只读写第一行（表空时 3021）
void readFirstRow(dao::Database& db, const QString& table, std::span<const Field> fields);
void writeFirstRow(dao::Database& db, const QString& table, std::span<const Field> fields);

} // namespace settings
