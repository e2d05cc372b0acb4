#pragma once
// 选择窗口列表的查询语句：表名与字段名来自代码，查找的文字与类别编号都是绑定参数。
// 文字查找是按字面的子串匹配：* ? [ # % _ 与引号都只是它们自己（LIKE 带 ESCAPE），
// 字母不分大小写；空文字匹配该字段不为 Null 的每一行。
#include "platform/dao/dao.h"
#include <QString>
#include <QStringList>

namespace dialogs {

struct PickQuery {
    QString sql;
    dao::Params params;
};

// LIKE 的模式：%文字%，文字里的 \ % _ 前加 \（语句里写 ESCAPE '\'）
QString like_pattern(const QString& text);

// select … where [field] like ? escape '\' order by [orderBy]
PickQuery search_query(const QString& select, const QString& field, const QString& text, const QString& orderBy);
// select … where [field]=? order by [orderBy]
PickQuery equal_query(const QString& select, const QString& field, const QString& value, const QString& orderBy);
// select … where ([类别]=? or …) order by [orderBy]：类别自己与它下面各层的类别
PickQuery category_query(const QString& select, const QString& lbbh, const QStringList& son, const QString& orderBy);

} // namespace dialogs
