/*
 * Runs the import of one file from the first checks to its deletion, and holds the containers that
 * the sections use to sum amounts without regard to case. import_file tests and renumbers the
 * file, then opens both databases in one transaction, tests again for a duplicate, runs the
 * sections in the caller's order, records the digests and commits. The file is deleted only after
 * the commit, and the cached lists are reloaded after success and after a database error alike.
 */
#include "exchange/import_run.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_yhzh.h"
#include "data/settings_htxtsz.h"
#include "dialogs/proc_loader.h"
#include "exchange/dupcheck.h"
#include "exchange/import_copy.h"
#include "exchange/imported_files.h"
#include "exchange/renames.h"
#include "platform/dao/batch.h"
#include "platform/ui/prompt.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace imp {

// exact remembers spellings already seen, so upper-casing happens once per spelling. New numbers
// are the size before the insert: Ab gets 0, AB finds 0 through upper, c gets 1.
int PairIndex::Names::number(const QString& name)
{
    if (auto hit = exact.constFind(name); hit != exact.constEnd()) return *hit;
    const QString up = name.toUpper();
    auto it = upper.constFind(up);
    if (it == upper.constEnd()) it = upper.insert(up, int(upper.size()));
    exact.insert(name, *it);
    return *it;
}

int PairIndex::Names::find(const QString& name) const
{
    if (auto hit = exact.constFind(name); hit != exact.constEnd()) return *hit;
    return upper.value(name.toUpper(), -1);
}

int PairIndex::add(const QString& spbh, const QString& ck, bool& added)
{
    const int goods = goods_.number(spbh), warehouse = warehouses_.number(ck);
    // Goods numbers have no gaps, so a new one equals the current size and one added slot is
    // enough.
    if (size_t(goods) == pairsOf_.size()) pairsOf_.emplace_back();
    std::vector<Pair>& pairs = pairsOf_[size_t(goods)];
    for (const Pair& p : pairs)
        if (p.warehouse == warehouse) {
            added = false;
            return p.pair;
        }
    added = true;
    pairs.push_back({warehouse, pairs_});
    // Pair numbers are consecutive from 0. PairSums and fileStock index their vectors with them,
    // so a number must never be skipped or reused.
    return pairs_++;
}

int PairIndex::find(const QString& spbh, const QString& ck) const
{
    const int g = goods_.find(spbh), w = warehouses_.find(ck);
    // A name that was never added has no slot in pairsOf_, so this test must come before the
    // indexing.
    if (g < 0 || w < 0) return -1;
    for (const Pair& p : pairsOf_[size_t(g)])
        if (p.warehouse == w) return p.pair;
    return -1;
}

void PairSums::add(const QString& spbh, const QString& ck, Money sl)
{
    bool added = false;
    const int i = index_.add(spbh, ck, added);
    // The entry's index equals the pair number, and the first spelling is kept. Adding a1/X with 3
    // and A1/x with -1 leaves one entry, a1/X with 2.
    if (added) entries_.push_back({spbh, ck, {}});
    entries_[i].sl += sl;
}

void AmountList::add(const QString& key, Money a0, Money a1, Money a2)
{
    const QString k = key.toUpper();
    auto it = index_.constFind(k);
    if (it == index_.constEnd()) {
        it = index_.insert(k, int(entries_.size()));
        entries_.push_back({key, {}});
    }
    Entry& e = entries_[*it];
    e.a[0] += a0;
    e.a[1] += a1;
    e.a[2] += a2;
}

// Returns null for an unknown key; otherwise the pointer leads into the list's own entry, not to a
// copy.
const AmountList::Entry* AmountList::find(const QString& key) const
{
    auto it = index_.constFind(key.toUpper());
    return it == index_.constEnd() ? nullptr : &entries_[*it];
}

Run::Run() = default;
Run::~Run() = default;

