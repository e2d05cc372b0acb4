#include "support/childreply.h"
#include <cstdio>

namespace testsupport {

QString nextReply(QProcess& p, const std::function<bool(const QString&)>& accept)
{
    while (p.canReadLine() || p.waitForReadyRead(15000)) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            if (accept(line)) return line;
        }
    }
    return QString::fromUtf8(p.readAllStandardError());
}

void reply(const QString& line)
{
    std::puts(line.toUtf8().constData());
    std::fflush(stdout);
}

QStringList remainingReplies(QProcess& p)
{
    QStringList out;
    for (const QString& raw : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith('[') && !line.startsWith(QLatin1String("Note: Google Test"))) out << line;
    }
    return out;
}

} // namespace testsupport
