#include "exchange/indata.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "exchange/load_qtsj_nostock.h"
#include "exchange/load_qtsj_stock.h"
#include "platform/dao/error.h"
#include <QDir>
#include <algorithm>

namespace indata {

int sequenceOf(const QString& name)
{
    const QString s = name.mid(5, 3);
    int n = 0;
    for (QChar c : s) {
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

QStringList bySequence(QStringList names)
{
    if (names.size() > kListBound) throw dao::DaoError(9, QStringLiteral("下标越界。"));
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return sequenceOf(QFileInfo(a).fileName()) < sequenceOf(QFileInfo(b).fileName());
    });
    return names;
}

QStringList localFiles(const QString& folder, const QString& rjbh)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("qv") + rjbh + QStringLiteral("*.mdb")}, QDir::Files))
        paths << dir.filePath(name);
    return bySequence(paths);
}

Loader loaderFor(int qtkc) { return qtkc != 0 ? &load_qtsj_stock : &load_qtsj_nostock; }

bool importAll(const QStringList& paths, Loader load)
{
    for (const QString& p : paths)
        if (load(p) == 1) return false;
    return true;
}

void reloadLists()
{
    load_xtsz();
    load_htxtsz();
    load_splb();
    load_khlb();
    load_gyslb();
    load_khxx();
    load_ywyxx();
    load_gysxx();
    load_ckxx();
    load_hjhxx();
}

} // namespace indata
