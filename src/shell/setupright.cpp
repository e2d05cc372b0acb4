/*
 * Gives the “系统设置” right back from a backup when no employee in the main database holds it.
 * offer_setup_right_back() walks the backups from new to old, first those with an employee whose
 * name matches or whose number is gone, then those where all the names differ. For each,
 * offerFrom() asks, has the employee log in and calls put_setup_right_back(), which reads both
 * databases again before it changes a single row. The answer “not the same employee” moves on to
 * another backup; other outcomes end the offer.
 */
#include "shell/setupright.h"
#include "data/db.h"
#include "data/dbfile/compact.h"
#include "data/dbfile/dbbackup.h"
#include "data/dbfile/repair_finish.h"
#include "data/lists_yg.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include "shell/frmenter.h"
#include "shell/restoreoffer.h"
#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kSetter = QStringLiteral("系统设置");

// 加上“系统设置”之后的权限串，按设置窗口写的次序
QString withSetter(const QString& rights)
{
    // Built from the list in staff_rights(), not by appending: if that list is A, B, 系统设置 and the
    // employee holds A, the result is ":A:系统设置:". An entry that the list does not have is dropped.
    QString s = QStringLiteral(":");
    for (const QString& r : staff_rights())
        if (r == kSetter || holds_right(rights, r)) s += r + ':';
    return s;
}

dao::Database openBackup(const QString& backup)
{
    // In DAO's argument order this opens the backup shared (false) and read-only (true).
    return dao::DBEngine().openDatabase(backup, false, true, dao::Engine::defaultConnect());
}

// 备份里的员工与主库里这个工号现在的一行：姓名一样；主库里没有这个工号；姓名不一样（改了姓名，还是工号给了别人，
// 文件看不出来）
enum class Match { Same, Gone, Other };

struct Holder {
    Yg from;                 // 备份里的
    std::optional<Yg> now;   // 主库里这个工号的一行（姓名是空的也算）
    Match match = Match::Gone;
};

Holder holderOf(const Yg& from, dao::Database& db)
{
    Holder h{from, staff_row_in(db, from.gh)};
    // Without a row in the main database match stays Gone, so Other implies that now has a value.
    // nowText() and the question in offerFrom() dereference now on the strength of this.
    if (h.now) h.match = same_staff_name(from.xm, h.now->xm) ? Match::Same : Match::Other;
    return h;
}

// 有员工能放回，不用问：姓名一样，或主库里已没有这个工号
bool someoneSure(const QList<Holder>& holders)
{
    return std::any_of(holders.begin(), holders.end(), [](const Holder& h) { return h.match != Match::Other; });
}

// 备份里他的姓名是空的，主库里也没有这个工号有姓名的一行：放回时姓名填上工号（没有姓名的一行登录不认）
bool namedByNumber(const Holder& h)
{
    return h.from.xm.trimmed().isEmpty() && (!h.now || h.now->xm.trimmed().isEmpty());
}

// 放回之后这一行的姓名：主库里这一行的，它没有时备份里的，也没有时工号
QString nameAfter(const Holder& h)
{
    // Must come first: when both names are blank, the next line would return the blank name from
    // the backup.
    if (namedByNumber(h)) return h.from.gh;
    return h.now && !h.now->xm.trimmed().isEmpty() ? h.now->xm : h.from.xm;
}

// 备份里的员工：工号（姓名），没有姓名的说出来
QString backupStaff(const Yg& y)
{
    return QStringLiteral("%1（%2）").arg(y.gh, y.xm.trimmed().isEmpty() ? QStringLiteral("没有姓名") : y.xm);
}

// 备份里这个工号是谁
QString backupIs(const Yg& y)
{
    if (y.xm.trimmed().isEmpty()) return QStringLiteral("备份里工号 %1 没有姓名").arg(y.gh);
    return QStringLiteral("备份里工号 %1 是员工 %2").arg(y.gh, y.xm);
}

