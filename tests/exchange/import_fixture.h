/*
 * Turns a whole database into a list of strings, so that two states can be compared with one
 * equality check. Each table gives a heading line of # and its name, then its rows in rowid order.
 */
#pragma once
// 导入测试用：主库与文件的全部内容（比较回滚前后）。
#include "exchange/exchange_fixture.h"
#include "fixtures/qtsj_generator.h"

namespace importtest {

// 一个库里每张表的全部行（按 rowid，连同 rowid），用来比较内容是否一字不差：文字按字节（十六进制）比，
// 不经 QString（它会去掉开头的 U+FEFF、换掉不合 UTF-8 的字节），其余的值按 quote()；
// [导入文件记录] 不比导入时间（两次导入同样内容的时间不同）
inline QStringList contentOf(const QString& path)
{
    dao::Database db = exchangetest::ExchangeTest::open(path);
    QStringList out;
    for (const QString& t : db.tableNames()) {
        out << QStringLiteral("#") + t;
        QStringList cells{QStringLiteral("rowid")};
        const QStringList fields = t == QStringLiteral("导入文件记录")
            ? QStringList{QStringLiteral("文件名"), QStringLiteral("文件摘要")} : db.fieldNames(t);
        // Text gets a T before its hex, so a value's type shows too: the text 5 becomes T35, the
        // number 5 stays 5.
        for (const QString& f : fields)
            cells << QStringLiteral("CASE typeof([%1]) WHEN 'text' THEN 'T'||hex([%1]) ELSE quote([%1]) END").arg(f);
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid").arg(cells.join(','), t),
                                             dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toString();
            out << row.join('|');
        }
    }
    return out;
}

} // namespace importtest
