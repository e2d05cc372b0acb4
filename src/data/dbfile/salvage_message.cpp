/*
 * Builds the text shown after a repair that lost rows or kept rows that need checking.
 * salvage_loss_message puts it together in order: the lines for each table from
 * salvage_table_lines, the stored totals that still count lost documents, the place of the damaged
 * file, and advice on the latest backup. The CheckList handed down through the helpers controls
 * how rows are named: the first few with a pointer to the list, or all of them if the list could
 * not be written.
 */
#include "data/dbfile/salvage_message.h"
#include "data/dbfile/backup_gain.h"
#include "data/dbfile/dbbackup.h"
#include <QDir>

namespace {

// 存着的合计（一张表的几列）：现金、银行余额与往来单位的合计
const StoredTotals kBank{QStringLiteral("银行帐户"), {QStringLiteral("金额")}, QStringLiteral("现金、银行余额")};
// meaning stays empty here, so totalsText adds no bracket after the columns.
const StoredTotals kCustomerMoney{QStringLiteral("客户信息"), {QStringLiteral("未分配款"), QStringLiteral("总收款")}};
const StoredTotals kSupplierMoney{QStringLiteral("供应商信息"), {QStringLiteral("未分配款"), QStringLiteral("总付款")}};

// 一组合计的说法：“银行帐户 的 金额（现金、银行余额）”
QString totalsText(const StoredTotals& t)
{
    QString text = QStringLiteral("%1 的 %2").arg(t.table, t.columns.join(QStringLiteral("、")));
    if (!t.meaning.isEmpty()) text += QStringLiteral("（%1）").arg(t.meaning);
    return text;
}

// 丢了单据的表里仍算着它们的合计，与不要重新录入的劝告；没有这样的表时空
QString countedLines(const SalvageReport& report)
{
    // A table gets a line only if it lost rows and its name equals a documents entry, so a further
    // document table needs its own entry in counted_totals to get this warning.
    QStringList counted;
    for (const SalvagedTable& t : report.tables)
        for (const CountedTotals& c : counted_totals())
            if (t.lostRows() && t.name == c.documents) {
                QStringList totals;
                for (const StoredTotals& s : c.totals) totals << totalsText(s);
                counted << QStringLiteral("    %1：%2").arg(t.name, totals.join(QStringLiteral("；")));
            }
    if (counted.isEmpty()) return {};
    return QStringLiteral("存着的合计与余额没有改动，仍算着丢失的单据：\r") + counted.join('\r')
           + QStringLiteral("\r不要把丢失的单据当作新单据重新录入：那样这些合计与余额会把它们再算一次。请对照纸面单据核对；"
                            "要让单据列表里重新有它们，只能用备份“恢复”。");
}

// 消息里一组编号列出几个：核对清单写不了时全部
qsizetype shownOf(const CheckList& list) { return list.unwritten.isEmpty() ? kNamedInMessage : -1; }

// 列不全时的说法：“ 等 k 个”，有核对清单时加上“（全部列在 …）”
QString cutNote(qint64 numbers, const CheckList& list)
{
    // Adds nothing for 10 numbers or fewer, or when the list failed, since all of them are then
    // shown. For 14 numbers it gives the total, “ 等 14 个”, not the 4 left out.
    if (numbers <= kNamedInMessage || !list.unwritten.isEmpty()) return {};
    QString note = QStringLiteral(" 等 %1 个").arg(numbers);
    if (!list.path.isEmpty()) note += QStringLiteral("（全部列在 %1）").arg(QDir::toNativeSeparators(list.path));
    return note;
}

// 说出一组编号：“编号列 A、B 等 k 个”（没有编号列时按行号），多于消息里列得下的说出全部列在哪里（list：核对清单）
QString namedRows(const QString& column, const QStringList& numbers, const CheckList& list)
{
    // mid with a length of -1 takes everything to the end, which is how shownOf asks for all the
    // numbers.
    return QStringLiteral("%1 %2%3").arg(salvage_number_column(column),
                                          numbers.mid(0, shownOf(list)).join(QStringLiteral("、")), cutNote(numbers.size(), list));
}

// 与另一处不合的一行：“C28045X（表里是 C28045X，另一处记着 C28045）”，不是编号列时先说列
QString differingText(const DifferingRow& d, const QString& numberColumn)
{
    // The text before these rows already names numberColumn, so only a different column has to be
    // spelled out.
    const QString column = d.column == numberColumn ? QString() : d.column + ' ';
    return QStringLiteral("%1（%2表里是 %3，另一处记着 %4）").arg(d.number, column, d.inTable, d.elsewhere);
}

// 所在的页与另一处不合、照表里留下的行：不合的在前，带着两边的值；同页的别的行在一起列不下时只说个数与核对清单
QString disagreedText(const SalvagedTable& t, const CheckList& list)
{
    QString text = QStringLiteral("%1 行所在的页与数据库文件里另一处的记录不合，按表里的内容保留，分不出哪边是改动之后的，请核对：")
                       .arg(t.disagreed);
    // With no differing rows there are no two groups to tell apart, and the alongside numbers
    // stand for all the rows.
    if (t.differing.isEmpty()) return text + namedRows(t.disagreedColumn, t.alongside, list);
    QStringList shown;
    for (const DifferingRow& d : t.differing.mid(0, shownOf(list))) shown << differingText(d, t.disagreedColumn);
    text += QStringLiteral("其中 %1 行内容不同，%2 %3%4")
                .arg(t.differing.size())
                .arg(salvage_number_column(t.disagreedColumn), shown.join(QStringLiteral("、")),
                     cutNote(t.differing.size(), list));
    // Taken from the row count and not from the size of alongside, so it holds even when those
    // rows have no numbers to show: 9 rows with 2 differing leave 7 others.
    const qint64 others = t.disagreed - t.differing.size();
    if (others <= 0) return text;
    text += QStringLiteral("；同页的另外 %1 行看不出不同，也可能少了改动").arg(others);
    if (t.alongside.isEmpty()) return text;
    // The limit covers both groups together, and cut() in salvage_list.cpp must count the same
    // way: 4 differing and 7 alongside make 11, so the 7 are left to the list although they would
    // fit alone. If the list failed, control falls through and all are named; with no list at all,
    // namedRows stops at ten.
    if (t.differing.size() + t.alongside.size() > kNamedInMessage && !list.path.isEmpty() && list.unwritten.isEmpty())
        return text + QStringLiteral("，它们的编号全部列在 %1").arg(QDir::toNativeSeparators(list.path));
    return text + QStringLiteral("：") + namedRows(t.disagreedColumn, t.alongside, list);
}

// 核对清单写不了时说出来：行都列在消息里了
QStringList withUnwritten(QStringList lines, const CheckList& list)
{
    // Both returns of salvage_table_lines pass through here, because without the file this message
    // is the only full record of the rows.
    if (!list.unwritten.isEmpty())
        lines << QStringLiteral("核对清单 %1 没有写成（%2），上面列出了全部的行：请把这条消息记下或截图留着。")
                     .arg(QDir::toNativeSeparators(list.path), list.unwritten);
    return lines;
}

} // namespace