// 姓名不一样时，主库里这个工号现在是谁
QString nowText(const Holder& h)
{
    if (h.now->xm.trimmed().isEmpty()) return QStringLiteral("工号 %1 现在的一行没有姓名").arg(h.from.gh);
    return QStringLiteral("工号 %1 现在是员工 %2").arg(h.from.gh, h.now->xm);
}

// 备份里有这项权限的员工，各与主库里的比过；引擎错误抛出
QList<Holder> holdersIn(const QString& backup)
{
    QList<Yg> found;
    {
        // The inner block ends the backup's handle before the main database is opened, so the two
        // are not held together here.
        dao::Database bak = openBackup(backup);
        found = staff_holding(bak, kSetter);
    }
    dao::Database db = openMain();
    QList<Holder> holders;
    for (const Yg& from : found) holders << holderOf(from, db);
    return holders;
}

// 备份里有这项权限的员工，一个一行，说怎样放回给他
QString holderLines(const QList<Holder>& holders)
{
    QStringList lines;
    for (const Holder& h : holders) {
        QString line = QStringLiteral("    ") + backupStaff(h.from);
        if (h.match == Match::Gone) line += QStringLiteral("：员工信息表里已没有他，连同他在备份里的一行放回");
        if (h.match == Match::Other) line += QStringLiteral("：") + nowText(h) + QStringLiteral("，他登录后问是不是同一个员工");
        if (namedByNumber(h))
            line += (h.match == Match::Gone ? QStringLiteral("，") : QStringLiteral("：")) + QStringLiteral("姓名填上工号 %1").arg(h.from.gh);
        lines << line;
    }
    return lines.join('\r');
}

// 备份里有这项权限的员工，姓名都与现在这个工号的不一样：先看更早的备份
QString othersOnly(const QList<Holder>& holders)
{
    QStringList names;
    // nowText() needs a row in the main database, so this may be called just when every holder is
    // Other; sameOrGone makes sure by testing someoneSure() first.
    for (const Holder& h : holders) names << backupStaff(h.from) + QStringLiteral("，") + nowText(h);
    return QStringLiteral("有“系统设置”权限的员工，姓名都与现在这个工号的不一样：") + names.join(QStringLiteral("；"));
}

