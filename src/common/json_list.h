#pragma once
// 一串文字作为一个绑定参数：JSON 数组，语句里用 json_each(?) 一行一个读出（多少个都不超出 SQL 的参数个数）
#include <QString>
#include <QStringList>

QString json_list(const QStringList& items);