QString salvage_number_column(const QString& column) { return column.isEmpty() ? QStringLiteral("行号") : column; }

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept. Its documents names are matched against the table names in the repair report and
// must be spelled the same.
const QList<CountedTotals>& counted_totals()
{
    // 收付款（common/posting.cpp）：帐户余额；应收、应付款的按单位类型改客户、供应商的未分配款与总收（付）款，
    //   往来单位的支出（收款）、收入（付款）；费用支出、其它收入与凭证经它记帐
    // 批发、进货单：导入加总金额、总收（付）款、总去零金额与帐户余额，期初与改单价加总金额，结算改未分配款与总去零金额；
    // 去零记录：结算与导入的去零，总去零金额；零售记录：导入把现金的进出加进帐户。删除单据、修复都不改这些合计
    static const QList<CountedTotals> counted{
        {QStringLiteral("收款单"), {kBank, kCustomerMoney, kSupplierMoney, {QStringLiteral("往来单位信息"), {QStringLiteral("支出")}}}},
        {QStringLiteral("付款单"), {kBank, kCustomerMoney, kSupplierMoney, {QStringLiteral("往来单位信息"), {QStringLiteral("收入")}}}},
        {QStringLiteral("费用支出"), {kBank}},
        {QStringLiteral("其它收入"), {kBank}},
        {QStringLiteral("记帐凭证"),
         {kBank, kCustomerMoney, kSupplierMoney, {QStringLiteral("往来单位信息"), {QStringLiteral("收入"), QStringLiteral("支出")}}}},
        {QStringLiteral("批发总表"),
         {{QStringLiteral("客户信息"),
           {QStringLiteral("总金额"), QStringLiteral("总收款"), QStringLiteral("总去零金额"), QStringLiteral("未分配款")}},
          kBank}},
        {QStringLiteral("进货总表"),
         {{QStringLiteral("供应商信息"),
           {QStringLiteral("总金额"), QStringLiteral("总付款"), QStringLiteral("总去零金额"), QStringLiteral("未分配款")}},
          kBank}},
        {QStringLiteral("去零记录"),
         {{QStringLiteral("客户信息"), {QStringLiteral("总去零金额")}}, {QStringLiteral("供应商信息"), {QStringLiteral("总去零金额")}}}},
        {QStringLiteral("零售记录"), {kBank}},
    };
    return counted;
}

