#pragma once
// 这个账号换上的新数据库会少了能写它的账号：盘上记属主却不记 ACL，这个账号又不是 root（给不了新文件数据库的属主），
// 新文件是这个账号的，数据库的属主（或组里的账号）就写不了它了（platform::writerLostHere）。整理数据、修复、恢复、
// 清空数据在动任何文件之前说出来、怎么还给它，让人选不做。每个文件都显示同一个属主的盘上什么也没少，不问
#include <QString>

// 问的话：数据库 db 是谁的、step（“整理”“修复”“恢复”“清空”）之后谁写不了它、管理员怎么还给它；什么也没少时为空
QString writers_lost_question(const QString& db, const QString& step);
// 有要问的话时问（是/否，在任何写入与事务之前）；什么也没少、或答“是”时为真
bool writers_kept_or_agreed(const QString& db, const QString& step);
