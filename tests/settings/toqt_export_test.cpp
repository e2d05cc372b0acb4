// 网络设置与给前台的基础数据文件：保存网络设置（密码框不显示密码）、软件编号的检查、
// 导出到文件夹、打包上传到本机的 FTP 服务器，压缩程序或上传失败时不报告成功
#include "data/settings_htxtsz.h"
#include "exchange/arj.h"
#include "exchange/ftpserver.h"
#include "platform/folders.h"
#include "settings/toqt_export.h"
#include "settings_fixture.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

namespace {

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::setText;

// Starts from software number 001, from which the export files take their names: korvi001 with an
// extension. The settings are loaded again after the update so that the copy in memory matches the
// table.
struct ExportTest : SettingsTest {
    ExportTest()
    {
        openMain().execute("UPDATE [后台系统设置] SET [软件编号]='001'");
        load_htxtsz();
    }
    // Path of a working file in the program folder. The tests use it to check that such files are
    // gone after an export.
    static QString work(const QString& ext) { return platform::programFile("korvi001" + ext); }
    // 压缩包里的文件名（压缩程序列出的）
    static QString listed(const QString& archive)
    {
        QProcess p;
        p.start(exchange::arjProgram(), {"l", archive});
        p.waitForFinished(20000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
};

TEST(ExportRules, SoftwareNumberAndPort)
{
    for (const char* ok : {"001", "A1z", "ZZZ"}) EXPECT_TRUE(valid_software_number(ok)) << ok;
    // The number must be exactly three ASCII letters or digits. "01" and "0001" fail on length,
    // while the three Chinese characters have the right length and fail on kind.
    for (const char* bad : {"", "01", "0001", "../", "a b", "中文字", "1;x"}) EXPECT_FALSE(valid_software_number(QString::fromUtf8(bad))) << bad;
    // Leading spaces and trailing text are ignored, so " 2121abc" gives 2121. A fraction is
    // rounded, so "20.6" gives 21, and text with no number at the start gives 0.
    const std::pair<const char*, int> ports[] = {{"21", 21}, {" 2121abc", 2121}, {"", 0}, {"abc", 0}, {"20.6", 21}};
    for (auto [text, port] : ports) EXPECT_EQ(port_of(text), port) << text;
}

TEST_F(ExportTest, NetworkSettingsAreSavedAndThePasswordIsMasked)
{
    auto w = open();
    EXPECT_EQ(w->txtftp_password_str->echoMode(), QLineEdit::Password);
    setText(w.get(), "txtftp_server_name", "ftp.example");
    setText(w.get(), "txtftp_user_name", "User");
    setText(w.get(), "txtftp_password_str", "p w");
    // Not a number, so it is saved as port 0 without an error.
    setText(w.get(), "txtftp_internet_default_ftp_port", "x");
    click(w.get(), "optftp");
    click(w.get(), "cmdwlgx");
    EXPECT_EQ(ui.texts(), QStringList{"信息更新成功！"});
    // All five columns are compared as one text; the final 1 is the transfer mode chosen with
    // optftp, and the space inside the password is kept.
    EXPECT_EQ(mainScalar("SELECT [ftp服务器]||'|'||[ftp用户]||'|'||[ftp密码]||'|'||[ftp端口]||'|'||[数据传送方式] FROM [后台系统设置]").toString(),
              "ftp.example|User|p w|0|1");
}

TEST_F(ExportTest, SoftwareNumberChangeNeedsTheCodeAndThreeLettersOrDigits)
{
    auto w = open();
    ui.answerText("wrong");
    click(w.get(), "cmdsoftcode");
    EXPECT_EQ(ui.lastText(), "密码错误!");
    // The code is accepted here and the number is what fails: "a/b" has three characters, but the
    // slash is not allowed.
    ui.answerText("PLUMB GADGETRY").answerText("a/b");
    click(w.get(), "cmdsoftcode");
    EXPECT_EQ(ui.lastText(), "软件编号由三个字母或数字组成。");
    // One click uses all four answers: the code, this time in lower case, a cancelled box, the new
    // number and the confirmation.
    ui.answerText("plumb gadgetry").answerText({}, ui::vbCancel).answerText("B07").answer(ui::vbYes);
    click(w.get(), "cmdsoftcode");
    EXPECT_EQ(mainScalar("SELECT [软件编号] FROM [后台系统设置]").toString(), "B07");
    EXPECT_EQ(w->txtsoftcode->text(), "B07");
}

TEST_F(ExportTest, LocalExportWritesTheFileIntoTheFolder)
{
    const QString folder = platform::joinPath(dbs.dirs().program(), "toqt/new");
    // Given with a trailing separator and passed by reference; the export writes the path back
    // without it.
    QString box = folder + '/';
    ui.answer(ui::vbYes).answer(ui::vbYes);          // 开始吗？路径未找到，建立吗？
    EXPECT_TRUE(export_qt_jcsj_local(box, g_sjk_lj, fixtures::kStaffNo));
    EXPECT_EQ(box, folder);
    EXPECT_TRUE(ui.texts().contains("存放路径未找到，要建立吗？"));
    EXPECT_TRUE(ui.lastText().startsWith("文件存放：" + platform::joinPath(folder, "korvi001.mdb")));
    EXPECT_TRUE(QFileInfo::exists(platform::joinPath(folder, "korvi001.mdb")));
    // The file is built in the program folder under this name and must not remain there once it is
    // in the target folder.
    EXPECT_FALSE(QFileInfo::exists(work(".mdb")));
}

TEST_F(ExportTest, BadSoftwareNumberNeverReachesAFileName)
{
    // Written straight into the table, past the window's check, so the export itself has to refuse
    // it. Used as it stands, it would become part of a file path.
    openMain().execute("UPDATE [后台系统设置] SET [软件编号]='../'");
    load_htxtsz();
    QString box = dbs.dirs().program();
    ui.answer(ui::vbYes);
    EXPECT_FALSE(export_qt_jcsj_local(box, g_sjk_lj, fixtures::kStaffNo));
    EXPECT_TRUE(ui.lastText().startsWith("软件编号“../”不是三个字母或数字"));
    EXPECT_FALSE(send_qt_jcsj(fixtures::kStaffNo));
}

TEST_F(ExportTest, RemoteExportUploadsTheArchive)
{
    exchangetest::FtpServer server;
    ui.answer(ui::vbYes);
    EXPECT_TRUE(send_qt_jcsj(fixtures::kStaffNo));
    EXPECT_EQ(ui.lastText(), "文件传输成功!");
    // Stops the test here if the archive did not arrive, since listing a missing file would tell
    // nothing.
    ASSERT_TRUE(QFileInfo::exists(server.path("korvi001.arj")));
    EXPECT_TRUE(listed(server.path("korvi001.arj")).contains("korvi001.mdb", Qt::CaseInsensitive));
    EXPECT_FALSE(QFileInfo::exists(work(".mdb")));
    EXPECT_FALSE(QFileInfo::exists(work(".arj")));
}

TEST_F(ExportTest, FailingArchiverOrUploadIsNotReportedAsDone)
{
    exchangetest::FtpServer server(0, "elr");       // 不许写：上传失败
    // Yes starts the export, OK closes the box saying that the data was generated, and the last
    // answer accepts whatever box reports the failed upload.
    ui.answer(ui::vbYes).answer(ui::vbOK).answerWith([](const ui::Prompt& p) { return ui::Answer{ui::vbOK, p.text}; });
    EXPECT_FALSE(send_qt_jcsj(fixtures::kStaffNo));
    // Generating and sending are reported separately: the first succeeded and may say so, the
    // second may not.
    EXPECT_TRUE(ui.texts().contains("生成数据操作成功！"));
    EXPECT_FALSE(ui.texts().contains("文件传输成功!"));
    EXPECT_FALSE(QFileInfo::exists(server.path("korvi001.arj")));

    // 程序文件夹里坏掉的压缩程序
    const QString fake = platform::programFile("arj");
    {
        // The inner block closes the file before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 3\n");
    }
    QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeOwner);
    // This server allows writing, so the fake archiver's exit code 3 is the one thing left that
    // can fail.
    exchangetest::FtpServer good;
    ui.clear();
    ui.answer(ui::vbYes).answer(ui::vbOK).expectBox("打包失败");
    EXPECT_FALSE(send_qt_jcsj(fixtures::kStaffNo));
    EXPECT_FALSE(ui.texts().contains("文件传输成功!"));
    EXPECT_FALSE(QFileInfo::exists(good.path("korvi001.arj")));
    QFile::remove(fake);
}

} // namespace
