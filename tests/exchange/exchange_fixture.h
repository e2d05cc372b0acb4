/*
 * Shared base of the exchange tests: it adds to the list fixture the reading of exchange files by
 * path, the settings for a local intake and the creation of the templates. The readers open the
 * file anew on each call and keep no connection that could hold a lock.
 */
#pragma once
// 交换层测试用：缓存列表测试的夹具（新库、对话框脚本、直接读写主库），加上读交换文件与放好三个模板。
#include "data/lists_fixture.h"
#include "data/settings_xtxx.h"
#include "exchange/formats.h"
#include "platform/folders.h"
#include <QDir>

namespace exchangetest {

struct ExchangeTest : liststest::ListsTest {
    static dao::Database open(const QString& path)
    {
        return dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    }
    static long long rowsIn(const QString& path, const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is placed in brackets and must not
        // contain one.
        return open(path).scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLong();
    }
    // 一个交换文件里查询的各行，每行各字段的文字以 "|" 相连
    static QStringList rowsOf(const QString& path, const QString& sql)
    {
        QStringList out;
        dao::Recordset rs = open(path).openRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) cells << rs.field(i).toString();
            out << cells.join('|');
        }
        return out;
    }
    // 本地的前台数据文件夹 folder（建好），软件编号 001，前台不管库存
    void useLocalIntake(const QString& folder)
    {
        QDir().mkpath(folder);
        exec(QStringLiteral("UPDATE [后台系统设置] SET [软件编号]='001'"));
        g_dr_lx = QStringLiteral("本地");
        // The slash is added here, so callers pass the folder without one.
        g_dr_sjk_lj = folder + '/';
        g_qt_kc = 0;
    }
    // 程序文件夹里的三个模板
    static void makeTemplates()
    {
        using exchange::FileKind;
        // FrontEnd is left out: the tests create such files directly.
        for (FileKind k : {FileKind::BasicData, FileKind::WebCatalogue, FileKind::Copy})
            exchange::createFile(k, platform::programFile(exchange::templateName(k)));
    }
};

} // namespace exchangetest
