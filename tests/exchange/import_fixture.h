#pragma once
// 导入测试用：生成器的文件改成前台导出的样子（单据状态“有效”、单据类型“销售”/“采购”、
// 零售行带小票合计），主库与文件的全部内容（比较回滚前后）。
#include "exchange/exchange_fixture.h"
#include "fixtures/qtsj_generator.h"

namespace importtest {

inline void asFrontEndExports(const QString& path)
{
    dao::Database f = exchangetest::ExchangeTest::open(path);
    f.execute(QStringLiteral("UPDATE [批发总表] SET [状态]='有效', [单据类型]='销售'"));
    f.execute(QStringLiteral("UPDATE [进货总表] SET [状态]='有效', [单据类型]='采购'"));
    f.execute(QStringLiteral("UPDATE [零售记录] SET [合计金额]=(SELECT sum([金额]) FROM [零售记录] t "
                             "WHERE t.[单据编号]=[零售记录].[单据编号])"));
}

// 一个库里每张表的全部行（按 rowid），用来比较内容是否一字不差
inline QStringList contentOf(const QString& path)
{
    dao::Database db = exchangetest::ExchangeTest::open(path);
    QStringList out;
    for (const QString& t : db.tableNames()) {
        out << QStringLiteral("#") + t;
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(t), dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.field(i).toString();
            out << cells.join('|');
        }
    }
    return out;
}

} // namespace importtest
