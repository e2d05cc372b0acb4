#pragma once
// 类别的子树：报表按类别筛选时把下面各层的类别都算进去。
#include "platform/dao/dao.h"
#include <QStringList>

// 项目为 xm（"商品"、"客户"、"供应商"）的那棵树里，代码为 lbbh 的类别下面各层子类别的代码，
// 按存放顺序（先序），不含它自己；代码不分大小写。读 [类别] 失败时按约定提示并返回 false
bool get_lbbh_son(const QString& lbbh, QStringList& son, const QString& xm);

// 报表的筛选条件：" ([类别] in (...)) "，类别自己与各子类别；一个参数（代码的 JSON 数组）加到 params 后面
QString lbbh_filter(const QString& lbbh, const QStringList& son, dao::Params& params,
                    const QString& field = QStringLiteral("[类别]"));
