#pragma once
// 导入测试用：主库与文件的全部内容（比较回滚前后）。
#include "exchange/exchange_fixture.h"
#include "fixtures/qtsj_generator.h"

namespace importtest {

// 一个库里每张表的全部行（按 rowid），用来比较内容是否一字不差；
// [导入文件记录] 不比导入时间（两次导入同样内容的时间不同）
inline QStringList contentOf(const QString& path)
{
    dao::Database db = exchangetest::ExchangeTest::open(path);
    QStringList out;
    for (const QString& t : db.tableNames()) {
        out << QStringLiteral("#") + t;
        const QString fields = t == QStringLiteral("导入文件记录") ? QStringLiteral("[文件名],[文件摘要]") : QStringLiteral("*");
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid").arg(fields, t),
                                             dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.field(i).toString();
            out << cells.join('|');
        }
    }
    return out;
}

} // namespace importtest
