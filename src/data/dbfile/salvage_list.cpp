/*
 * Decides whether a repair message has to cut its row numbers short and, if so, writes the full
 * lists to a text file beside the kept damaged database. write_salvage_list asks
 * salvage_list_needed first, fills the file from salvage_list_text, and returns a CheckList that
 * tells the message code whether to point to the file or name every row itself.
 */
#include "data/dbfile/salvage_list.h"
#include "data/dbfile/salvage_message.h"
#include "platform/newfile.h"
#include <QDir>
#include <QFileInfo>

namespace {

bool overShown(qsizetype numbers) { return numbers > kNamedInMessage; }

// 消息里这张表有列不全的：一种行的编号多于列得下的（与另一处不合的页上的两种合起来算）
bool cut(const SalvagedTable& t)
{
    // Exactly 10 numbers still fit. Differing and alongside rows share one limit: 6 and 5 make 11,
    // so a list is needed. Lost numbers count only while the table reports a loss, because the
    // message prints no loss line for a table that was remade or taken back.
    return (t.lostRows() && overShown(t.lostNumbers.size())) || overShown(t.differing.size() + t.alongside.size())
           || overShown(t.doubtfulNumbers.size());
}

// 一组编号：标题一行，编号一行一个
void addNumbers(QStringList& lines, const QString& title, const QStringList& numbers, const QString& indent)
{
    if (numbers.isEmpty()) return;
    lines << title;
    for (const QString& n : numbers) lines << indent + n;
}

} // namespace

bool salvage_list_needed(const SalvageReport& report) { return std::any_of(report.tables.begin(), report.tables.end(), cut); }

QString salvage_list_text(const SalvageReport& report, const QString& keptAs)
{
    QStringList lines{QStringLiteral("修复数据库时说到的行（全部）"),
                      QStringLiteral("损坏的数据库文件保留为 %1").arg(QDir::toNativeSeparators(keptAs))};
    for (const SalvagedTable& t : report.tables) {
        const bool lost = t.lostRows() && !t.lostNumbers.isEmpty();
        // A table with no rows to describe gets no heading, so a loss known only as a count is
        // left out.
        if (!lost && t.disagreed == 0 && t.doubtfulNumbers.isEmpty()) continue;
        lines << QString() << t.name;
        if (lost)
            addNumbers(lines, QStringLiteral("  丢失的行（%1 个，%2）：").arg(t.lostNumbers.size()).arg(t.numberColumn), t.lostNumbers,
                       QStringLiteral("    "));
        if (t.disagreed > 0) {
            lines << QStringLiteral("  所在的页与数据库文件里另一处的记录不合、按表里的内容保留的行（%1 行，%2）：")
                         .arg(t.disagreed)
                         .arg(salvage_number_column(t.disagreedColumn));
            if (!t.differing.isEmpty()) lines << QStringLiteral("    内容不同的（%1 个）：").arg(t.differing.size());
            for (const DifferingRow& d : t.differing)
                lines << QStringLiteral("      %1  %2 表里是 %3，另一处记着 %4").arg(d.number, d.column, d.inTable, d.elsewhere);
            addNumbers(lines, QStringLiteral("    同页的别的行，看不出不同（%1 个）：").arg(t.alongside.size()), t.alongside,
                       QStringLiteral("      "));
        }
        addNumbers(lines,
                   QStringLiteral("  内容可能有误、按读出的内容保留的行（%1 个，%2）：").arg(t.doubtfulNumbers.size()).arg(salvage_number_column(t.doubtfulColumn)),
                   t.doubtfulNumbers, QStringLiteral("    "));
    }
    return lines.join('\n') + '\n';
}

CheckList write_salvage_list(const SalvageReport& report, const QString& keptAs)
{
    // Both fields empty means that there is no list, as opposed to one that could not be written.
    if (keptAs.isEmpty() || !salvage_list_needed(report)) return {};
    const QFileInfo kept(keptAs);
    platform::NewFile file = platform::NewFile::firstFree(kept.dir().filePath(kept.completeBaseName() + QStringLiteral("_核对")),
                                                          QStringLiteral(".txt"), platform::kOwnerOnly);
    if (!file.ok() || !file.write(salvage_list_text(report, keptAs).toUtf8())) return {file.path(), file.why()};
    (void)file.takeDatabaseRights(keptAs);      // 写好了才给坏库的写的人；设不了时它照样是这个账号读得出的
    // Comes last, once content and rights are in place. A failure is returned like a failed write:
    // the reason in the second field makes the message print every number.
    if (!file.keep()) return {file.path(), file.why()};
    return {file.path()};
}
