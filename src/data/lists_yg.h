#pragma once
// 员工（后台的登录）：[员工信息] 按姓名排序，上限 1000。
// mm 是密码的口令散列（staffpassword.h），登录用 verify_staff_password 比较；
// 保存时不是散列的密码先散列再写，表里和列表里都不留可还原的密码。
#include "data/lists.h"
#include "platform/dao/dao.h"
#include <optional>

struct Yg {
    QString gh;     // 工号，大写
    QString xm;     // 姓名
    QString mm;     // 密码散列
    QString qx;     // 权限串，如 ":进入系统:系统设置:"
};

extern lists::CachedList<Yg> g_ygxx;

// 表里有空密码时显示“严重警告：”并结束程序（ui::endProgram），返回 false
bool load_ygxx();
// 只写改过的条目（工号大写）；工号或姓名改成空的条目删除
bool save_ygxx();

// 员工现在在表里的样子（工号不分大小写；工号给大写）：别的电脑改了权限、删了员工，这里就看得见。
// 员工不在时无值；读不出时按错误约定提示，也无值（权限一概没有），*failed 为真
std::optional<Yg> read_staff(const QString& gh, bool* failed = nullptr);
// 同上，在调用方的连接（与事务）里读；引擎错误抛出
std::optional<Yg> staff_in(dao::Database& db, const QString& gh);
// 工号 gh 在表里的那一行，姓名是空的也算（登录不认这样的行，工号却占着）；引擎错误抛出
std::optional<Yg> staff_row_in(dao::Database& db, const QString& gh);
// 两个姓名是不是一样：同 [姓名] 列比较（不分大小写），前后的空白不算
bool same_staff_name(const QString& a, const QString& b);
// 调用方的连接里有这项权限的员工（工号给大写；姓名是空的也算），按工号；引擎错误抛出
QList<Yg> staff_holding(dao::Database& db, const QString& right);

// 权限串里有没有这项权限（":" + 权限 + ":" 出现在串里）
bool holds_right(const QString& rights, const QString& right);

// 八项权限，权限串与员工表格的次序
const QStringList& staff_rights();
// 这一项是限制，不是权限：有它的员工看不到报表里的利润
inline const QString kHideProfitRight = QStringLiteral("隐藏利润");

inline const QString& g_yg_gh(int i) { return g_ygxx.at(i).gh; }
inline const QString& g_yg_xm(int i) { return g_ygxx.at(i).xm; }
inline const QString& g_yg_mm(int i) { return g_ygxx.at(i).mm; }
inline const QString& g_yg_qx(int i) { return g_ygxx.at(i).qx; }