// Gives the first day after the last closed month: 2023年12月 yields 2024-01-01. With no closed
// month there is no cutoff.
std::optional<QDate> cutoffOf(dao::Database& main)
{
    const dao::Value last =
        main.scalar(QStringLiteral("SELECT [结帐月份] FROM [结帐月份] ORDER BY [结帐月份] DESC LIMIT 1"));
    if (main.scalar(QStringLiteral("SELECT count(*) FROM [结帐月份]")).toLong() == 0) return std::nullopt;
    static const QRegularExpression month(QStringLiteral("^(\\d{4})年(\\d{1,2})月$"));
    const auto m = month.match(last.toString().trimmed());
    if (!m.hasMatch())
        throw dao::DaoError(13, QStringLiteral("[结帐月份] 的 '%1' 不是月份。").arg(last.toString()));
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1).addMonths(1);
}

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// 缓存的列表与设置按表里（提交或回滚之后）的样子重新载入
void reloadCaches()
{
    load_yhzh();
    load_khxx();
    load_gysxx();
    load_xtsz();
}

QString detailOf(const dao::DaoError& e) { return e.isLock() ? dao::lockMessage(e) : dao::generalMessage(e); }

// 导入期间给连接大一些的页缓存（大文件时索引页不必反复读写），之后恢复。主库 64 MB、文件 32 MB：
// 四倍大的文件导入时进程的峰值内存约 240 MB，再大的缓存多占内存而不见快
class BigCache {
public:
    BigCache(dao::Database& db, int megabytes) : db_(db)
    {
        before_ = db.scalar(QStringLiteral("PRAGMA cache_size")).toLong();
        // A negative cache_size is in KiB rather than pages, so 64 MB is written as -65536.
        db.execute(QStringLiteral("PRAGMA cache_size=-%1").arg(megabytes * 1024));
    }
    // Must not throw, since it may run while another exception unwinds; the cache size is only a
    // matter of speed.
    ~BigCache()
    {
        try {
            if (db_.isOpen()) db_.execute(QStringLiteral("PRAGMA cache_size=%1").arg(before_));
        } catch (const dao::DaoError&) {
        }
    }
    BigCache(const BigCache&) = delete;
    BigCache& operator=(const BigCache&) = delete;

private:
    dao::Database& db_;
    qint64 before_ = 0;
};

// 被截断的文件：SQLite 读不到的页当作全零，行会悄悄地缺字；导入前就拒绝
void checkComplete(const QString& path)
{
    dao::Database file = dao::DBEngine().openDatabase(path, false, false, dao::Engine::defaultConnect());
    const qint64 pages = file.scalar(QStringLiteral("PRAGMA page_count")).toLong();
    const qint64 pageSize = file.scalar(QStringLiteral("PRAGMA page_size")).toLong();
    // With 100 pages of 4096 bytes the file needs at least 409600 bytes; a longer file passes.
    if (QFileInfo(path).size() < pages * pageSize)
        throw dao::DaoError(dao::err::Unrecognised,
                            QStringLiteral("数据文件 '%1' 不完整（被截断）。").arg(shown(path)));
}

bool deleteFile(const QString& path)
{
    return QFile::remove(path);
}

} // namespace

