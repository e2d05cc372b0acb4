/*
 * Supplies the bookings that the closing tests start from, and the means to compare a database
 * before and after a closing. SetUp extends the statements data with warehouses, quantities, a
 * transfer and a refund, and must run before close() has anything to work on. Tests then call
 * close() for a month and read the result in one of two ways: table() goes through the program's
 * own database layer, everything() reads a file directly with SQLite. Both return plain text
 * lines, so two states can be compared as lists.
 */
#pragma once
// 月结的测试数据：报表测试的一套数据（一月建帐，二月、三月的业务，四月一日的几笔），库存动态分在两个仓库
// （三月二日苹果从 CK1 转 10 元到 CK2），数量为金额的十分之一；三月二十日付给客户丁 10 元的退款。
// 二月是首次结帐，三月在它上面结帐；各行的数在测试里按手算给出。
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "statements/statements_fixture.h"
#include <sqlite3.h>

namespace closingtest {


// 有“删除后台单据”权限的员工
inline const QString kDeleter = QStringLiteral("D1");

// The update of all stock rows comes first and puts them in CK1. The transfer is added afterwards
// and adjusted by its document number 41 alone: -10 stays in CK1 with quantity -1, and +10 goes to
// CK2 with quantity 1.
struct Closing : statements_test::Statements {
    void SetUp() override
    {
        Statements::SetUp();
        exec("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES (?,'删单员','-',':进入系统:删除后台单据:')", {kDeleter});
        exec("UPDATE [库存动态表] SET [仓库]='CK1', [数量]=[金额]/10");
        stock("2024-03-02 00:00:00", "P1", "-10", "转仓", 41);
        stock("2024-03-02 00:00:00", "P1", "10", "转仓", 41);
        exec("UPDATE [库存动态表] SET [仓库]=CASE WHEN [金额]>0 THEN 'CK2' ELSE 'CK1' END, [数量]=[金额]/10 WHERE [单据编号]=41");
        exec("INSERT INTO [kv仓库]([商品编号],[仓库]) VALUES ('P1','CK1'),('P1','CK2'),('P2','CK1')");
        payment("2024-03-20 00:00:00", "现金", "10", "应付款", "客户", "K2");
    }

    static bool close(int year, int month, bool continuation) { return closing::jz_month(year, month, continuation); }

    // 一张表的各行（按 rowid），每行的格子以 | 相连；金额按存的数
    static QStringList table(const QString& name)
    {
        QStringList out;
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(name), dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            // Floating-point fields are turned into Money with four decimals, so rounding noise in
            // the stored number does not make two equal amounts look different.
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.field(i).isDouble() ? rs.field(i).toMoney().toString(4) : rs.field(i).toString());
            out << cells.join('|');
        }
        return out;
    }

    // 整个主数据库：每张表的定义与各行（另开 SQLite 连接，不经引擎）
    static QStringList everything(const QString& path = mainDbPath())
    {
        QStringList out;
        sqlite3* db = nullptr;
        // Opened for reading only, so taking the picture of a database cannot change it.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* names = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name", -1, &names, nullptr);
        while (sqlite3_step(names) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
            // The table definition is part of the result, so a changed structure counts as a
            // difference even if the rows are equal.
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names, 1)));
            sqlite3_stmt* rows = nullptr;
            sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name).toUtf8().constData(), -1, &rows,
                               nullptr);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                // Every value is read as text, whatever its type. A NULL comes back as a null
                // pointer and ends up as an empty cell.
                QStringList cells;
                for (int i = 0; i < sqlite3_column_count(rows); ++i)
                    cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, i)));
                out << cells.join('|');
            }
            // Each statement is finalized before the connection is closed, because sqlite3_close
            // refuses while statements are still open.
            sqlite3_finalize(rows);
        }
        sqlite3_finalize(names);
        sqlite3_close(db);
        return out;
    }
};

} // namespace closingtest
