/*
 * Builds a data file for the front desk program and either copies it to a folder or packs it and
 * uploads it by FTP. Both ways check the software number, ask the user, and have makeWorkFile fill
 * a template in the program folder. Files are named from the shared g_rj_bh, which is why that
 * check must come before a name is built. Steps that return false leave without a further message
 * here, while a DaoError is shown by failed.
 */
#include "settings/toqt_export.h"
#include "data/dbfile/compact.h"
#include "data/settings_htxtsz.h"
#include "exchange/arj.h"
#include "exchange/basicdata.h"
#include "exchange/formats.h"
#include "exchange/ftp.h"
#include "exchange/templates.h"
#include "platform/dao/dao.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/grid/gridtable.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "settings/settings_paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cmath>

namespace {

void failed(const dao::DaoError& e)
{
    ui::msgbox(QStringLiteral("操作失败： ") + '\r' + QString::number(e.number()) + '-' + e.description() + '\r',
               ui::vbCritical, ui::kPromptTitle);
}

// 软件编号不合格时提示并为假（文件名只由它组成，别的字符不进文件名与压缩程序的参数）
bool softwareNumberUsable()
{
    if (valid_software_number(g_rj_bh)) return true;
    ui::msgbox(QStringLiteral("软件编号“%1”不是三个字母或数字，不能生成数据。").arg(g_rj_bh), ui::vbOKOnly, ui::kPromptTitle);
    return false;
}

// Number A01 gives "korviA01", to which the callers add the extension.
QString stem() { return QStringLiteral("korvi") + g_rj_bh; }

// 程序文件夹里做好并填好的工作文件；没做成时（已显示原因）为空，做了一半的删掉
QString makeWorkFile(const QString& gh)
{
    const QString work = platform::joinPath(platform::programFolder(), stem() + QStringLiteral(".mdb"));
    // A work file from an earlier run has to go before the template is copied to the same name.
    if (!exchange::removeFile(work))
        throw dao::DaoError(dao::err::FileAccess, QStringLiteral("不能删除文件 %1。").arg(QDir::toNativeSeparators(work)));
    exchange::copyTemplate(exchange::FileKind::BasicData, work);
    if (!make_qt_jcsj(work, gh)) {
        exchange::removeFile(work);
        return {};
    }
    return work;
}

// 空间与写入的检查，然后做工作文件并复制过去
bool exportTo(const QString& target, const QString& dataFolder, const QString& gh, platform::WaitCursor& wait)
{
    const QString folder = QFileInfo(target).absolutePath();
    // Comes before any work is done, because export_qt_jcsj_local catches this error, offers to
    // create the folder and calls again.
    if (!QFileInfo(folder).isDir()) throw dao::DaoError(dao::err::FolderNotFound, QStringLiteral("路径未找到"));
    const QStorageInfo space(folder);
    // The size of the main database serves as the estimate of the space needed. If the storage
    // cannot be queried, the test is skipped.
    if (space.isValid() && space.bytesAvailable() < QFileInfo(platform::joinPath(dataFolder, QStringLiteral("korvi_back.mdb"))).size()) {
        wait.release();
        ui::msgbox(QStringLiteral("指定的导出路径空间不够,导出失败。"));
        return false;
    }
    {   // 在那里新建得了文件（试写的文件随即删掉；不打开已有的目标）
        const platform::NewFile probe = platform::NewFile::firstFree(target, QStringLiteral(".probe"));
        if (!probe.ok()) throw dao::DaoError(dao::err::PermissionDenied, probe.why());
    }
    // Built in the program folder and copied afterwards, so an existing target stays untouched
    // until the new data is complete.
    const QString work = makeWorkFile(gh);
    if (work.isEmpty()) return false;
    const bool copied = copy_file(work, target);
    // Removed whether or not the copy worked.
    exchange::removeFile(work);
    if (!copied) return false;
    wait.release();
    ui::msgbox(QStringLiteral("文件存放：") + target + QStringLiteral("\r恢复操作：将文件") + target +
               QStringLiteral(" 改名为korvi.mdb，\r再将文件拷贝到前台软件的安装路径下。"));
    return true;
}

} // namespace

