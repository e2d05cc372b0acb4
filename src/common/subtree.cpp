#include "common/subtree.h"
#include "data/db.h"

bool get_lbbh_son(const QString& lbbh, QStringList& son, const QString& xm)
{
    son.clear();
    return dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [类别编号],[类别层次] FROM [类别] WHERE [项目]=? ORDER BY [id]"), dao::dbOpenSnapshot,
            {xm});
        const QString code = lbbh.toUpper();
        bool inside = false;
        int depth = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString bh = rs.field(0).toString();
            const int d = rs.field(1).toInt();
            if (inside && d > depth) son << bh;
            else inside = false;
            if (bh.toUpper() == code) {
                inside = true;
                depth = d;
            }
        }
    });
}

QString lbbh_filter(const QString& lbbh, const QStringList& son, dao::Params& params, const QString& field)
{
    QString sql = QStringLiteral(" (") + field + QStringLiteral("=?");
    params.push_back(lbbh);
    for (const QString& s : son) {
        sql += QStringLiteral(" or ") + field + QStringLiteral("=?");
        params.push_back(s);
    }
    return sql + QStringLiteral(") ");
}
