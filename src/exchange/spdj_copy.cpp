/*
 * Writes chosen goods and document lines into a numbered database file and can send such a file to
 * a server. copy_spdj picks the folder and the next number, makeCopy places a template there, and
 * fill_spdj_copy adds the rows from the main database; the result is the path, or an empty string
 * when no copy was made. send_spdj_copy is a separate step that takes the path of a finished copy,
 * packs it under a name of its own and deletes the local files after the upload.
 */
#include "exchange/spdj_copy.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "dialogs/proc_loader.h"
#include "exchange/arj.h"
#include "exchange/ftp.h"
#include "exchange/templates.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace {

constexpr int kPathNotFound = 76;

// 商品数量 is copied by this list of wanted fields, 商品信息 by the list of unwanted ones below. A column
// added to the first stays out of the copy until it is named here; one added to the second goes
// along unless it is named there.
const QStringList kQuantityFields = {"商品编号", "单位1", "单位2", "单位3", "单位1换算", "单位2换算",
                                     "单位3换算", "零售价1", "进货价1", "批发价1", "批发价2", "批发价3"};
const QStringList kGoodsSkipped = {"货架号", "最后进货时间", "最后进货价", "业务员", "产品状态", "组装",
                                   "加权平均价", "加权数量", "最后变更时间", "id"};

void showCopyFailure(const dao::DaoError& e)
{
    ui::msgbox(QStringLiteral("复制失败： ") + '\r' + QString::number(e.number()) + '-' + e.description() + '\r',
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("提示"));
}

// 7 becomes 007; the next_ functions cut these three places out of the names again.
QString numberText(int n) { return QStringLiteral("%1").arg(n, 3, 10, QChar('0')); }

void refuseNumber(int n)
{
    ui::msgbox(QStringLiteral("编号 %1 超过了 %2，不能再编号，请先清理旧的文件。").arg(n).arg(kMaxCopyNumber),
               ui::vbOKOnly, QStringLiteral("提示"));
}

// 一行商品的某张表：没有行时“无当前记录”
dao::Recordset productRow(dao::Database& db, const QString& table, const QString& code)
{
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [商品编号]=?").arg(table),
                                         dao::dbOpenSnapshot, {code});
    if (rs.eof())
        throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("无当前记录。[%1] 里没有商品 %2。").arg(table, code));
    return rs;
}

// 按主表字段的次序追加一行：take 决定每个字段写什么（不写时给 false）
void appendRow(dao::Database& file, const QString& table, const dao::Recordset& src,
               const std::function<bool(const QString& name, dao::Value& v)>& take)
{
    QStringList fields;
    dao::Params values;
    for (int i = 0; i < src.fieldCount(); ++i) {
        const QString name = src.fieldName(i);
        dao::Value v = src.field(i);
        if (!take(name, v)) continue;
        fields << name;
        values.push_back(v);
    }
    file.execute(exchange::insertSql(table, fields), values);
}

// 空间、可写、复制模板、写入；路径不在时抛 76
QString makeCopy(const QString& folder, const QString& path, const std::vector<CopyLine>& lines)
{
    if (!QFileInfo(folder).isDir()) throw dao::DaoError(kPathNotFound, QStringLiteral("路径未找到。"));
    // The template's size is the least the copy will need; the rows added later are not counted.
    const qint64 needed = QFileInfo(platform::programFile(exchange::templateName(exchange::FileKind::Copy))).size();
    if (QStorageInfo(folder).bytesAvailable() < needed) {
        ui::msgbox(QStringLiteral("指定的路径空间不够,复制失败。"), ui::vbOKOnly);
        return {};
    }
    if (!exchange::removeFile(path)) throw dao::notRemoved(QDir::toNativeSeparators(path));
    exchange::copyTemplate(exchange::FileKind::Copy, path);
    // A copy that could not be filled is removed, and the empty result tells the caller there is
    // no file to use.
    if (!fill_spdj_copy(path, lines)) {
        exchange::removeFile(path);
        return {};
    }
    return path;
}

} // namespace