bool is_plain_file(const QString& path)
{
    struct stat st;
    // lstat examines the name itself, so a symbolic link is not judged by its target, and a link
    // count above 1 means another name shares the same content. A failed lstat also gives false.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Returns 1 to stop and 0 to go on with the next file; import_file hands this on as its own
// result.
int askGoOn(const QString& what, const QString& detail)
{
    const QString text =
        QStringLiteral("  导入文件：") + what + QStringLiteral(" 时有误，你要继续导入后续文件吗？") + "\r\r" + detail;
    return ui::msgbox(text, ui::vbYesNo | ui::vbCritical, QStringLiteral("导入提示")) == ui::vbNo ? 1 : 0;
}

int import_file(const QString& path, std::span<const Section> sections)
{
    dao::CallContext lockRetries;          // 整次导入的锁重试计数
    QByteArray arrived;                    // 文件到来时（回滚日志已在打开时恢复）的摘要
    try {
        if (!is_plain_file(path))
            throw dao::DaoError(dao::err::FileAccess,
                                QStringLiteral("'%1' 不是导入文件夹里的普通文件（符号链接或链接到别处的文件），不导入。").arg(shown(path)));
        checkComplete(path);
        // Taken before the renumbering below, which can change the content and with it the digest.
        arrived = fileDigest(path);
        if (check_qtsj_cf(path, arrived)) {
            show_qtsj_imported(path);
            return 0;
        }
        // These run before beginTrans, so the rollback further down does not undo them.
        chg_spbh(path);
        chg_khbh(path);
        chg_gysbh(path);
        chg_ckbh(path);
    } catch (const dao::DaoError& e) {
        return askGoOn(shown(path), detailOf(e));
    }

    enum { Imported, Empty, Duplicate } outcome = Imported;
    int closedMonthDocs = 0;
    dao::Engine& eng = dao::DBEngine();
    // On error, rollback goes back to this level and no further, which leaves a transaction of the
    // caller alone.
    const int base = eng.transactionLevel();
    {
        Run run;
        run.path = path;
        try {
            eng.beginTrans();
            run.file = eng.openDatabase(path, true, false, dao::Engine::defaultConnect());
            run.main = openMain(true);
            const QByteArray opened = fileDigest(path);     // 编号更改之后、这个事务写文件之前
            BigCache mainCache(run.main, kMainCacheMegabytes), fileCache(run.file, kFileCacheMegabytes);
            // 文件导入后删掉：清空它的表时腾出的页不必先记进回滚日志、再写满零（本机 SQLite 缺省如此）
            run.file.execute(QStringLiteral("PRAGMA secure_delete=FAST"));
            run.cutoff = cutoffOf(run.main);
            // 独占之后再测一次：另一台工作站在上面的测试之后导入了同一个文件的副本，这里才看得见
            if (qtsj_imported(run.file, run.main, arrived) || isImported(run.main, opened))
                outcome = Duplicate;
            else if (run.file.scalar(QStringLiteral("SELECT count(*) FROM [商品信息]")).toLong() == 0)
                outcome = Empty;
            if (outcome == Imported) {
                run.proc = std::make_unique<dialogs::ProcRun>(false);
                for (Section s : sections) {
                    s(run);
                    flushMovements(run);
                }
                // 主库记两个摘要：编号更改之后的样子（opened）与送来时的样子（arrived）；
                // 文件里也记下：提交了而文件没删掉时，清空了的文件凭它认出
                recordImported(run.main, path, opened);
                recordImported(run.main, path, arrived);
                recordImported(run.file, path, arrived);
                // 两个文件一起提交，超级日志在主库旁
                eng.commitTrans(run.main);
                // Copied out because run ends with this block, while the closing message needs the
                // number.
                closedMonthDocs = run.closedMonthDocs;
            } else {
                eng.rollback();
            }
        } catch (const dao::DaoError& e) {
            while (eng.transactionLevel() > base) eng.rollback();
            // The question below waits for the user, so the progress display and both connections
            // are closed first and the databases are not held open meanwhile.
            run.proc.reset();
            run.file.close();
            run.main.close();
            reloadCaches();
            return askGoOn(shown(path), detailOf(e));
        } catch (...) {
            while (eng.transactionLevel() > base) eng.rollback();
            throw;
        }
    }
    reloadCaches();
    if (outcome == Duplicate) {
        show_qtsj_imported(path);
        return 0;
    }
    if (outcome == Empty) {
        ui::msgbox(QStringLiteral("文件：") + shown(path) + '\r'
                       + QStringLiteral("文件里没有商品信息，没有导入任何数据，文件保留。"),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return 0;
    }
    // The data is already committed, so a failed delete is only reported. If the file is imported
    // again, the recorded digests identify it as a duplicate.
    if (!deleteFile(path)) {
        ui::msgbox(QStringLiteral("文件：") + shown(path) + '\r'
                       + QStringLiteral("数据已导入，但文件未能删除，请手工删除此文件。"),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return 0;
    }
    QString done = QStringLiteral("文件：") + shown(path) + '\r' + QStringLiteral("数据导入成功！");
    if (closedMonthDocs > 0)
        done += '\r' + QStringLiteral("其中 %1 张单据落在已结帐的月份里，下次结帐之前须在“更改单据日期”里把它们改到未结帐的月份。")
                            .arg(closedMonthDocs);
    ui::msgbox(done, ui::vbOKOnly, ui::kPromptTitle);
    return 0;
}

} // namespace imp
