/*
 * Parent and child halves of a line-based conversation over a QProcess. The child writes whole
 * lines, and the parent polls until one is accepted or falls back to the child's stderr, so a
 * failed comparison shows why.
 */
#include "support/childreply.h"
#include <QDeadlineTimer>
#include <algorithm>
#include <cstdio>

namespace testsupport {

QString nextReply(QProcess& p, const std::function<bool(const QString&)>& accept)
{
    QDeadlineTimer deadline(kReplyWaitMs);
    // The floor of 1 ms keeps the argument from going negative, which Qt takes as waiting forever.
    while (p.canReadLine() || p.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).trimmed();
            if (accept(line)) return line;
        }
        if (deadline.hasExpired()) break;
    }
    return QString::fromUtf8(p.readAllStandardError());
}

void reply(const QString& line)
{
    std::puts(line.toUtf8().constData());
    // Stdout to a pipe is block-buffered, so without the flush the parent would keep waiting for
    // this line.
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
