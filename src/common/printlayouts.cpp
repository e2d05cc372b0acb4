/*
 * Loads the print layouts of three documents and the footer lines from the system database into
 * global variables. loadLayout reads a table twice through readPass, with the 行打 and then the 页打
 * field prefix, so each list comes out in its own order. Too many rows raise an error that the
 * guarded call around each load turns into a false result.
 */
#include "common/printlayouts.h"
#include "data/db.h"
#include <cmath>
#include <functional>

Dysz g_jhd_dysz;
Dysz g_pfd_dysz;
Dysz g_zcd_dysz;
QStringList g_yj_dysz;

namespace {

constexpr int kMaxItems = 1000;
constexpr int kMaxFooterLines = 10;

// 数字列按文字读：Null、空或不是数的都为 0；代码与顺序取最近的整数（半数取偶）
int whole(const dao::Value& v) { return int(std::nearbyint(v.toDouble())); }

void tooMany(const QString& table, int bound)
{
    throw dao::DaoError(9, QStringLiteral("下标越界：%1最多 %2 行。").arg(table).arg(bound));
}

// prefix 为 "行打" 或 "页打"：按 prefix顺序 读一遍，每行交给 onRow
void readPass(dao::Database& db, const QString& table, const QString& prefix, std::vector<DyszItem>& items,
              const std::function<void(const dao::Recordset&)>& onRow)
{
    items.clear();
    // The prefix selects both the sort column and the fields read below: 行打 gives 行打顺序, 行打宽度 and
    // so on, while 项目 is shared by both passes.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY [%2顺序]").arg(table, prefix),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        // Tested before the row is added: 1000 rows fit, and the 1001st raises the error with the
        // first 1000 still in items.
        if (int(items.size()) >= kMaxItems) tooMany(table, kMaxItems);
        DyszItem it;
        it.xm = rs.field(QStringLiteral("项目")).toString();
        it.dymc = rs.field(prefix + QStringLiteral("打印名称")).toString();
        it.kd = rs.field(prefix + QStringLiteral("宽度")).toMoney();
        it.dq = whole(rs.field(prefix + QStringLiteral("对齐")));
        it.dy = whole(rs.field(prefix + QStringLiteral("打印")));
        it.sx = whole(rs.field(prefix + QStringLiteral("顺序")));
        items.push_back(it);
        if (onRow) onRow(rs);
    }
}

bool loadLayout(const QString& table, Dysz& layout)
{
    return dao::guarded(dao::Reads, [&] {
        dao::Database db = openSys();
        bool first = true;
        readPass(db, table, QStringLiteral("行打"), layout.hd, [&](const dao::Recordset& rs) {
            if (first) {
                layout.dyfs = rs.field(QStringLiteral("打印方式")).toString();
                layout.djmc = rs.field(QStringLiteral("单据名称")).toString();
                first = false;
            }
            layout.hdfgx = whole(rs.field(QStringLiteral("行打分隔线")));
        });
        // The empty callback is skipped by readPass; the fields that belong to the whole document
        // were already taken in the first pass.
        readPass(db, table, QStringLiteral("页打"), layout.yd, {});
    });
}

} // namespace

bool load_jhd_dysz() { return loadLayout(QStringLiteral("进货单打印设置"), g_jhd_dysz); }
bool load_pfd_dysz() { return loadLayout(QStringLiteral("批发单打印设置"), g_pfd_dysz); }
bool load_zcd_dysz() { return loadLayout(QStringLiteral("转仓单打印设置"), g_zcd_dysz); }

bool load_yj_dysz()
{
    // Each entry is both a column name and the placeholder text, and this order, not the table's,
    // decides how placeholders follow one another within a line.
    static const char* const items[] = {"地址", "电话", "手机", "传真", "联系人", "开户行", "帐号", "税号", "http", "e_mail"};
    return dao::guarded(dao::Reads, [&] {
        // Cleared before the database is opened, so a failed open leaves an empty list and not the
        // previous one.
        g_yj_dysz.clear();
        dao::Database db = openSys();
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [页脚打印设置] ORDER BY [行]"),
                                             dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            if (g_yj_dysz.size() >= kMaxFooterLines) tooMany(QStringLiteral("页脚打印设置"), kMaxFooterLines);
            QString line;
            for (const char* item : items) {
                const QString name = QString::fromUtf8(item);
                if (rs.field(name).toString() == QStringLiteral("√")) line += '[' + name + ']';
            }
            // Added even when nothing is ticked, which keeps list positions in step with the
            // table's rows.
            g_yj_dysz << line;
        }
    });
}
