// FTP 客户端对着本机的真服务器：按模式列出、上传、下载、删除；密码错、连不上、传送中服务器消失；
// 服务器给的名字只收普通文件名；列出的名字超过上限拒绝。密码从不出现在消息里。
#include "exchange/ftp.h"
#include "exchange/ftpserver.h"
#include "platform/folders.h"
#include "support/tempfolder.h"
#include "support/uiscript.h"
#include <QFile>
#include <algorithm>

namespace {

using exchangetest::FtpServer;

// The client is steered through global settings, and its outcome is read from three places: the
// return value, the globals g_ftp_ylj and g_ftp_ml, and the messages collected in ui.
struct Ftp : ::testing::Test {
    testsupport::TempFolders dirs;
    testsupport::UiScript ui;
    // A file that cannot be opened gives a marker text instead of an empty array, so a failed
    // comparison tells a missing file from an empty one.
    static QByteArray readLocal(const QString& name)
    {
        QFile f(platform::programFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The return type must stay void because ASSERT_TRUE leaves the function with a plain return.
    // The QFile destructor closes and flushes the file before the client reads it.
    static void writeLocal(const QString& name, const QByteArray& bytes)
    {
        QFile f(platform::programFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void expectNoPassword() const
    {
        for (const QString& t : ui.texts()) {
            EXPECT_FALSE(t.contains(FtpServer::kPassword)) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("wrong-pw"))) << t.toStdString();
        }
    }
    // GoogleTest runs this even when an ASSERT has ended the test body early, so failing paths are
    // scanned for passwords too.
    void TearDown() override { expectNoPassword(); }
};

const QString kFailure = QStringLiteral("\r\n连接互联网失败，请先确认你现在已连接到互连网!");

TEST_F(Ftp, ListsTheNamesThatMatchThePattern)
{
    FtpServer server;
    // Only two of the five match qv001*.arj: qv002001 and xk001001 differ in the prefix, and
    // qv001.txt has another extension.
    for (const char* n : {"qv001001.arj", "qv001007.arj", "qv002001.arj", "xk001001.arj", "qv001.txt"})
        server.put(QString::fromLatin1(n), "x");
    open_ftp(QStringLiteral("qv001*.arj"));
    ASSERT_TRUE(g_ftp_ylj);
    QStringList names = g_ftp_ml;
    // Sorted first, so the test does not depend on the order in which the server lists its files.
    names.sort();
    EXPECT_EQ(names, (QStringList{"qv001001.arj", "qv001007.arj"}));
    open_ftp(QStringLiteral("zz*.arj"));                  // 没有匹配：空清单，仍然连着，不报告
    EXPECT_TRUE(g_ftp_ylj);
    EXPECT_TRUE(g_ftp_ml.isEmpty());
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Ftp, UploadsDownloadsAndDeletesBinaryFiles)
{
    FtpServer server;
    QByteArray bytes;
    // The values run from 0 to 250, so zero bytes, CR and LF all occur, and the period of 251 does
    // not divide a power-of-two block: a lost or repeated block changes the content.
    for (int i = 0; i < 70000; ++i) bytes.append(char(i % 251));
    bytes.append("\r\n\n\r");                               // 二进制：换行不变
    writeLocal(QStringLiteral("xk001001.arj"), bytes);
    open_ftp(QString());
    ASSERT_TRUE(g_ftp_ylj);
    EXPECT_EQ(put_ftp_file(platform::programFile(QStringLiteral("xk001001.arj"))), 1);
    EXPECT_EQ(server.read(QStringLiteral("xk001001.arj")), bytes);

    // The server copy has 70000 + 4 + 4 = 70008 bytes against 3 in the local file, so leftovers of
    // the old content or a short transfer would show.
    server.put(QStringLiteral("qv001003.arj"), bytes + "more");
    writeLocal(QStringLiteral("qv001003.arj"), "old");
    EXPECT_EQ(get_ftp_file(QStringLiteral("qv001003.arj")), 1);   // 替换本地同名文件
    EXPECT_EQ(readLocal(QStringLiteral("qv001003.arj")), bytes + "more");

    // 给完整路径时删的是路径末尾的那个名字
    EXPECT_EQ(del_ftp_file(platform::programFile(QStringLiteral("qv001003.arj"))), 1);
    EXPECT_FALSE(server.has(QStringLiteral("qv001003.arj")));
    EXPECT_TRUE(server.has(QStringLiteral("xk001001.arj")));
    EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(Ftp, AWrongPasswordShowsTheServerReplyAndLeavesItDisconnected)
{
    FtpServer server;
    // This has to follow the construction of the server, whose constructor writes the right
    // password into g_ftp_mm.
    g_ftp_mm = QStringLiteral("wrong-pw");
    open_ftp(QString());
    EXPECT_FALSE(g_ftp_ylj);
    // ASSERT rather than EXPECT, because the lines below index both messages.
    ASSERT_EQ(ui.texts().size(), 2);
    EXPECT_TRUE(ui.texts()[0].startsWith(QStringLiteral("InternetConnect Extd Err: 530 530"))) << ui.texts()[0].toStdString();
    EXPECT_TRUE(ui.texts()[1].startsWith(QStringLiteral("InternetConnect Err: "))) << ui.texts()[1].toStdString();
    EXPECT_TRUE(ui.texts()[1].endsWith(kFailure));

    // 断开之后：下载说还未连接，删除与上传不声不响地给 0
    ui.clear();
    EXPECT_EQ(get_ftp_file(QStringLiteral("a.arj")), 0);
    EXPECT_EQ(del_ftp_file(QStringLiteral("a.arj")), 0);
    EXPECT_EQ(put_ftp_file(platform::programFile(QStringLiteral("a.arj"))), 0);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("还未连接到互联网!")});
}

TEST_F(Ftp, ARefusedConnectionIsReportedOnce)
{
    int port = 0;
    {
        FtpServer gone;
        // The port is read while the server lives. Leaving the scope kills the process and waits
        // for it, so nothing listens on that port when the client tries it.
        port = gone.port();
    }
    g_ftp_dk = port;
    open_ftp(QStringLiteral("qv*.arj"));
    EXPECT_FALSE(g_ftp_ylj);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_EQ(ui.texts()[0], QStringLiteral("InternetConnect Err: 7") + kFailure);
}

TEST_F(Ftp, AServerThatDisappearsMidDownloadLeavesTheLocalFileAlone)
{
    // The server quits after 64 KiB of a 1 MiB file, so the client has received some data but
    // cannot have the whole.
    FtpServer server(64 * 1024);
    server.put(QStringLiteral("qv001001.arj"), QByteArray(1024 * 1024, 'z'));
    writeLocal(QStringLiteral("qv001001.arj"), "earlier");
    open_ftp(QString());
    ASSERT_TRUE(g_ftp_ylj);
    EXPECT_EQ(get_ftp_file(QStringLiteral("qv001001.arj")), 0);
    EXPECT_FALSE(g_ftp_ylj);
    ASSERT_FALSE(ui.texts().isEmpty());
    EXPECT_TRUE(ui.texts().last().startsWith(QStringLiteral("FtpGetFile Err: "))) << ui.texts().last().toStdString();
    // The earlier content must survive, so received data may not go straight into the destination
    // file.
    EXPECT_EQ(readLocal(QStringLiteral("qv001001.arj")), QByteArray("earlier"));
}

// 上传先传成临时名字，完整了才改成真名：传到一半数据连接断了或服务器没了，服务器上原来的文件完好，
// 服务器还在时临时文件也删了；不许改名成已有文件名的服务器，先删旧的再改名
TEST_F(Ftp, AnUploadReplacesTheFileOnTheServerOnlyWhenComplete)
{
    QByteArray upload;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) upload.append(char(i % 253));
    writeLocal(QStringLiteral("xk001001.arj"), upload);
    const QByteArray previous("the previous good file");
    // One row is one server behaviour. Both limits are byte counts and 0 switches them off; 1 <<
    // 20 is 1 MiB, a third of the 3 MiB upload, so the break falls in the middle. The names in
    // left must be in name order, as files() returns them. With the server gone nobody can delete
    // the .part file, so it is expected there.
    struct Case {
        const char* name;
        int dieAfter, dropAfter;
        bool refuseRenameOver;
        int result;
        QStringList left;                 // 之后服务器上的文件
    } cases[] = {
        {"data connection dropped after 1 MB", 0, 1 << 20, false, 0, {"xk001001.arj"}},
        {"server gone after 1 MB", 1 << 20, 0, false, 0, {"xk001001.arj", "xk001001.arj.part"}},
        {"server refuses to rename over a file", 0, 0, true, 1, {"xk001001.arj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // A new server per row starts with an empty folder and points the global settings at its
        // own port, so open_ftp has to come after it.
        FtpServer server(c.dieAfter, QStringLiteral("elradfmw"), c.dropAfter, c.refuseRenameOver);
        server.put(QStringLiteral("xk001001.arj"), previous);
        open_ftp(QString());
        ASSERT_TRUE(g_ftp_ylj);
        EXPECT_EQ(put_ftp_file(platform::programFile(QStringLiteral("xk001001.arj"))), c.result);
        // The arrays are compared inside EXPECT_TRUE, so a failure does not print megabytes of
        // content.
        EXPECT_TRUE(server.read(QStringLiteral("xk001001.arj")) == (c.result ? upload : previous));
        EXPECT_EQ(server.files(), c.left);
        if (c.result == 0) {
            ASSERT_FALSE(ui.texts().isEmpty());
            EXPECT_TRUE(ui.texts().last().startsWith(QStringLiteral("FtpPutFile Err: "))) << ui.texts().last().toStdString();
        } else {
            EXPECT_TRUE(ui.texts().isEmpty());
        }
    }
}

TEST_F(Ftp, NamesThatAreNotPlainFileNamesAreRefused)
{
    FtpServer server;
    server.put(QStringLiteral("keep.arj"), "x");
    open_ftp(QString());
    ASSERT_TRUE(g_ftp_ylj);
    // Sent unchanged, the last name would end its command line at CR LF and begin a second command
    // that deletes keep.arj; that file exists so the check further down can notice it.
    for (const char* bad : {"../escape.arj", "sub/qv001001.arj", "..", "a\r\nDELE keep.arj"}) {
        SCOPED_TRACE(bad);
        ui.clear();
        EXPECT_EQ(get_ftp_file(QString::fromLatin1(bad)), 0);
        EXPECT_EQ(ui.texts().size(), 1);
    }
    ui.clear();
    EXPECT_EQ(del_ftp_file(QStringLiteral("a\r\nDELE keep.arj")), 0);
    EXPECT_TRUE(server.has(QStringLiteral("keep.arj")));
    EXPECT_FALSE(QFile::exists(dirs.program() + QStringLiteral("/../escape.arj")));
}

TEST_F(Ftp, EmptyArgumentsAreRefusedWithTheirMessages)
{
    FtpServer server;
    // Connecting first makes sure the refusals come from the empty names and not from a missing
    // connection.
    open_ftp(QString());
    EXPECT_EQ(put_ftp_file(QString()), 0);
    EXPECT_EQ(del_ftp_file(QString()), 0);
    EXPECT_EQ(ui.texts(), (QStringList{"Please select a local file to put", "Please select a local file to del"}));
    EXPECT_TRUE(g_ftp_ylj);
}

TEST_F(Ftp, AListingOverTheBoundIsRefused)
{
    FtpServer server;
    // The loop includes the bound itself, so it creates one file too many. Numbers are padded to
    // six digits: 7 becomes qv000007.arj.
    for (int i = 0; i <= kFtpListBound; ++i) server.put(QStringLiteral("qv%1.arj").arg(i, 6, 10, QChar('0')), "");
    open_ftp(QStringLiteral("qv*.arj"));
    // Too long a listing ends with no connection and no names, not with a shortened list.
    EXPECT_FALSE(g_ftp_ylj);
    EXPECT_TRUE(g_ftp_ml.isEmpty());
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("超过 1000 个")));
}

} // namespace