// 这次没有放回：说查过了哪些备份（checked）、各为什么不行，怎样放回。again：下次启动时会再提议的那份备份与
// 那时能登录放回的员工（登录的人答了不是同一个员工，备份里还有别的能放回的员工），没有时叫人放另一份备份
void tellNoBackup(const QString& head, const BackupChoice& checked, const QString& again)
{
    const QString folder = backup_folder().isEmpty() ? g_sjk_lj : backup_folder();
    const QString where = (backup_folder().isEmpty() ? QStringLiteral("数据文件夹 ") : QStringLiteral("备份文件夹 "))
                          + QDir::toNativeSeparators(folder);
    QString text = head;
    // Tested first because a backup that will be offered again makes the request to supply another
    // file needless.
    if (!again.isEmpty()) {
        text += passed_over_lines(checked, QStringLiteral("\r\r查过了") + where + QStringLiteral(" 里的备份，这次都没有放回这项权限：\r"))
                + QStringLiteral("\r\r要放回这项权限：再启动本系统，") + again;
        ui::msgbox(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    if (saw_no_backup(checked))
        text += QStringLiteral("\r\r") + where + QStringLiteral(" 里没有备份文件 korvi_back.bak。\r\r要放回这项权限：把一份备份文件");
    else
        text += passed_over_lines(checked, QStringLiteral("\r\r查过了") + where + QStringLiteral(" 里的备份，都不能放回这项权限：\r"))
                + QStringLiteral("\r\r要放回这项权限：把另一份备份文件");
    text += QStringLiteral(" korvi_back.bak（它的员工表里要有“系统设置”权限的员工，旧的也行）放进") + where
            + QStringLiteral("，再启动本系统：启动时会提供从它放回。");
    ui::msgbox(text, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
}

// 登录的人答了不是同一个员工之后，下次启动时从 file 放回：说它与能登录放回的员工（姓名一样，或主库里已没有这个工号）
QString againFrom(const FoundBackup& file, const QList<Holder>& holders)
{
    // Not empty for the caller's backups: sameOrGone accepted each because at least one holder is
    // Same or Gone.
    QStringList sure;
    for (const Holder& h : holders)
        if (h.match != Match::Other) sure << backupStaff(h.from);
    return QStringLiteral("启动时会再提议从备份 %1 放回：请备份里的员工 %2用备份里的工号与密码登录。")
        .arg(QDir::toNativeSeparators(file.path), sure.join(QStringLiteral("、")));
}

// 一份备份的提议的结果：说明过了（放回了、没放回、不要、登录没通过）；登录的人答了不是同一个员工（why：怎样说）
enum class Offered { Settled, NotSame };

// 提议从 choice.file 放回（比它新、没用上的在 choice.passedOver），holders 是它里面有这项权限的员工。
// 登录的员工姓名与现在这个工号的不一样时问是不是同一个员工
Offered offerFrom(const QString& head, const BackupChoice& choice, const QList<Holder>& holders, QString* why)
{
    const QString backup = choice.file->path;
    const QString ask = head + QStringLiteral("\r\r可以从备份放回这项权限：\r") + backup_line(*choice.file)
                        + passed_over_lines(choice, QStringLiteral("\r比它新的备份没有用上：\r"))
                        + QStringLiteral("\r备份的员工表里有“系统设置”权限的员工：\r") + holderLines(holders)
                        + (holders.size() == 1 ? QStringLiteral("\r他") : QStringLiteral("\r他们中的一个"))
                        + QStringLiteral("用备份里的工号与密码登录，只给他放回这项权限；别的员工与数据都不动。请核对备份时间与")
                        + (holders.size() == 1 ? QStringLiteral("这个员工") : QStringLiteral("这些员工"))
                        + QStringLiteral("：认不得时选“否”。\r\r要现在放回吗？（选“否”照常启动，下次启动时再问）");
    // Settled, not NotSame, so a “No” here ends the whole offer instead of bringing up the next
    // older backup.
    if (ui::msgbox(ask, ui::vbYesNo | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) return Offered::Settled;
    const QString gh = frmenter::authorise_restore(backup);
    if (gh.isEmpty()) return Offered::Settled;
    std::optional<Holder> logged;
    // The login returns just a number, so the employee's row is read again from the backup and
    // compared afresh with the main database. If the number has no row there, logged stays empty,
    // no question is asked, and put_setup_right_back() raises the error.
    if (!dao::guarded(dao::Reads, [&] {
            std::optional<Yg> from;
            {
                dao::Database bak = openBackup(backup);
                from = staff_row_in(bak, gh);
            }
            dao::Database db = openMain();
            if (from) logged = holderOf(*from, db);
        }))
        return Offered::Settled;
    // Stays empty for Same and Gone. If the row turns into Other before the write,
    // put_setup_right_back() then refuses, because nobody was asked about that name.
    std::optional<QString> answeredFor;
    if (logged && logged->match == Match::Other) {
        const Holder& h = *logged;
        const bool nameless = h.now->xm.trimmed().isEmpty();
        const QString same = backupIs(h.from) + QStringLiteral("，") + nowText(h)
                             + QStringLiteral("。\r\r是同一个员工吗？\r选“是”：")
                             + (nameless ? QStringLiteral("给这一行放回“系统设置”权限，姓名填上 %1。").arg(nameAfter(h))
                                         : QStringLiteral("给员工 %1（%2）放回“系统设置”权限。").arg(h.from.gh, h.now->xm))
                             + QStringLiteral("\r选“否”：不给他放回，看更早的备份。");
        // “No” is the default button, so a hasty Enter does not give the right to someone else who
        // now has this number.
        if (ui::msgbox(same, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, ui::kPromptTitle) != ui::vbYes) {
            *why = nowText(h) + QStringLiteral("，登录的人答了不是备份里的 %1")
                                    .arg(h.from.xm.trimmed().isEmpty() ? QStringLiteral("工号 ") + h.from.gh : h.from.xm);
            return Offered::NotSame;
        }
        answeredFor = h.now->xm;
    }
    QString said;
    const RightBack back = put_setup_right_back(backup, gh, answeredFor, &said);
    // said is filled for Given and NotGiven; Failed gets no message box here.
    if (back != RightBack::Failed)
        ui::msgbox(said, ui::vbOKOnly | (back == RightBack::Given ? ui::vbInformation : ui::vbExclamation), ui::kPromptTitle);
    return Offered::Settled;
}

} // namespace

// Decides from fresh reads, not from what the questions were based on, because another computer
// may have changed the table meanwhile. Given also covers the case where somebody already has the
// right; NotGiven comes with a reason in said.
RightBack put_setup_right_back(const QString& backup, const QString& gh, const std::optional<QString>& answeredFor, QString* said)
{
    bool noWrite = false;
    dao::Handling how;
    // The assignment is meant: it notes whether the error is NoAccess and returns the same answer,
    // so that noWrite can tell this case from other failures after guarded() has returned false.
    how.toCaller = [&](const dao::DaoError& e) { return noWrite = sjzl_fault_of(e) == SjzlFault::NoAccess; };
    RightBack back = RightBack::NotGiven;
    const bool done = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        if (staff_can_set_up(db)) {
            *said = QStringLiteral("员工信息表里已有员工有“系统设置”权限（其他电脑刚放回了），没有再改。");
            back = RightBack::Given;
            return;
        }
        std::optional<Yg> from;
        {
            dao::Database bak = openBackup(backup);
            from = staff_row_in(bak, gh);
        }
        if (!from || !holds_right(from->qx, kSetter))
            throw dao::DaoError(dao::err::NoCurrentRow, QStringLiteral("备份的员工表里工号 %1 没有“系统设置”权限。").arg(gh));
        const Holder h = holderOf(*from, db);
        // If the question was about name A and the row now says B, nothing is written. A row that
        // has become Same or Gone needs no answer and goes on.
        if (h.match == Match::Other && (!answeredFor || h.now->xm != *answeredFor)) {
            *said = QStringLiteral("没有放回“系统设置”权限：") + backupIs(*from) + QStringLiteral("，") + nowText(h)
                    + (answeredFor ? QStringLiteral("，不是刚才答的 %1（其他电脑刚改了）").arg(*answeredFor) : QString())
                    + QStringLiteral("。员工信息表没有改动。下次启动本系统时会再问要不要放回。");
            return;
        }
        const QString name = nameAfter(h);      // 没有姓名的一行填上备份里的姓名，备份里也没有时填上工号
        if (h.match == Match::Gone) {
            // The number has no row, so password and rights come from the backup as well, and the
            // rights were checked above to include the setter right.
            db.execute(QStringLiteral("INSERT INTO [员工信息]([工号],[姓名],[密码],[权限]) VALUES (?,?,?,?)"),
                       {from->gh, name, from->mm, from->qx});
            *said = QStringLiteral("已从备份放回员工 %1（%2），他有“系统设置”权限，用备份里的密码登录。").arg(gh, name);
        } else {
            // Rights are extended from the current row, not copied from the backup, and the
            // password is left alone: the backup's password served for the login, but the current
            // one stays valid.
            db.execute(QStringLiteral("UPDATE [员工信息] SET [权限]=?, [姓名]=? WHERE [工号]=?"), {withSetter(h.now->qx), name, gh});
            *said = QStringLiteral("已给员工 %1（%2）放回“系统设置”权限。").arg(gh, name);
        }
        if (namedByNumber(h))
            *said += QStringLiteral("\r备份里他没有姓名，姓名填上了工号 %1：请在 系统设置 的员工权限里改成他的姓名。").arg(gh);
        back = RightBack::Given;
    }, how);
    // back may still be NotGiven here, when the name check returned early without an error.
    if (done) return back;
    if (!noWrite) return RightBack::Failed;
    *said = QStringLiteral("没有放回“系统设置”权限：") + passing_fault_advice(SjzlFault::NoAccess, g_sjk_lj)
            + QStringLiteral("\r\r员工信息表没有改动。下次启动本系统时会再问要不要放回。");
    return RightBack::NotGiven;
}

void offer_setup_right_back()
{
    const QString head = QStringLiteral("员工信息表里没有一个有“系统设置”权限的员工，谁也不能打开系统设置（员工权限、备份与恢复、结帐等）。"
                                        "数据库是完好的，数据都在；本系统照常启动，有“进入系统”权限的员工照样登录。");
    // 查过的备份里有这项权限的员工；读不出主库时不再往下查
    QHash<QString, QList<Holder>> examined;
    // Files turned down because all their holders are Other; the second pass offers these and
    // leaves out files rejected for other reasons.
    QSet<QString> othersOnlyFiles;
    // Once set, sameOrGone turns down the remaining files without reading them, and the loop below
    // returns without an offer or a closing message.
    bool failed = false;
    // Passed as whyNot: an empty string accepts the file, other text is the reason shown for
    // passing it over.
    const auto sameOrGone = [&](const QString& file) -> QString {
        QList<Holder> holders;
        if (failed || !dao::guarded(dao::Reads, [&] { holders = holdersIn(file); })) {
            failed = true;
            return QStringLiteral("读不出员工信息表");
        }
        // Stored before the verdict, since the second pass needs the holders of files that are
        // rejected here.
        examined.insert(file, holders);
        // Has to precede the tests below: an empty list is not sure either, and the file would
        // land among the othersOnlyFiles with nobody to offer.
        if (holders.isEmpty()) return QStringLiteral("有“系统设置”权限的员工没有工号，不能登录");
        if (someoneSure(holders)) return {};
        othersOnlyFiles.insert(file);
        return othersOnly(holders);
    };
    // 新的在前：先是有姓名一样（或主库里已没有这个工号）的员工的备份
    BackupChoice checked;
    QString why, again;
    for (int from = 0;;) {
        BackupChoice choice = setup_staff_backup(sameOrGone, from);
        if (failed) return;
        checked.passedOver += choice.passedOver;
        checked.unreadableFolders = choice.unreadableFolders;
        if (!choice.file) break;
        // A later round reports just what it skipped itself, so the full list is put in for the
        // question to name all newer backups.
        choice.passedOver = checked.passedOver;
        const QList<Holder> holders = examined.value(choice.file->path);
        if (offerFrom(head, choice, holders, &why) == Offered::Settled) return;
        // Appending keeps the list from new to old: if file 0 was skipped and file 1 refused, it
        // holds 0, 1 and the search goes on from 2.
        checked.passedOver.append({*choice.file, why});
        // Keeps the first, so the newest, refused backup: the next start searches from the top
        // again and comes to it first.
        if (again.isEmpty()) again = againFrom(*choice.file, holders);
        // Without the step past this index the same backup would be found and offered again.
        from = choice.index + 1;
    }
    // 再是员工的姓名都不一样的备份，新的在前
    for (int i = 0; i < checked.passedOver.size(); ++i) {
        const FoundBackup file = checked.passedOver[i].file;
        if (!othersOnlyFiles.contains(file.path)) continue;
        // mid(0, i) holds the entries before this one, which are the newer backups. The index is
        // -1 because this pass walks passedOver and does not search again.
        const BackupChoice choice{file, -1, false, checked.passedOver.mid(0, i), checked.unreadableFolders};
        if (offerFrom(head, choice, examined.value(file.path), &why) == Offered::Settled) return;
        // Replaces the earlier reason in place, so tellNoBackup() shows what the employee
        // answered.
        checked.passedOver[i].why = why;
    }
    tellNoBackup(head, checked, again);
}
