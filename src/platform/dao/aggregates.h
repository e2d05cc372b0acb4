#pragma once
// 每个连接上换掉 SQLite 的 sum()、total()、avg()：补偿求和（Neumaier），金额加一百万次 0.1 仍是
// 100000；整数部分另用 128 位精确相加。三者也都能当窗口函数用（OVER ...）。
//   sum()   全是整数时给整数（超出 64 位时改给浮点数，不绕回），有小数时给浮点数，没有值时 Null
//   total() 总给浮点数，没有值时 0.0
//   avg()   总和除以个数，没有值时 Null
struct sqlite3;

namespace dao {

// 返回 SQLite 的结果码（SQLITE_OK 为成功）
int registerAggregates(sqlite3* db);

} // namespace dao
