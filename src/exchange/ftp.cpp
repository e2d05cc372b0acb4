/*
 * Lists, uploads, downloads and deletes files on an FTP server through one libcurl handle shared
 * by all functions here. open_ftp must log in first; it sets g_ftp_ylj, which the other operations
 * check before they touch the handle. Each operation calls prepare, adds its own options and then
 * calls perform, which records the server's reply code. Failures are shown to the user at once
 * and, once reported by show_ftp_err or notSaved, end the session, so a caller must reconnect
 * before trying again.
 */
#include "exchange/ftp.h"
#include "data/settings_htxtsz.h"
#include "dialogs/proc_loader.h"
#include "exchange/formats.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <cerrno>
#include <cstdio>

// True only between a successful login and closeSession; while it is true the session's handle is
// not null.
bool g_ftp_ylj = false;
// The names from the latest listing; each new listing clears it first, even when there is no
// connection.
QStringList g_ftp_ml;

namespace {

// 当前的连接：libcurl 的句柄在两次操作之间保持与服务器的连接
struct Session {
    // Owned by the session: created in open_ftp, freed and set to null in closeSession.
    CURL* h = nullptr;
    QString base;                // ftp://服务器:端口/
    QByteArray reply;            // 服务器最后一行答复
    long replyCode = 0;
};

Session& session()
{
    static Session s;
    return s;
}

// libcurl calls this for each reply line. Blank lines are skipped so that the last line with text
// remains for the error message, and returning anything but the full size would abort the
// transfer.
size_t onReply(char* data, size_t size, size_t n, void* user)
{
    auto* s = static_cast<Session*>(user);
    QByteArray line(data, int(size * n));
    line = line.trimmed();
    if (!line.isEmpty()) s->reply = line;
    return size * n;
}

size_t toBuffer(char* data, size_t size, size_t n, void* user)
{
    static_cast<QByteArray*>(user)->append(data, int(size * n));
    return size * n;
}

// A return of 0 for a failed write makes libcurl stop with CURLE_WRITE_ERROR, which get_ftp_file
// tells apart from network errors. The array only borrows libcurl's buffer, which is valid during
// this call.
size_t toFile(char* data, size_t size, size_t n, void* user)
{
    return static_cast<platform::NewFile*>(user)->write(QByteArray::fromRawData(data, qsizetype(size * n))) ? size * n : 0;
}

void closeSession()
{
    Session& s = session();
    if (s.h) curl_easy_cleanup(s.h);
    s.h = nullptr;
    g_ftp_ylj = false;
}

// 每次操作从干净的选项开始（连接留在句柄里）
void prepare(const QString& url)
{
    Session& s = session();
    // The reset drops every option but keeps the live connection, so options for a single
    // operation must be set after prepare, never before it.
    curl_easy_reset(s.h);
    s.reply.clear();
    s.replyCode = 0;
    // libcurl copies string options, so these temporary byte arrays may end with the statement.
    curl_easy_setopt(s.h, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(s.h, CURLOPT_USERNAME, g_ftp_yh.toUtf8().constData());
    curl_easy_setopt(s.h, CURLOPT_PASSWORD, g_ftp_mm.toUtf8().constData());
    curl_easy_setopt(s.h, CURLOPT_NOSIGNAL, 1L);
    // The asterisk turns off proxies for every host, including one set in the environment.
    curl_easy_setopt(s.h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(s.h, CURLOPT_FTP_USE_EPSV, 1L);        // 被动方式
    curl_easy_setopt(s.h, CURLOPT_TRANSFERTEXT, 0L);        // TYPE I
    curl_easy_setopt(s.h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(s.h, CURLOPT_LOW_SPEED_LIMIT, 1L);     // 服务器不动了 30 秒算失败
    curl_easy_setopt(s.h, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(s.h, CURLOPT_HEADERFUNCTION, onReply);
    curl_easy_setopt(s.h, CURLOPT_HEADERDATA, &s);
}

int perform()
{
    Session& s = session();
    const CURLcode rc = curl_easy_perform(s.h);
    curl_easy_getinfo(s.h, CURLINFO_RESPONSE_CODE, &s.replyCode);
    return int(rc);
}

QString fileUrl(const QString& name)
{
    // The name is encoded as one path part: "a#1.arj" becomes "a%231.arj", where a bare # would
    // cut the URL short.
    return session().base + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// 服务器名只能是主机名或地址，不能带用户、路径等 URL 的其他部分
bool hostAcceptable(const QString& host)
{
    // An empty name fails as well, since each form needs at least one character; "[::1]" passes as
    // a bracketed address.
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    return ok.match(host).hasMatch();
}

QString nameOf(const QString& path)
{
    // For "C:\a\x.arj" the last separator is at 4, so the name starts at 5. With no separator the
    // result is -1 and the whole text is returned.
    const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

void refuseName(const QString& name)
{
    ui::msgbox(QStringLiteral("服务器上的文件名不合规定：") + name, ui::vbOKOnly);
}

// 收到的文件在这台电脑上存不成（不是网络的错）：说原因，结束连接（同网络出错时）；为 0
int notSaved(const QString& target, const QString& why)
{
    ui::msgbox(QStringLiteral("下载的文件存不成 %1：%2").arg(QDir::toNativeSeparators(target), why), ui::vbOKOnly);
    closeSession();
    return 0;
}

// 在登录文件夹里依次执行 FTP 命令（不传送文件）
int quote(const QList<QByteArray>& commands)
{
    Session& s = session();
    curl_slist* list = nullptr;
    for (const QByteArray& c : commands) list = curl_slist_append(list, c.constData());
    prepare(s.base);
    curl_easy_setopt(s.h, CURLOPT_NOBODY, 1L);
    // libcurl does not copy the list, so it is freed only after perform, once the option no longer
    // points to it. The commands run in order and stop at the first one the server refuses.
    curl_easy_setopt(s.h, CURLOPT_QUOTE, list);
    const int rc = perform();
    curl_easy_setopt(s.h, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return rc;
}

// 上传到临时名字，传完整了才在服务器上改成真名：中途断了，服务器上原来的文件还在
int upload(std::FILE* in, qint64 size, const QString& name)
{
    Session& s = session();
    const QString part = name + QStringLiteral(".part");
    const QByteArray from = "RNFR " + part.toUtf8(), to = "RNTO " + name.toUtf8();
    curl_slist* rename = curl_slist_append(curl_slist_append(nullptr, from.constData()), to.constData());
    prepare(fileUrl(part));
    curl_easy_setopt(s.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s.h, CURLOPT_READDATA, in);
    curl_easy_setopt(s.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    // These commands run only after the data has been transferred, so the real name never stands
    // for a half-sent file.
    curl_easy_setopt(s.h, CURLOPT_POSTQUOTE, rename);
    int rc = perform();
    curl_easy_setopt(s.h, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(rename);
    // 有的服务器不许改名成已有的名字：先删掉旧的再改
    if (rc == CURLE_QUOTE_ERROR) rc = quote({"DELE " + name.toUtf8(), from, to});
    if (rc != CURLE_OK) {
        const QByteArray reply = s.reply;          // 报告的是上传的答复，不是收拾的
        const long code = s.replyCode;
        // The result is ignored, as the .part file may not exist. quote goes through prepare,
        // which clears the reply and code, hence the copies around it.
        quote({"DELE " + part.toUtf8()});
        s.reply = reply;
        s.replyCode = code;
    }
    return rc;
}

} // namespace

// Shows the server's own answer when its code is 400 or above, together with the libcurl code.
// Without a lead these are separate boxes. The session is closed last because the reply is read
// from it; callers must not use the handle afterwards.
void show_ftp_err(int code, const QString& operation, const QString& lead)
{
    const Session& s = session();
    QString reply;
    if (s.replyCode >= 400 && !s.reply.isEmpty())
        reply = operation + QStringLiteral(" Extd Err: ") + QString::number(s.replyCode) + ' ' + QString::fromUtf8(s.reply);
    const QString failure = operation + QStringLiteral(" Err: ") + QString::number(code) + QStringLiteral("\r\n")
                            + QStringLiteral("连接互联网失败，请先确认你现在已连接到互连网!");
    if (lead.isEmpty()) {
        if (!reply.isEmpty()) ui::msgbox(reply, ui::vbOKOnly);
        ui::msgbox(failure, ui::vbOKOnly);
    } else {
        // 说明在前，服务器的答复与错误号跟在后面，一个框
        QStringList lines{lead};
        if (!reply.isEmpty()) lines << reply;
        ui::msgbox((lines << failure).join('\r'), ui::vbOKOnly);
    }
    closeSession();
}

void open_ftp(const QString& pattern, const QString& failedLead)
{
    dialogs::ProcNotice notice(QStringLiteral("开始网上连接..."));
    closeSession();
    // A static local makes the global initialisation run once per process, however often a
    // connection is opened.
    static const bool inited = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Session& s = session();
    s.h = inited ? curl_easy_init() : nullptr;
    if (!s.h) {
        show_ftp_err(CURLE_FAILED_INIT, QStringLiteral("InternetOpen"), failedLead);
        return;
    }
    const QString host = g_ftp_fwq.trimmed();
    if (!hostAcceptable(host)) {
        show_ftp_err(CURLE_URL_MALFORMAT, QStringLiteral("InternetConnect"), failedLead);
        return;
    }
    s.base = QStringLiteral("ftp://%1:%2/").arg(host).arg(g_ftp_dk);
    prepare(s.base);
    // With no body requested, perform only connects and logs in, which tests the server, port,
    // user and password.
    curl_easy_setopt(s.h, CURLOPT_NOBODY, 1L);          // 只登录
    const int rc = perform();
    if (rc != CURLE_OK) {
        show_ftp_err(rc, QStringLiteral("InternetConnect"), failedLead);
        return;
    }
    // Set before the listing, because get_ftp_list returns at once while it is false.
    g_ftp_ylj = true;
    if (!pattern.isEmpty()) get_ftp_list(pattern);
}

void get_ftp_list(const QString& pattern)
{
    g_ftp_ml.clear();
    if (!g_ftp_ylj) return;
    Session& s = session();
    QByteArray listing;
    prepare(s.base);
    // Asks for bare names, one to a line, so no server-specific listing format has to be parsed.
    curl_easy_setopt(s.h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(s.h, CURLOPT_WRITEFUNCTION, toBuffer);
    curl_easy_setopt(s.h, CURLOPT_WRITEDATA, &listing);
    const int rc = perform();
    if (rc != CURLE_OK) {
        // 服务器说没有文件（4xx/5xx 答复）时和没有匹配一样，不报告
        if (s.replyCode >= 400 && s.replyCode < 600) return;
        show_ftp_err(rc, QStringLiteral("InternetFindNextFile"));
        return;
    }
    // The pattern must fit the whole name: "qv12*.arj" takes "qv12001.arj" but not "xqv12001.arj".
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& raw : listing.split('\n')) {
        // Lines may end in CR LF; the split leaves the CR, which would make the pattern fail at
        // the end of the name.
        const QString name = QString::fromUtf8(raw).remove('\r');
        if (name.isEmpty() || !match.match(name).hasMatch()) continue;
        // Tested before adding, so exactly kFtpListBound names are accepted and one more discards
        // the whole list rather than returning part of it.
        if (g_ftp_ml.size() == kFtpListBound) {
            g_ftp_ml.clear();
            ui::msgbox(QStringLiteral("服务器上符合 %1 的文件超过 %2 个，请先清理服务器上的文件。")
                           .arg(pattern)
                           .arg(kFtpListBound),
                       ui::vbOKOnly);
            closeSession();
            return;
        }
        g_ftp_ml << name;
    }
}

// Returns 1 only when the file stands on the server under its real name, and 0 otherwise. It works
// on a fresh login, but still needs g_ftp_ylj to be true on entry.
int put_ftp_file(const QString& localPath)
{
    if (!g_ftp_ylj) return 0;
    if (localPath.isEmpty()) {
        ui::msgbox(QStringLiteral("Please select a local file to put"), ui::vbOKOnly);
        return 0;
    }
    const QString name = nameOf(localPath);
    // The empty pattern skips the listing, so g_ftp_ml keeps its names during an upload.
    open_ftp(QString());
    platform::doEvents();
    if (!g_ftp_ylj) return 0;                     // 重连失败已报告
    if (!exchange::isPlainFileName(name)) {
        refuseName(name);
        return 0;
    }
    platform::Fd file = platform::openRegular(localPath);     // 名字上换成的链接、FIFO 不读、不等
    std::FILE* in = file.get() < 0 ? nullptr : ::fdopen(file.get(), "rb");
    // The stream now owns the descriptor and fclose will close it; without the release it would
    // have two owners.
    if (in) file.release();
    if (!in) {
        show_ftp_err(CURLE_READ_ERROR, QStringLiteral("FtpPutFile"));
        return 0;
    }
    const int rc = upload(in, QFile(localPath).size(), name);
    std::fclose(in);
    if (rc != CURLE_OK) {
        show_ftp_err(rc, QStringLiteral("FtpPutFile"));
        return 0;
    }
    return 1;
}

int get_ftp_file(const QString& name)
{
    if (!g_ftp_ylj) {
        ui::msgbox(QStringLiteral("还未连接到互联网!"), ui::vbOKOnly);
        return 0;
    }
    if (!exchange::isPlainFileName(name)) {        // 名字来自服务器：只收普通文件名
        refuseName(name);
        return 0;
    }
    // 先收进旁边新建的文件，收完了再改名换上（不跟着那里的链接写）
    const QString target = platform::programFile(name);
    platform::NewFile out = platform::NewFile::firstFree(target, QStringLiteral(".part"));
    if (!out.ok()) return notSaved(target, out.why());
    Session& s = session();
    prepare(fileUrl(name));
    curl_easy_setopt(s.h, CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(s.h, CURLOPT_WRITEDATA, &out);
    const int rc = perform();
    // Comes before the general test, which would blame the connection for a local failure.
    if (rc == CURLE_WRITE_ERROR) return notSaved(target, out.why());     // 写不下的是这台电脑
    if (rc != CURLE_OK) {
        show_ftp_err(rc, QStringLiteral("FtpGetFile"));
        return 0;
    }
    const QString part = out.path();
    if (!out.keep()) return notSaved(target, out.why());
    // Both names lie in the program folder, so the rename swaps the finished file in without
    // copying it.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is read before the remove below, which could change it.
        const QString why = platform::errorText(errno);
        QFile::remove(part);
        return notSaved(target, why);
    }
    return 1;
}

// Takes a bare name or a path and deletes by the last part only, so the path of a local file can
// be passed as it is.
int del_ftp_file(const QString& name)
{
    if (!g_ftp_ylj) return 0;
    if (name.isEmpty()) {
        ui::msgbox(QStringLiteral("Please select a local file to del"), ui::vbOKOnly);
        return 0;
    }
    const QString remote = nameOf(name);
    if (!exchange::isPlainFileName(remote)) {
        refuseName(remote);
        return 0;
    }
    const int rc = quote({"DELE " + remote.toUtf8()});
    if (rc != CURLE_OK) {
        show_ftp_err(rc, QStringLiteral("FtpDeleteFile"));
        return 0;
    }
    return 1;
}
