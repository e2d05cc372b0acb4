/*
 * Handles staff logins in two ways: through the cached list g_ygxx for maintenance, and through
 * direct queries that show the table as it is now. Loading and saving pass each entry through a
 * callback that upper-cases the number and checks or hashes the password. The direct readers share
 * staffRow, so their rows get the same upper-cased number. Rights are one colon-delimited text,
 * which holds_right tests and staff_rights names.
 */
#include "data/lists_yg.h"
#include "data/lists_table.h"
#include "data/staffpassword.h"
#include "platform/ui/prompt.h"

static const lists::TableSpec<Yg>& yg_spec()
{
    static const lists::TableSpec<Yg> s = [] {
        lists::TableSpec<Yg> s;
        s.table = QStringLiteral("员工信息");
        s.fields = {{QStringLiteral("工号"), &Yg::gh},
                    {QStringLiteral("姓名"), &Yg::xm},
                    {QStringLiteral("密码"), &Yg::mm},
                    {QStringLiteral("权限"), &Yg::qx}};
        s.orderBy = QStringLiteral("[姓名]");
        s.key = &Yg::gh;
        s.keep = [](const Yg& e) { return !e.gh.isEmpty() && !e.xm.isEmpty(); };
        s.uniqueKey = true;
        s.asLoaded = true;          // 别的电脑同时改了这个员工的同一项：不悄悄盖掉
        return s;
    }();
    return s;
}

lists::CachedList<Yg> g_ygxx(QStringLiteral("员工信息"), 1000, &load_ygxx, &yg_spec);

bool load_ygxx()
{
    // Runs for each loaded row: a non-empty password lets the row through, an empty one leads to
    // the warning and the end of the program.
    return lists::loadTable<Yg>(g_ygxx, [](Yg& e) {
        e.gh = e.gh.toUpper();
        if (!e.mm.isEmpty()) return true;
        ui::msgbox(QStringLiteral("严重警告：\r\r   系统安全受到侵害，系统将终止运行；\r\r   请与供应商联系；"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("警告"));
        ui::endProgram(1);
        return false;
    });
}

bool save_ygxx()
{
    return lists::saveTable<Yg>(g_ygxx, [](Yg& e) {
        e.gh = e.gh.toUpper();
        // A stored hash passes unchanged; hashing it a second time would make the real password
        // fail at login.
        if (is_staff_password_hash(e.mm)) return;
        const QString hashed = hash_staff_password(e.mm);
        // An empty result means hashing failed. Throwing here keeps the plain password from being
        // written.
        if (hashed.isEmpty())
            throw dao::DaoError(dao::err::NullNotAllowed, QStringLiteral("员工密码无法散列，没有保存。"));
        e.mm = hashed;
    });
}

namespace {

// 读 [工号],[姓名],[密码],[权限] 的记录集的当前行
Yg staffRow(dao::Recordset& rs)
{
    // The order follows both the SELECT list and the member order of Yg; changing one of them
    // means changing the other two.
    return Yg{rs.field(0).toString().toUpper(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString()};
}

// 工号 gh 的第一行；named 时只要姓名不空的
std::optional<Yg> staffRowOf(dao::Database& db, const QString& gh, bool named)
{
    // Ordering by rowid with LIMIT 1 makes the choice repeatable when several rows match the
    // number.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [工号],[姓名],[密码],[权限] FROM [员工信息] WHERE [工号]=?")
                                             + (named ? QStringLiteral(" AND [姓名]<>''") : QString())
                                             + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                         dao::dbOpenSnapshot, {gh});
    if (rs.eof()) return std::nullopt;
    return staffRow(rs);
}

} // namespace

std::optional<Yg> staff_in(dao::Database& db, const QString& gh) { return staffRowOf(db, gh, true); }

std::optional<Yg> staff_row_in(dao::Database& db, const QString& gh) { return staffRowOf(db, gh, false); }

bool same_staff_name(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QList<Yg> staff_holding(dao::Database& db, const QString& right)
{
    QList<Yg> found;
    // The rights column is filtered in code with holds_right, so the query fetches the rows with a
    // number, and matching follows the same rule as elsewhere.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [工号],[姓名],[密码],[权限] FROM [员工信息] "
                                                        "WHERE [工号]<>'' ORDER BY [工号]"),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext())
        if (holds_right(rs.field(3).toString(), right))
            found << staffRow(rs);
    return found;
}

std::optional<Yg> read_staff(const QString& gh, bool* failed)
{
    std::optional<Yg> found;
    // If the read throws, found stays without a value just as for an unknown number; the failed
    // flag is what tells the two apart.
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        found = staff_in(db, gh);
    });
    if (failed) *failed = !ok;
    return found;
}

bool holds_right(const QString& rights, const QString& right)
{
    // The colons on both sides demand a whole name: in ":进入系统:系统设置:" the right "系统设置" is found,
    // but "系统" is not. The text must therefore begin and end with a colon.
    return rights.contains(':' + right + ':');
}

const QStringList& staff_rights()
{
    static const QStringList names{QStringLiteral("进入系统"), QStringLiteral("销售收款"), QStringLiteral("采购付款"),
                                   QStringLiteral("系统设置"), QStringLiteral("清除使用标记"), QStringLiteral("删除后台单据"),
                                   QStringLiteral("超级用户"), kHideProfitRight};
    return names;
}
