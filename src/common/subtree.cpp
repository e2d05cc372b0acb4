/*
 * Finds the categories below a given one from their stored order and depth alone, and builds the
 * SQL condition that matches the whole set.
 */
#include "common/subtree.h"
#include "common/json_list.h"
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
        // With depths A1, B2, C3, D2 and a search for B, depth becomes 2, C is collected, and D
        // ends the run because 2 is not deeper.
        for (; !rs.eof(); rs.moveNext()) {
            const QString bh = rs.field(0).toString();
            const int d = rs.field(1).toInt();
            if (inside && d > depth) son << bh;
            else inside = false;
            // Tested after collecting, so the category does not list itself.
            if (bh.toUpper() == code) {
                inside = true;
                depth = d;
            }
        }
    });
}

QString lbbh_filter(const QString& lbbh, const QStringList& son, dao::Params& params, const QString& field)
{
    // 一个参数带全部代码（JSON 数组），子类别再多也不超出 SQL 的表达式深度与参数个数；
    // 比较用字段自己的排序规则（不分大小写）
    params.push_back(json_list(QStringList{lbbh} + son));
    return QStringLiteral(" (") + field + QStringLiteral(" in (select value from json_each(?))) ");
}
