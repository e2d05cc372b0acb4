/*
 * Turns a progress record into one line of UTF-8 text and back; both directions share the prefix
 * and the field order.
 */
#include "print/prn_progress.h"
#include <QStringList>

namespace {
const QString kPrefix = QStringLiteral("进度");
}

QByteArray prn_progress_line(const PrnProgress& p)
{
    return QStringLiteral("%1 %2 %3 %4\n").arg(kPrefix).arg(p.done).arg(p.total).arg(p.unit).toUtf8();
}

std::optional<PrnProgress> prn_progress_parse(const QByteArray& line)
{
    const QStringList f = QString::fromUtf8(line).trimmed().split(u' ', Qt::SkipEmptyParts);
    // Exactly four fields are required, so a unit containing a blank would be rejected.
    if (f.size() != 4 || f[0] != kPrefix) return std::nullopt;
    bool okDone = false, okTotal = false;
    PrnProgress p{f[1].toInt(&okDone), f[2].toInt(&okTotal), f[3]};
    if (!okDone || !okTotal || p.done < 0 || p.total < 0) return std::nullopt;
    return p;
}
