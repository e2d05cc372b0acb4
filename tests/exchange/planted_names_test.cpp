// 交换写的文件（商品与单据的复制文件、打包上传前放进程序文件夹的副本、下载的文件与它的 .part）：那个名字上另一个账号
// 事先放了链接、硬链接、文件夹、FIFO 时，换一个名字写、替换那个名字本身，或用中文说出不写；链接指着的文件原样不动
#include "data/lists_lb.h"
#include "exchange/ftp.h"
#include "exchange/ftpserver.h"
#include "exchange/spdj_copy.h"
#include "exchange_fixture.h"
#include "fixtures/planted.h"
#include "platform/folders.h"
#include <QDir>
#include <functional>

namespace {


// Runs the writes of the exchange code against names that were taken beforehand. The fixture loads
// product SP1 and starts an FTP server; each table row then gives a write, the folder it lands in
// and the names to plant, and expectNotWrittenThrough tries the write with every kind in kPlants.
// A write hands back the path of the finished file, or an empty string when it refused.
struct PlantedNamesExchange : exchangetest::ExchangeTest {
    exchangetest::FtpServer server;
    const std::vector<CopyLine> lines = {{"SP1", dao::Money::fromInt(1), dao::Money(), dao::Money(), dao::Money::fromInt(2)}};
    void SetUp() override
    {
        makeTemplates();
        g_rj_bh = QStringLiteral("021");
        exec("INSERT INTO [商品信息]([商品编号],[商品名称],[类别],[使用]) VALUES ('SP1','钢笔','L1',1)");
        exec("INSERT INTO [商品数量]([商品编号],[单位1],[单位1换算],[使用]) VALUES ('SP1','支',1,1)");
        ASSERT_TRUE(load_splb());
    }
};

TEST_F(PlantedNamesExchange, WritesNeverGoThroughAPlantedName)
{
    using namespace fixtures;
    const auto copyIn = [&](const QString& folder) {
        g_fzspxx_lj = folder;
        return copy_spdj(lines, QStringLiteral("xs_1_1"));
    };
    const struct {
        const char* what;
        bool inProgramFolder;   // 否则在复制文件的文件夹里
        QStringList names;
        std::function<QString(const QString&)> write;   // 写成的文件；没写（说了原因）时空
    } rows[] = {
        {"copy file", false, {"korvi_copy_xs_1_1_001.mdb"}, copyIn},
        {"copy packed for sending", true, {"xk021001.mdb"},
         [&](const QString&) {
             // The copy goes into a subfolder, so that only the packed file xk021001.mdb meets the
             // plant in the program folder.
             const QString elsewhere = platform::programFile("复制");
             QDir().mkpath(elsewhere);
             const QString path = copyIn(elsewhere);
             if (!path.isEmpty()) send_spdj_copy(path);
             return server.has("xk021001.arj") ? server.path("xk021001.arj") : QString();
         }},
        {"download and its part", true, {"qv021001.arj", "qv021001.arj.part"},
         [&](const QString& folder) {
             server.put("qv021001.arj", "archive");
             open_ftp(QStringLiteral("qv021*.arj"));
             // The content is compared too, since a planted file under this name would otherwise
             // pass for the download.
             return get_ftp_file("qv021001.arj") && contentOf(folder + "/qv021001.arj") == "archive" ? folder + "/qv021001.arj" : QString();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const Plant p : kPlants) {
            Shared s;
            const QString folder = row.inProgramFolder ? platform::programFolder() : s.folder;
            expectNotWrittenThrough(p, s, folder, row.names, row.inProgramFolder, [&](const QStringList&) { return row.write(folder); });
            // Upload numbers follow the largest on the server, so a leftover xk021001.arj would
            // make the next round use 002, a name without a plant.
            for (const QString& f : server.files()) QFile::remove(server.path(f));
        }
    }
}

} // namespace
