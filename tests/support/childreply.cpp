#include "support/childreply.h"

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

} // namespace testsupport
