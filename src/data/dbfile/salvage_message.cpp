#include "data/dbfile/salvage_message.h"
#include "data/dbfile/backup_gain.h"
#include "data/dbfile/dbbackup.h"
#include <QDir>

namespace {

// 单据表丢了行时，哪些存着的合计、余额仍算着丢了的单据（修复不改它们：它们记的是真的收付、进出）
struct CountedIn {
    const char* table;
    const char* totals;
};
constexpr CountedIn kCountedIn[] = {
    {"收款单", "银行帐户 的 金额（现金、银行余额），客户信息、供应商信息、往来单位信息 的 总收款、总付款、未分配款"},
    {"付款单", "银行帐户 的 金额（现金、银行余额），客户信息、供应商信息、往来单位信息 的 总收款、总付款、未分配款"},
    {"费用支出", "银行帐户 的 金额（现金、银行余额）"},
    {"其它收入", "银行帐户 的 金额（现金、银行余额）"},
    {"批发总表", "客户信息 的 总金额"},
};

// 丢了单据的表里仍算着它们的合计，与不要重新录入的劝告；没有这样的表时空
QString countedLines(const SalvageReport& report)
{
    QStringList counted;
    for (const SalvagedTable& t : report.tables)
        for (const CountedIn& c : kCountedIn)
            if (t.lostRows() && t.name == QString::fromUtf8(c.table))
                counted << QStringLiteral("    %1：%2").arg(t.name, QString::fromUtf8(c.totals));
    if (counted.isEmpty()) return {};
    return QStringLiteral("存着的合计与余额没有改动，仍算着丢失的单据：\r") + counted.join('\r')
           + QStringLiteral("\r不要把丢失的单据当作新单据重新录入：那样这些合计与余额会把它们再算一次。请对照纸面单据核对；"
                            "要让单据列表里重新有它们，只能用备份“恢复”。");
}

} // namespace

QString salvage_loss_line(const SalvagedTable& t)
{
    QString lost;
    if (t.countUnknown) lost = QStringLiteral("丢失的行数不明");
    else if (t.estimate) lost = QStringLiteral("估计丢失 %1 行").arg(t.lost);
    else lost = QStringLiteral("丢失 %1 行").arg(t.lost);
    QString line = QStringLiteral("    %1：%2，保留 %3 行").arg(t.name, lost).arg(t.kept);
    if (t.affected > 0) line += QStringLiteral("（其中 %1 行内容损坏，没有复制）").arg(t.affected);
    if (!t.lostNumbers.isEmpty())
        line += QStringLiteral("；丢失的 %1：%2%3")
                    .arg(t.numberColumn, t.lostNumbers.join(QStringLiteral("、")),
                         t.lostNumbered > t.lostNumbers.size() ? QStringLiteral(" 等 %1 个").arg(t.lostNumbered) : QString());
    return line;
}

QString salvage_loss_message(const SalvageReport& report, const QString& keptAs, const QString& backupFolder)
{
    QStringList lines{QStringLiteral("数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但下列表里读不出的行已经丢失：")};
    for (const SalvagedTable& t : report.tables)
        if (t.lostRows()) lines << salvage_loss_line(t);
    if (const QString counted = countedLines(report); !counted.isEmpty()) lines << counted;
    lines << QStringLiteral("损坏的数据库文件保留为 %1。").arg(QDir::toNativeSeparators(keptAs));
    if (const std::optional<FoundBackup> backup = latest_backup(backupFolder)) {
        // 备份里没有丢了的行（例如建店时的空数据库）时换上它只丢东西，不劝
        const QString which = QStringLiteral("%1（%2 备份）").arg(QDir::toNativeSeparators(backup->path),
                                                                 backup->written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (backup_brings_back(report, backup->path))
            lines << QStringLiteral("要找回丢失的数据，可以在 系统设置 → “恢复” 中换上备份 %1；备份之后的业务要重新录入。").arg(which);
        else
            lines << QStringLiteral("备份 %1 里没有丢失的行，用“恢复”换上它也找不回。").arg(which);
    } else if (backupFolder.trimmed().isEmpty())
        lines << QStringLiteral("系统设置里没有备份路径，没有备份可以用“恢复”换上。");
    else
        lines << QStringLiteral("备份路径 %1 里没有找到备份，不能用“恢复”找回。").arg(QDir::toNativeSeparators(backupFolder));
    return lines.join('\r');
}