QString salvage_loss_line(const SalvagedTable& t, const CheckList& list)
{
    // countUnknown is tested before estimate, so a table with both flags set shows no figure.
    const QString lost = t.countUnknown ? QStringLiteral("丢失的行数不明，")
                         : t.estimate   ? QStringLiteral("估计丢失 %1 行，").arg(t.lost)
                                        : QStringLiteral("丢失 %1 行，").arg(t.lost);
    QString line = QStringLiteral("    %1：%2保留 %3 行").arg(t.name, lost).arg(t.kept);
    // affected and contradicted are shares of lost, not additions to it: 5 lost with 2 affected
    // reads as 5 lost, 2 of them damaged. unverified counts rows read from the table, which is why
    // its text does not say “其中”.
    if (t.affected > 0) line += QStringLiteral("（其中 %1 行内容损坏，没有复制）").arg(t.affected);
    if (t.contradicted > 0) line += QStringLiteral("（其中 %1 行所在的页上是别的表的行，没有复制）").arg(t.contradicted);
    if (t.unverified > 0) line += QStringLiteral("（表里读出的 %1 行与它的索引都不合，分不出哪边对，都没有复制）").arg(t.unverified);
    if (!t.lostNumbers.isEmpty())
        line += QStringLiteral("；丢失的 %1：%2%3")
                    .arg(t.numberColumn, t.lostNumbers.mid(0, shownOf(list)).join(QStringLiteral("、")),
                         cutNote(t.lostNumbers.size(), list));
    return line;
}

QString salvage_check_line(const SalvagedTable& t, const CheckList& list)
{
    QStringList parts;
    // A table that lost rows already has its kept count on its loss line.
    if (!t.lostRows()) parts << QStringLiteral("保留 %1 行").arg(t.kept);
    if (t.disagreed > 0) parts << disagreedText(t, list);
    if (t.doubtful > 0)
        parts << QStringLiteral("%1 行内容可能有误，按读出的内容保留，请核对：%2")
                     .arg(t.doubtful)
                     .arg(namedRows(t.doubtfulColumn, t.doubtfulNumbers, list));
    if (t.foreignIndex) parts << QStringLiteral("它的索引与表里的行都不合，是别的表的索引的内容，已照表里的行重建");
    return QStringLiteral("    %1：%2").arg(t.name, parts.join(QStringLiteral("；")));
}

