/*
 * Compacts the main database into a second file and swaps the result into place, and copies files
 * for that swap and for other callers. The original is first renamed aside, then the compacted
 * file is copied to its name, opened and checked, and after that the two leftovers are deleted.
 * Two flags record how far the swap got, and the error path uses them to decide whether the file
 * under the main name may be thrown away. Errors from the engine and from the file steps arrive as
 * DaoError in one handler, which puts the original back before ending the program.
 */
#include "data/compact.h"
#include "data/db.h"
#include "platform/dao/dao.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

// 文件操作的运行时错误号

class WaitCursor {
public:
    WaitCursor()
    {
        // An override cursor needs a GUI application object; under a plain QCoreApplication the
        // cast gives null and on_ stays false, so nothing is restored later either.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            on_ = true;
        }
    }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // Qt keeps override cursors on a stack, so on_ is cleared after one pop; the explicit
        // restore() before a message box and the later destructor then do not pop twice.
        if (on_) QGuiApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_ = false;
};

void removeOrThrow(const QString& path)
{
    // QFile::remove also returns false for a file that does not exist, so a missing file raises
    // the same error.
    if (!QFile::remove(path))
        throw dao::DaoError(dao::err::PermissionDenied, QStringLiteral("拒绝的权限：不能删除 '%1'。").arg(path));
}

// 新库要能用密码打开、完整性检查通过、表与原库相同
void checkCompacted(const QString& path, const QStringList& tables)
{
    dao::Database db = dao::DBEngine().openDatabase(path, true, false, dao::Engine::defaultConnect());
    const QString check = db.scalar(QStringLiteral("PRAGMA quick_check")).toString();
    if (check != QLatin1String("ok"))
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("整理后的数据库已损坏：%1").arg(check));
    // The lists are compared with their order, so a missing, extra or differently placed name
    // counts as a difference.
    if (db.tableNames() != tables)
        throw dao::DaoError(dao::err::Damaged, QStringLiteral("整理后的数据库与原数据库的表不同。"));
}

} // namespace

bool make_sjzl(bool interactive, const std::function<void()>& backup)
{
    if (interactive
        && ui::msgbox(QStringLiteral("在整理数据库之前请先备份,并且终止所有的业务操作,你现在要备份吗？"), ui::vbYesNo,
                      QStringLiteral("提示")) == ui::vbYes
        && backup)
        backup();

    const QString mdb = mainDbPath();
    const QString compacted = platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back_c.mdb"));
    const QString setAside = platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back.rrr"));
    dao::Engine& engine = dao::DBEngine();
    WaitCursor cursor;
    // movedAside means the original is under its side name; verified means the new file passed its
    // checks and must no longer be deleted on failure.
    bool movedAside = false, verified = false;
    try {
        if (engine.transactionLevel() > 0)
            throw dao::DaoError(dao::err::DatabaseLocked, QStringLiteral("数据库正在事务中，不能整理。"));
        QStringList tables;
        {
            // 独占打开：整理与改名期间别的电脑不能写入旧文件
            dao::Database db = engine.openDatabase(mdb, true, false, dao::Engine::defaultConnect());
            // The names are taken before compaction so that checkCompacted has something to
            // compare the new file with.
            tables = db.tableNames();
            engine.compactDatabase(mdb, compacted, dao::Engine::defaultConnect());
            if (!QFile::rename(mdb, setAside))
                throw dao::DaoError(QFileInfo::exists(setAside) ? dao::err::FileExists : dao::err::FileAccess,
                                    QStringLiteral("不能把 '%1' 改名为 '%2'。").arg(mdb, setAside));
            // Set after the rename succeeded: before this point the file at mdb is still the
            // original, and the handler must not remove it.
            movedAside = true;
        }
        // The block above has closed its exclusive handle. The old file has been renamed, so
        // copy_file finds no target and does not ask about replacing it.
        if (!copy_file(compacted, mdb))
            throw dao::DaoError(dao::err::FileAccess, QStringLiteral("不能复制 '%1'。").arg(compacted));
        checkCompacted(mdb, tables);
        verified = true;
        removeOrThrow(setAside);
        removeOrThrow(compacted);
        cursor.restore();
        if (interactive) ui::msgbox(QStringLiteral("数据整理成功！"), ui::vbInformation, QStringLiteral("提示"));
        return true;
    } catch (const dao::DaoError& e) {
        cursor.restore();
        ui::msgbox(QStringLiteral("数据整理失败！") + '\r' + QString::number(e.number()) + '\r' + e.description(),
                   ui::vbInformation, QStringLiteral("提示"));
        if (movedAside && !verified && QFileInfo::exists(mdb)) QFile::remove(mdb);   // 未通过检查的副本
        // Runs after the unverified copy is gone, since the rename needs the name free. If a
        // verified copy is in place, the original stays aside.
        if (QFileInfo::exists(setAside) && !QFileInfo::exists(mdb)) QFile::rename(setAside, mdb);     // 原库放回
        if (QFileInfo::exists(compacted)) QFile::remove(compacted);
        ui::endProgram(1);
        return false;
    }
}

bool copy_file(const QString& from, const QString& to)
{
    const QFileInfo target(to);
    // A folder of that name skips the question and is reported as an error further down.
    if (target.exists() && !target.isDir()) {
        if (ui::msgbox(QStringLiteral("目标文件已存在：") + '\r' + to + '\r' + QStringLiteral("要替换它吗？"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
            ui::msgbox(QStringLiteral("Operation Failed"), ui::vbCritical);
            return false;
        }
    }
    QFile in(from);
    QSaveFile out(to);
    QString error;
    if (!in.open(QIODevice::ReadOnly)) error = in.errorString();
    else if (target.isDir() || !out.open(QIODevice::WriteOnly))
        error = target.isDir() ? QStringLiteral("'%1' 是一个文件夹。").arg(to) : out.errorString();
    else {
        QByteArray buf;
        // Reads up to 1 MiB at a time. An empty read means either the end or a failure, so
        // in.error() is looked at after the loop.
        while (error.isEmpty() && !(buf = in.read(1 << 20)).isEmpty())
            if (out.write(buf) != buf.size()) error = out.errorString();
        if (error.isEmpty() && in.error() != QFile::NoError) error = in.errorString();
        // The commit moves the temporary file over the target; until then the old target is
        // untouched.
        if (error.isEmpty() && !out.commit()) error = out.errorString();
    }
    if (error.isEmpty()) return true;
    out.cancelWriting();
    ui::msgbox(error, ui::vbCritical);
    return false;
}