bool valid_software_number(const QString& number)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{3}$"));
    return re.match(number).hasMatch();
}

int port_of(const QString& text)
{
    const double v = platform::leadingNumber(text);
    // The range is tested before the conversion because a larger value does not fit an int. 21.5
    // becomes 22, and 3000000000 becomes 0.
    return std::abs(v) > 2147483647.0 ? 0 : int(std::lround(v));
}

bool export_qt_jcsj_local(QString& folder, const QString& dataFolder, const QString& gh)
{
    platform::doEvents();
    if (ui::msgbox(QStringLiteral("你确认现在要开始生成前台数据吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbYes) return false;
    // folder is a reference, so the caller sees the shortened path even if the export is refused
    // later.
    folder = without_trailing_separator(folder);
    if (folder.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("请先指定存放数据的路径。"), ui::vbOKOnly, ui::kPromptTitle);
        return false;
    }
    if (!softwareNumberUsable()) return false;
    const QString target = platform::joinPath(folder, stem() + QStringLiteral(".mdb"));
    if (QFileInfo::exists(target)
        && ui::msgbox(QStringLiteral("数据文件已有是否覆盖？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbYes)
        return false;
    platform::WaitCursor wait;
    try {
        // The inner try handles only a missing folder and retries once. An error from the second
        // attempt goes to the outer handler.
        try {
            return exportTo(target, dataFolder, gh, wait);
        } catch (const dao::DaoError& e) {
            if (e.number() != dao::err::FolderNotFound) throw;
            wait.release();
            if (ui::msgbox(QStringLiteral("存放路径未找到，要建立吗？"), ui::vbYesNo | ui::vbInformation, ui::kPromptTitle) != ui::vbYes)
                return false;
            // Throws the original folder error again, so the outer handler reports the missing
            // path.
            if (!QDir().mkpath(folder)) throw;
            // The first wait cursor was released for the question, so the retry needs its own.
            platform::WaitCursor again;
            return exportTo(target, dataFolder, gh, again);
        }
    } catch (const dao::DaoError& e) {
        wait.release();
        failed(e);
        return false;
    }
}

bool send_qt_jcsj(const QString& gh)
{
    platform::doEvents();
    // "000" has a valid form and passes softwareNumberUsable, so it needs its own test. The local
    // export does accept it.
    if (g_rj_bh == QLatin1String("000")) {
        ui::msgbox(QStringLiteral("你现在还没有设定原厂给出的软件编号，不能通过远程服务器生成数据。"), ui::vbOKOnly, ui::kPromptTitle);
        return false;
    }
    if (!softwareNumberUsable()) return false;
    {
        platform::WaitCursor wait;
        open_ftp(QString());
    }
    // open_ftp reports through this shared flag. Connecting first means the user is not asked to
    // confirm an upload that cannot start.
    if (!g_ftp_ylj) return false;
    if (ui::msgbox(QStringLiteral("你确认现在要开始生成数据吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbYes) return false;
    const QString folder = platform::programFolder();
    const QString member = stem() + QStringLiteral(".mdb"), archive = stem() + QStringLiteral(".arj");
    platform::WaitCursor wait;
    try {
        const QString work = makeWorkFile(gh);
        if (work.isEmpty()) return false;
        // The packer gets the folder and bare file names, while the upload below needs the full
        // path.
        if (!exchange::arj_pack(folder, archive, member)) return false;
        // Zero means the upload failed.
        if (put_ftp_file(platform::joinPath(folder, archive)) == 0) return false;
        wait.release();
        ui::msgbox(QStringLiteral("文件传输成功!"));
        exchange::removeFile(work);
        exchange::removeFile(platform::joinPath(folder, archive));
        return true;
    } catch (const dao::DaoError& e) {
        wait.release();
        failed(e);
        return false;
    }
}
