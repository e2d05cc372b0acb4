/*
 * Packs one file into an archive and unpacks one from it by running the external arj program. Both
 * directions go through runArj, which reports a reason as text, and the public functions show it
 * to the user and return false. Unpacking lists the archive, checks its names, extracts into a
 * scratch folder, checks the file there and only then moves it to its destination.
 */
#include "exchange/arj.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace exchange {

namespace {

constexpr int kArjTimeoutMs = 120000;

void fail(const QString& what, const QString& why)
{
    ui::msgbox(what + why, ui::vbCritical | ui::vbOKOnly, QStringLiteral("提示"));
}

// 运行 arj；成功时给出输出，失败时 why 说明原因
bool runArj(const QString& folder, const QStringList& args, QString& output, QString& why)
{
    const QString program = arjProgram();
    if (program.isEmpty()) {
        why = QStringLiteral("找不到压缩程序 arj。");
        return false;
    }
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Closes arj's input, so a question from it meets end of file instead of waiting for an answer
    // that nobody can type.
    p.closeWriteChannel();
    if (!p.waitForStarted()) {
        why = QStringLiteral("不能启动压缩程序 arj。");
        return false;
    }
    if (!p.waitForFinished(kArjTimeoutMs)) {
        // Waits once more after the kill so that the process has ended before its QProcess object
        // is destroyed.
        p.kill();
        p.waitForFinished();
        why = QStringLiteral("压缩程序 arj 没有结束。");
        return false;
    }
    output = QString::fromLocal8Bit(p.readAll());
    // A crash and a non-zero exit code both count as failure, even if arj has produced output.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        why = QStringLiteral("压缩程序 arj 出错（%1）。").arg(p.exitCode());
        return false;
    }
    return true;
}

// "arj v" 的清单里每个成员一行 "001) 名字"
QStringList members(const QString& listing)
{
    // A line "001) ABC.DAT" yields "ABC.DAT". Lines without at least three digits and a bracket at
    // the start are skipped; trimming removes a trailing carriage return.
    static const QRegularExpression line(QStringLiteral("^\\d{3,}\\) (.+)$"), QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = line.globalMatch(listing); it.hasNext();) out << it.next().captured(1).trimmed();
    return out;
}

} // namespace

QString arjProgram()
{
    const QString local = platform::programFile(QStringLiteral("arj"));
    // A copy belonging to the program takes precedence over one on the search path. An empty
    // result means that neither exists.
    if (QFileInfo(local).isExecutable()) return local;
    return QStandardPaths::findExecutable(QStringLiteral("arj"));
}

bool arj_pack(const QString& folder, const QString& archive, const QString& member)
{
    const QString what = QStringLiteral("打包失败：");
    if (!isPlainFileName(archive) || !isPlainFileName(member)) {
        fail(what, QStringLiteral("文件名不合规定。"));
        return false;
    }
    const QString archivePath = platform::joinPath(folder, archive);
    // The a command adds to an existing archive, so old members would remain; a leftover file
    // would also satisfy the existence check below.
    QFile::remove(archivePath);
    QString output, why;
    if (!runArj(folder, {QStringLiteral("a"), QStringLiteral("-y"), archive, member}, output, why)) {
        // A failed run may leave a partial archive, which must not be mistaken for a finished one.
        QFile::remove(archivePath);
        fail(what, why);
        return false;
    }
    if (!QFileInfo(archivePath).isFile()) {
        fail(what, QStringLiteral("没有得到压缩包 %1。").arg(archive));
        return false;
    }
    return true;
}

bool arj_unpack(const QString& archivePath, const QString& member, const QString& destFolder, FileKind kind)
{
    const QString what = QStringLiteral("解包失败：");
    if (!isPlainFileName(member)) {
        fail(what, QStringLiteral("文件名不合规定。"));
        return false;
    }
    QString listing, why;
    const QString archive = QFileInfo(archivePath).absoluteFilePath();
    if (!runArj(destFolder, {QStringLiteral("v"), archive}, listing, why)) {
        fail(what, why);
        return false;
    }
    const QStringList names = members(listing);
    // Every member is checked, not just the wanted one: a single name with a folder rejects the
    // whole archive before anything is extracted.
    for (const QString& n : names) {
        if (!isPlainFileName(n)) {
            fail(what, QStringLiteral("压缩包里有带文件夹的名字 %1。").arg(n));
            return false;
        }
    }
    if (!names.contains(member)) {
        fail(what, QStringLiteral("压缩包里没有 %1。").arg(member));
        return false;
    }
    // Created inside destFolder so that the final rename stays on the same volume. The folder and
    // its contents disappear on each return path when scratch is destroyed.
    QTemporaryDir scratch(platform::joinPath(destFolder, QStringLiteral("arj-XXXXXX")));
    if (!scratch.isValid()) {
        fail(what, QStringLiteral("不能建立临时文件夹。"));
        return false;
    }
    QString output;
    if (!runArj(scratch.path(), {QStringLiteral("e"), QStringLiteral("-y"), archive, member}, output, why)) {
        fail(what, why);
        return false;
    }
    const QString unpacked = platform::joinPath(scratch.path(), member);
    const QFileInfo fi(unpacked);
    // isFile follows links, so a link to a file would pass without the second test.
    if (!fi.isFile() || fi.isSymLink()) {
        fail(what, QStringLiteral("压缩包里没有 %1。").arg(member));
        return false;
    }
    try {
        // Opened as the expected kind before the target is touched, so a file that fails this
        // check leaves the previous one in place.
        openChecked(kind, unpacked).close();
    } catch (const dao::DaoError& e) {
        fail(what, e.description());
        return false;
    }
    const QString target = platform::joinPath(destFolder, member);
    // QFile::rename doesn't overwrite, so the old target has to be removed first; the order of the
    // two conditions matters.
    if (!dao::removeWithJournal(target) || !QFile::rename(unpacked, target)) {
        fail(what, QStringLiteral("不能写 %1。").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    return true;
}

} // namespace exchange