// korvi_copy_ab_012.mdb has 012 in front of its last four characters, so 12 is read, and 13 is
// returned if that is the highest. Gaps are not filled, and a name without a number there counts
// as 0.
int next_copy_number(const QString& folder)
{
    int top = 0;
    // 名字上的任何东西（别人放的文件夹、链接、FIFO）都算占着
    const QStringList files = QDir(folder).entryList({QStringLiteral("korvi_copy?*.mdb")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString& f : files) top = std::max(top, f.mid(f.size() - 7, 3).toInt());
    return top + 1;
}

// Archive names keep the number in characters 6 to 8: xk123045.arj gives 45, so the next number is
// 46. An empty list gives 1.
int next_archive_number(const QStringList& names)
{
    int top = 0;
    for (const QString& n : names) top = std::max(top, n.mid(5, 3).toInt());
    return top + 1;
}

bool fill_spdj_copy(const QString& path, const std::vector<CopyLine>& lines)
{
    // Without lines the bare template counts as a finished copy, and no success message is shown.
    if (lines.empty()) return true;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database file = exchange::openChecked(exchange::FileKind::Copy, path);
        dao::Database mainDb = openMain();
        dialogs::ProcRun proc(false);
        proc.start(int(lines.size()));
        const QString lbSql = exchange::insertSql(
            QStringLiteral("类别"), {"类别编号", "类别", "类别层次", "类别使用", "项目"});
        const QString djSql = exchange::insertSql(QStringLiteral("单据"), {"商品编号", "数量1", "数量2", "数量3", "单价"});
        QSet<QString> seen;
        for (size_t i = 0; i < lines.size(); ++i) {
            proc.step(int(i) + 1);
            const CopyLine& line = lines[i];
            // A product on three lines gets one row each in 商品数量 and 商品信息 but three rows in 单据.
            if (!seen.contains(line.code)) {            // 同一商品只写一次（大小写有别）
                seen.insert(line.code);
                dao::Recordset sl = productRow(mainDb, QStringLiteral("商品数量"), line.code);
                appendRow(file, QStringLiteral("商品数量"), sl, [](const QString& name, dao::Value& v) {
                    if (name == QStringLiteral("使用")) v = 0;
                    return name == QStringLiteral("使用") || kQuantityFields.contains(name);
                });
                dao::Recordset sp = productRow(mainDb, QStringLiteral("商品信息"), line.code);
                appendRow(file, QStringLiteral("商品信息"), sp, [](const QString& name, dao::Value& v) {
                    if (name == QStringLiteral("使用")) v = 0;
                    return !kGoodsSkipped.contains(name, Qt::CaseInsensitive);
                });
                // The value serves both as the category number written below and as the key for
                // its name, so a Null stops the copy.
                const dao::Value lb = sp.field(QStringLiteral("类别"));
                if (lb.isNull())
                    throw dao::DaoError(94, QStringLiteral("无效使用 Null。商品 %1 没有类别。").arg(line.code));
                file.execute(lbSql, {lb, get_splbmc(lb.toString()), 1, 1, QStringLiteral("商品")});
            }
            file.execute(djSql, {line.code, line.sl1, line.sl2, line.sl3, line.price});
        }
    });
    if (ok)
        ui::msgbox(QStringLiteral("商品与单据信息复制成功！") + QStringLiteral("\r\r") + QStringLiteral("复制文件：")
                       + QDir::toNativeSeparators(path),
                   ui::vbOKOnly, QStringLiteral("提示"));
    return ok;
}

