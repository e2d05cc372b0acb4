#pragma once
// 内建的会计科目：新库的科目表（建库工具与“清空所有数据”的空库），升级时给旧库补上缺的。
// 五个类在第 1 层，内建科目的编号以 "__" 开头；“其它收入”“费用合计”是放收入类别、费用类别的分支。
// 待摊费用放在资产类下（它的期初值算作资产），期初-资产负债权益窗口只在最后列它一次。
// “全部银行存款合计”下每个银行帐户（现金除外）一个科目：名称为帐户名，编号为 "__" 加帐户名。
#include "data/lists_lb.h"
#include "platform/dao/dao.h"
#include <vector>

// 内建科目与银行帐户科目的编号：这个前缀加名称。这样的科目不能删
inline const QString kBuiltinKjkmPrefix = QStringLiteral("__");
inline bool is_builtin_kjkm(const QString& code) { return code.startsWith(kBuiltinKjkmPrefix); }

// 内建科目，先序（名称、编号、层次；不在用）
const std::vector<Lb>& builtin_kjkm();

// 科目表里没有的内建科目与银行帐户科目（按编号，不分大小写）加在各自的位置：紧跟在前一个内建的兄弟
// （连同它的下级）之后，没有时作上级的第一个下级；已有的科目不动。要在中间插入时，插入点以后的科目行
// 按新的先序重写（id 随之变大）。返回加上的个数。错误抛出 DaoError，调用方管事务。
int add_builtin_kjkm(dao::Database& db);
