#include "data/dbfile/salvage_message.h"
#include "data/dbfile/dbbackup.h"
#include <QDir>

QString salvage_loss_line(const SalvagedTable& t)
{
    QString lost;
    if (t.countUnknown) lost = QStringLiteral("丢失的行数不明");
    else if (t.estimate) lost = QStringLiteral("估计丢失 %1 行").arg(t.lost);
    else lost = QStringLiteral("丢失 %1 行").arg(t.lost);
    QString line = QStringLiteral("    %1：%2，保留 %3 行").arg(t.name, lost).arg(t.kept);
    if (t.affected > 0) {
        QStringList ids;
        for (qint64 rowid : t.affectedRowids) ids << QString::number(rowid);
        line += QStringLiteral("（其中 %1 行内容损坏，没有复制，rowid：%2%3）")
                    .arg(t.affected)
                    .arg(ids.join(QStringLiteral("、")), t.affected > ids.size() ? QStringLiteral("…") : QString());
    }
    return line;
}

QString salvage_loss_message(const SalvageReport& report, const QString& keptAs, const QString& backupFolder)
{
    QStringList lines{QStringLiteral("数据库有损坏的页。数据整理已把读得出的数据复制到新的数据库，但下列表里读不出的行已经丢失：")};
    for (const SalvagedTable& t : report.tables)
        if (t.lostRows()) lines << salvage_loss_line(t);
    lines << QStringLiteral("损坏的数据库文件保留为 %1。").arg(QDir::toNativeSeparators(keptAs));
    if (const std::optional<FoundBackup> backup = latest_backup(backupFolder))
        lines << QStringLiteral("要找回丢失的数据，可以在 系统设置 → “恢复” 中换上备份 %1（%2 备份）；备份之后的业务要重新录入。")
                     .arg(QDir::toNativeSeparators(backup->path),
                          backup->written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    else if (backupFolder.trimmed().isEmpty())
        lines << QStringLiteral("系统设置里没有备份路径，没有备份可以用“恢复”换上。");
    else
        lines << QStringLiteral("备份路径 %1 里没有找到备份，不能用“恢复”找回。").arg(QDir::toNativeSeparators(backupFolder));
    return lines.join('\r');
}