QString copy_spdj(const std::vector<CopyLine>& lines, const QString& namePart)
{
    if (g_fzspxx_lj.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("请先在系统设置中指定复制的商品信息存放路径。"), ui::vbOKOnly, QStringLiteral("提示"));
        return {};
    }
    // One trailing separator is cut from the global itself, so later readers of g_fzspxx_lj see
    // the shortened path too.
    if (g_fzspxx_lj.endsWith('\\') || g_fzspxx_lj.endsWith('/')) g_fzspxx_lj.chop(1);
    const QString folder = QDir::fromNativeSeparators(g_fzspxx_lj);
    const int number = next_copy_number(folder);
    if (number > kMaxCopyNumber) {
        refuseNumber(number);
        return {};
    }
    const QString name = QStringLiteral("korvi_copy_") + namePart + '_' + numberText(number) + QStringLiteral(".mdb");
    if (!exchange::isPlainFileName(name)) {
        showCopyFailure(dao::DaoError(52, QStringLiteral("文件名 %1 不合规定。").arg(name)));
        return {};
    }
    const QString path = platform::joinPath(folder, name);
    // Runs at most twice: the first 76 offers to create the folder, and created makes a second 76
    // an ordinary failure. The result of mkdir is not looked at, because makeCopy tests the folder
    // again.
    for (bool created = false;;) {
        try {
            return makeCopy(folder, path, lines);
        } catch (const dao::DaoError& e) {
            if (e.number() != kPathNotFound || created) {
                showCopyFailure(e);
                return {};
            }
            if (ui::msgbox(QStringLiteral("存放复制商品信息文件的路径未找到，要建立吗？"),
                           ui::vbYesNo | ui::vbInformation, QStringLiteral("提示"))
                != ui::vbYes)
                return {};
            QDir().mkdir(folder);       // 只建最后一级
            created = true;
        }
    }
}

// The order is fixed: list the server's archives, derive the next number, copy, pack, upload, and
// delete only then. Until the upload succeeds the file at path stays.
void send_spdj_copy(const QString& path)
{
    platform::doEvents();
    if (g_rj_bh == QLatin1String("000")) {
        ui::msgbox(QStringLiteral("你现在还没有设定原厂给出的软件编号，不能通过远程服务器导出数据。"), ui::vbOKOnly,
                   QStringLiteral("提示"));
        return;
    }
    {
        // This cursor lasts only for the server listing; the second one below spans the rest and
        // is released before the message boxes here, so that the user gets the normal pointer.
        platform::WaitCursor wait;
        open_ftp(QStringLiteral("xk") + g_rj_bh + QStringLiteral("*.arj"));
    }
    if (!g_ftp_ylj) return;
    platform::WaitCursor wait;
    const int number = next_archive_number(g_ftp_ml);
    if (number > kMaxCopyNumber) {
        wait.release();
        refuseNumber(number);
        return;
    }
    const QString stem = QStringLiteral("xk") + g_rj_bh + numberText(number);
    const QString archive = stem + QStringLiteral(".arj"), packed = stem + QStringLiteral(".mdb");
    const QString folder = platform::programFolder();
    try {
        if (!exchange::isPlainFileName(packed))
            throw dao::DaoError(52, QStringLiteral("软件编号不能用在文件名里。"));
        const QString packedPath = platform::joinPath(folder, packed);
        if (!exchange::removeFile(packedPath)) throw dao::notRemoved(QDir::toNativeSeparators(packedPath));
        platform::NewFile copy(packedPath);
        if (!copy.ok() || !copy.copyFrom(path) || !copy.keep())
            throw dao::DaoError(75, QStringLiteral("不能把 %1 复制到程序文件夹：%2").arg(QDir::toNativeSeparators(path), copy.why()));
        if (!exchange::arj_pack(folder, archive, packed)) {
            exchange::removeFile(packedPath);
            return;
        }
        // A failed upload returns with the packed copy, the archive and the source file all still
        // on disk.
        if (put_ftp_file(platform::joinPath(folder, archive)) == 0) return;
        wait.release();
        ui::msgbox(QStringLiteral("文件传输成功!"), ui::vbOKOnly);
        // The source at path goes too, so the caller cannot use it after a successful upload.
        for (const QString& f : {packedPath, platform::joinPath(folder, archive), path})
            if (!exchange::removeFile(f))
                throw dao::DaoError(75, QStringLiteral("不能删除文件 %1。").arg(QDir::toNativeSeparators(f)));
    } catch (const dao::DaoError& e) {
        wait.release();
        showCopyFailure(e);
    }
}
