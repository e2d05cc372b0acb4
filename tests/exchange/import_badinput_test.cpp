// 坏的与恶意的前台数据文件：两种导入每次都以说明文件与毛病的消息结束，主库不变，文件留着，不崩溃。
#include "data/db.h"
#include "exchange/import_fixture.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include <QFile>

namespace {

struct ImportBadInput : exchangetest::ExchangeTest {};

TEST_F(ImportBadInput, EveryDamagedFileEndsWithAClearMessageAndChangesNothing)
{
    enum Ends { Refused, Asked, Imported };
    struct Case {
        const char* damage;         // 在生成的文件上执行
        Ends ends;
        const char* says;           // 消息里要有的文字
    } cases[] = {
        {"UPDATE [零售记录] SET [金额]='十二' WHERE rowid=2", Asked, "[零售记录] 字段 [金额] 的值 '十二' 不是数"},
        {"UPDATE [批发明细表] SET [数量小计]='1,5x'", Asked, "不是数"},
        {"UPDATE [进货总表] SET [已付款]=1e20", Asked, "超出金额的范围"},
        {"UPDATE [批发明细表] SET [批发单编号]=NULL WHERE rowid=1", Asked, "须有单据号"},
        {"UPDATE [盘点记录表] SET [盘点时间]='昨天'", Asked, "不是日期"},
        {"UPDATE [转仓单] SET [转仓单编号]='x' WHERE rowid=1", Asked, "不是单据号"},
        {"DROP TABLE [转仓单]", Refused, "缺少表 [转仓单]"},
        {"ALTER TABLE [出入金记录] ADD COLUMN [多余] TEXT", Refused, "主数据库没有的字段 [多余]"},
        {"UPDATE [客户信息] SET [客户编号]='K''; DROP TABLE [商品信息]; --' WHERE rowid=1", Imported, "数据导入成功！"},
        {"UPDATE [商品信息] SET [商品名称]=printf('%.10000c','名'), [商品编号]='%*_' WHERE rowid=1", Imported,
         "数据导入成功！"},
    };
    int seq = 0;
    for (auto load : {load_qtsj_stock, load_qtsj_nostock})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const QString file = dbs.dirs().data() + '/' + fixtures::qtsjName(QStringLiteral("001"), ++seq);
        fixtures::write_qtsj(file, 100 + seq, {}, seq * 1000);
        importtest::asFrontEndExports(file);
        open(file).execute(QString::fromUtf8(c.damage));
        const QStringList before = importtest::contentOf(mainDbPath());
        ui.clear();
        ui.answer(c.ends == Asked ? ui::vbYes : ui::vbOK);
        EXPECT_EQ(load(file), 0);
        EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(c.says))) << ui.lastText().toStdString();
        if (c.ends == Imported) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='商品信息'")).toInt(), 1);
            continue;
        }
        EXPECT_TRUE(ui.lastText().contains(file)) << ui.lastText().toStdString();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(importtest::contentOf(mainDbPath()), before);
    }
}

} // namespace
