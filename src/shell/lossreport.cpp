#include "shell/lossreport.h"
#include "platform/folders.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString reportPath(const QString& dataFolder) { return platform::joinPath(dataFolder, QStringLiteral("korvi_back_丢失说明.json")); }

const QString kTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

bool save_loss_report(const QString& dataFolder, const LossReport& report)
{
    const QJsonObject o{{QStringLiteral("staff"), report.staff},
                        {QStringLiteral("lost"), report.lost},
                        {QStringLiteral("offerBackup"), report.offerBackup},
                        {QStringLiteral("repaired"), report.repaired.toString(kTime)}};
    QSaveFile file(reportPath(dataFolder));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(o).toJson());
    return file.commit();
}

std::optional<LossReport> pending_loss_report(const QString& dataFolder)
{
    QFile file(reportPath(dataFolder));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.read(1 << 20)).object();
    LossReport report{o.value(QStringLiteral("staff")).toString(), o.value(QStringLiteral("lost")).toString(),
                      o.value(QStringLiteral("offerBackup")).toBool(),
                      QDateTime::fromString(o.value(QStringLiteral("repaired")).toString(), kTime)};
    if (report.staff.isEmpty() && report.lost.isEmpty()) return std::nullopt;
    return report;
}

void clear_loss_report(const QString& dataFolder) { QFile::remove(reportPath(dataFolder)); }