QStringList salvage_table_lines(const SalvageReport& report, const QString& lead, const CheckList& list)
{
    QStringList lines;
    // lead is joined to the first heading only; once lines has content, a heading stands alone.
    // The flag puts “但” between them where the heading contrasts with the lead, and does nothing
    // without a lead.
    const auto head = [&](const QString& text, bool but) {
        lines << (lines.isEmpty() && !lead.isEmpty() ? lead + (but ? QStringLiteral("但") : QString()) + text : text);
    };
    if (report.lostRows()) {
        head(QStringLiteral("下列表里读不出的行已经丢失："), true);
        for (const SalvagedTable& t : report.tables)
            if (t.lostRows()) lines << salvage_loss_line(t, list);
    }
    QStringList checked;
    // This test does not depend on lostRows, so one table can appear both under the losses and
    // under the rows to check.
    for (const SalvagedTable& t : report.tables)
        if (t.toCheck()) checked << salvage_check_line(t, list);
    if (checked.isEmpty()) return withUnwritten(lines, list);
    // The order matters: each heading is used only if the ones before it do not apply. The last is
    // left for a foreign index rebuilt from the rows, where no content is in doubt.
    if (report.lostRows()) head(QStringLiteral("下列表里保留的行要核对："), false);
    else if (report.changesLost()) head(QStringLiteral("有的改动可能已经丢失，下列表里保留的行要核对："), true);
    else if (report.contentInDoubt()) head(QStringLiteral("有的行内容可能有误，下列表里保留的行要核对："), true);
    else head(QStringLiteral("没有丢失行，但下列表里有要核对的："), false);
    return withUnwritten(lines << checked, list);
}

QString salvage_loss_message(const SalvageReport& report, const QString& keptAs, const QString& backupFolder, const CheckList& list)
{
    // The lead ends in a comma because the first heading completes its sentence.
    QStringList lines = salvage_table_lines(report, QStringLiteral("数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，"), list);
    if (const QString counted = countedLines(report); !counted.isEmpty()) lines << counted;
    lines << QStringLiteral("损坏的数据库文件保留为 %1。").arg(QDir::toNativeSeparators(keptAs));
    // 丢了行或保留的行内容可能不对时说备份
    if (!report.lostRows() && !report.contentInDoubt()) return lines.join('\r');
    // The time of the backup is shown because restoring it gives up the business entered since
    // then.
    if (const std::optional<FoundBackup> backup = latest_backup(backupFolder)) {
        // 备份里没有丢了的行（例如建店时的空数据库）时换上它只丢东西，不劝
        const QString which = QStringLiteral("%1（%2 备份）").arg(QDir::toNativeSeparators(backup->path),
                                                                 backup->written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QString unread;
        const BackupGain gain = backup_brings_back(report, backup->path, &unread);
        const bool bringsBack = gain == BackupGain::BringsBack;
        // Tested first: if the backup cannot be read, it is neither recommended nor ruled out, and
        // the reason is given instead.
        if (gain == BackupGain::Unread)
            lines << QStringLiteral("读不出备份 %1，看不出里面有没有丢失的行：%2").arg(which, unread);
        else if (bringsBack && report.lostRows())
            lines << QStringLiteral("要找回丢失的数据，可以在 系统设置 → “恢复” 中换上备份 %1；备份之后的业务要重新录入。").arg(which);
        else if (bringsBack)     // 只有要核对的行：先核对（不丢别的业务），换上备份在后，说出它的代价
            lines << QStringLiteral("请先对照纸面单据核对这些行；要取回备份时的内容，可以在 系统设置 → “恢复” 中换上备份 %1，"
                                    "但备份之后的业务要重新录入。").arg(which);
        else
            lines << QStringLiteral("备份 %1 里没有丢失的行，用“恢复”换上它也找不回。").arg(which);
    } else if (backupFolder.trimmed().isEmpty())
        lines << QStringLiteral("系统设置里没有备份路径，没有备份可以用“恢复”换上。");
    else
        lines << QStringLiteral("备份路径 %1 里没有找到备份，不能用“恢复”找回。").arg(QDir::toNativeSeparators(backupFolder));
    return lines.join('\r');
}
