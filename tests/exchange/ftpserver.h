/*
 * Runs a Python FTP server as a child process and points the client's global settings at it. The
 * constructor hands the folder, the account and the failure limits to the embedded script, then
 * waits until the script prints its port. The file helpers work directly on the served folder, so
 * tests prepare and check content without going through FTP. Destruction does not restore the
 * settings, and a later instance overwrites them, so a test that changes one does it after
 * construction.
 */
#pragma once
// 测试用的 FTP 服务器：pyftpdlib 监听 127.0.0.1 上的一个空闲端口，有用户与密码，根目录是一个临时文件夹。
// 构造时启动并把 g_ftp_fwq/g_ftp_dk/g_ftp_yh/g_ftp_mm 指向它，析构时停掉。
// dieAfterBytes > 0 时服务器发出或收到这么多字节的文件数据后立即退出（传送中途消失）；perm 是 pyftpdlib
// 的权限（缺省可列、可读、可写、可删；"elr" 只读）；dropUploadAfterBytes > 0 时每次上传收到这么多字节后
// 关掉数据连接、答复 426（服务器还在）；refuseRenameOver 时不许改名成已有的文件名（有的服务器这样）。
#include "data/settings_htxtsz.h"
#include "fixtures/lockholder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace exchangetest {

// Dying.sent belongs to the class and adds up over all downloads of the process, while
// tot_bytes_received counts one data connection. Sendfile is off because it would bypass send()
// and its counting. handle_read_event is bound again because the alias in the base class still
// refers to the base method. The port line is flushed, since output to a pipe is otherwise held
// back in a buffer.
inline const char* kServerScript = R"(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, DTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
root, user, password, die, perm = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
drop, norename = int(sys.argv[6]), sys.argv[7] == '1'
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm=perm)
class Dying(DTPHandler):
    sent = 0
    def send(self, data):
        if die > 0:
            Dying.sent += len(data)
            if Dying.sent > die:
                os._exit(3)
        return DTPHandler.send(self, data)
    def handle_read(self):
        if die > 0 and self.tot_bytes_received >= die:
            os._exit(3)
        if drop > 0 and self.tot_bytes_received >= drop:
            self._resp = ('426 Connection closed; transfer aborted.', logging.debug)
            return self.close()
        return DTPHandler.handle_read(self)
    handle_read_event = handle_read
class Handler(FTPHandler):
    def ftp_RNTO(self, path):
        if norename and os.path.exists(path):
            self._rnfr = None
            return self.respond('550 File exists.')
        return FTPHandler.ftp_RNTO(self, path)
Handler.authorizer = auth
Handler.dtp_handler = Dying
Handler.use_sendfile = False
Handler.auth_failed_timeout = 0.1
server = FTPServer(('127.0.0.1', 0), Handler)
print('PORT', server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

class FtpServer {
public:
    static inline const QString kUser = QStringLiteral("shop");
    static inline const QString kPassword = QStringLiteral("S3cret-ftp-pw");

    explicit FtpServer(int dieAfterBytes = 0, const QString& perm = QStringLiteral("elradfmw"),
                       int dropUploadAfterBytes = 0, bool refuseRenameOver = false)
    {
        // The order must match sys.argv[1] to sys.argv[7] in the script; with -c, argv[0] is the
        // option itself.
        p_.start(fixtures::python3(), {QStringLiteral("-c"), QString::fromUtf8(kServerScript), root_.path(), kUser,
                                    kPassword, QString::number(dieAfterBytes), perm,
                                    QString::number(dropUploadAfterBytes), refuseRenameOver ? "1" : "0"});
        // Each wait lasts up to 10 seconds. The loop ends with a port, or with port_ still 0 when
        // no more output comes.
        while (port_ == 0 && (p_.canReadLine() || p_.waitForReadyRead(10000))) {
            if (!p_.canReadLine()) continue;
            const QByteArray line = p_.readLine().trimmed();
            if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
        }
        // An ASSERT cannot be used in a constructor, so a failed start is recorded with the
        // script's error output and construction goes on.
        EXPECT_NE(port_, 0) << p_.readAllStandardError().constData();
        g_ftp_fwq = QStringLiteral("127.0.0.1");
        g_ftp_dk = port_;
        g_ftp_yh = kUser;
        g_ftp_mm = kPassword;
    }
    ~FtpServer() { stop(); }

    void stop()
    {
        // Makes a repeated call harmless, so the destructor may follow an explicit stop().
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished();
    }
    int port() const { return port_; }
    QString path(const QString& name) const { return root_.filePath(name); }
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file also reads as empty; has() tells the two apart.
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool has(const QString& name) const { return QFileInfo::exists(path(name)); }
    QStringList files() const { return QDir(root_.path()).entryList(QDir::Files, QDir::Name); }

private:
    // Declared before p_, so the folder is removed last, after the process using it has ended.
    QTemporaryDir root_;
    QProcess p_;
    int port_ = 0;
};

} // namespace exchangetest
