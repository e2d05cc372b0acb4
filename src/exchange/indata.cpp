/*
 * Collects front-end data files and feeds them one by one, lowest sequence number first, to a
 * loader such as loaderFor returns. Local files go through localFiles and importAll; archives on a
 * server go through importArchives, which fetches, unpacks, loads and then cleans up one archive
 * before it starts on the next. A loader result of 1 ends either loop.
 */
#include "exchange/indata.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "exchange/arj.h"
#include "exchange/dupcheck.h"
#include "exchange/ftp.h"
#include "exchange/import_run.h"
#include "exchange/imported_files.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include "platform/dao/error.h"
#include "platform/folders.h"
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <algorithm>

namespace indata {

// qv123045.mdb gives "045" and so 45; a name with fewer than six characters gives an empty string
// and 0.
int sequenceOf(const QString& name)
{
    const QString s = name.mid(5, 3);
    int n = 0;
    for (QChar c : s) {
        // isDigit also accepts digits of other scripts, so the ASCII bound ends the number there.
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

QStringList bySequence(QStringList names)
{
    // The bound is checked before sorting, so 1000 names pass and 1001 stop the whole reception.
    if (names.size() > kListBound) throw dao::DaoError(9, QStringLiteral("下标越界。"));
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return sequenceOf(QFileInfo(a).fileName()) < sequenceOf(QFileInfo(b).fileName());
    });
    return names;
}

QStringList localFiles(const QString& folder, const QString& rjbh)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("qv") + rjbh + QStringLiteral("*.mdb")}, QDir::Files | QDir::NoSymLinks))
        if (imp::is_plain_file(dir.filePath(name))) paths << dir.filePath(name);
    return bySequence(paths);
}

Loader loaderFor(int qtkc) { return qtkc != 0 ? &load_qtsj_stock : &load_qtsj_nostock; }

void importAll(const QStringList& paths, Loader load)
{
    for (const QString& p : paths)
        if (load(p) == 1) return;
}

namespace {

// 导入之后文件还在时，只有重复的（主库里已有）才算收下了；测不了的当作没收下
bool takenOver(const QString& mdb)
{
    if (!QFile::exists(mdb)) return true;
    try {
        return check_qtsj_cf(mdb, imp::fileDigest(mdb));
    } catch (const dao::DaoError&) {
        return false;
    }
}

} // namespace

bool importArchives(const QStringList& names, Loader load)
{
    for (const QString& name : bySequence(names)) {
        if (get_ftp_file(name) == 0) return false;
        const QString archive = platform::programFile(name);
        const QString member = QFileInfo(name).completeBaseName() + QStringLiteral(".mdb");
        if (!exchange::arj_unpack(archive, member, platform::programFolder(), exchange::FileKind::FrontEnd)) {
            // 解不开的压缩包留在服务器上；问要不要越过它接着收
            if (imp::askGoOn(name, QStringLiteral("解包失败，压缩包留在服务器上。")) == 1) return true;
            continue;
        }
        const QString mdb = platform::programFile(member);
        if (load(mdb) == 1) return true;            // 用户不再导入后续文件：压缩包留着
        if (!takenOver(mdb)) continue;              // 导入没有成功：压缩包留着
        // The server's copy goes first: if that fails, the local archive is still on disk when the
        // loop stops.
        if (del_ftp_file(name) == 0) return false;
        QFile::remove(archive);
    }
    return true;
}

void reloadLists()
{
    load_xtsz();
    load_htxtsz();
    load_splb();
    load_khlb();
    load_gyslb();
    load_khxx();
    load_ywyxx();
    load_gysxx();
    load_ckxx();
    load_hjhxx();
}

} // namespace indata
