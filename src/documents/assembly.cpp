/*
 * Breaks a goods list down into a tree of component demands and shares out one stock among them.
 * preview makes one Explosion per call, whose scratch table holds the running reservations. Adding
 * a node records its demand there, so the order of nodes decides who gets stock first. The result
 * rows are read from the same table once the whole tree is built.
 */
#include "documents/assembly.h"
#include "data/units.h"
#include "documents/stockdocs_scratch.h"
#include <algorithm>

namespace assembly {

namespace {

// Listed goods are level 1, so the loop in run expands at most four times. This also ends the run
// when component lists refer back to each other.
constexpr int kDeepest = 5;

Money positivePart(Money v) { return v > Money() ? v : Money(); }

class Explosion {
public:
    Explosion(const QString& warehouse, bool hide) : warehouse_(warehouse), hide_(hide) {}

    Preview run(const std::vector<Line>& lines)
    {
        Preview p;
        // All listed goods reserve stock before any component does. A root uses a rate of 1, so
        // its demand is simply the listed quantity.
        for (const Line& l : lines) add(p.nodes, -1, 1, l.code, Money::fromInt(1), l.qty);
        // 逐层展开：上一层的结点按加入次序，各自的组件按表的次序
        size_t begin = 0;
        for (int level = 2; level <= kDeepest; ++level) {
            // Fixed before the inner loop, because p.nodes grows while it runs and new nodes
            // belong to the next level.
            const size_t end = p.nodes.size();
            for (size_t i = begin; i < end; ++i) {
                // Must be a copy: add pushes into the same vector, which may reallocate and leave
                // a reference dangling.
                const Node parent = p.nodes[i];
                for (const auto& [code, perUnit] : get_zzsp_son(db(), parent.code)) {
                    // 父结点没有库存时传下它的需求，否则传下它的欠缺
                    Money base = parent.available > Money() ? parent.shortage : parent.demand;
                    Money demand = base * perUnit;
                    Money available = get_kysl(code);
                    // A hidden component reserves nothing and gets no node, so its own components
                    // are not expanded either. Listed goods do not go through this test.
                    if (hide_ && positivePart(demand - available).isZero()) continue;
                    add(p.nodes, int(i), level, code, perUnit, demand, available);
                }
            }
            begin = end;
        }
        p.rows = disp_zzxq();
        return p;
    }

private:
    dao::Database& db() { return scratch_.db(); }

    void add(std::vector<Node>& nodes, int parent, int level, const QString& code, Money perUnit, Money demand)
    {
        add(nodes, parent, level, code, perUnit, demand, get_kysl(code));
    }

    void add(std::vector<Node>& nodes, int parent, int level, const QString& code, Money perUnit, Money demand,
             Money available)
    {
        Node n{parent, level, code, get_zzspmc(code), perUnit, available, demand, positivePart(demand - available)};
        nodes.push_back(n);
        // Reserve only after the node's figures are fixed, so that it does not count its own
        // demand as already taken.
        add_yzzs(n);
    }

    QString get_zzspmc(const QString& code)
    {
        return db().scalar(QStringLiteral("SELECT [商品名称] FROM [商品信息] WHERE [商品编号]=?"), {code}).toString();
    }

    // 可用数：仓库的库存减去本次预览已预留的
    Money get_kysl(const QString& code)
    {
        Money stock = Money::fromString(get_spsl(code, 3, warehouse_));
        Money reserved = db().scalar(QStringLiteral("SELECT [已预组装数] FROM %1 WHERE [商品编号]=?").arg(scratch_.name()),
                                     {code}).toMoney();
        // May go below zero, since full demand is reserved even beyond the stock: 10 in stock and
        // a first demand of 12 leave -2 for the next.
        return stock - reserved;
    }

    void add_yzzs(const Node& n)
    {
        Money zz = db().scalar(QStringLiteral("SELECT [组装] FROM [商品信息] WHERE [商品编号]=?"), {n.code}).toMoney();
        // Only the part that stock can meet counts as covered. For 10 in stock and demands of 12
        // and then 5, this gives 10 and then 0.
        Money covered = n.available > Money() ? std::min(n.available, n.demand) : Money();
        // Demand and covered quantity add up, but the shortage is overwritten because it is
        // already cumulative: in that example it is 2, then 7, which equals 17 minus 10.
        int changed = db().execute(QStringLiteral("UPDATE %1 SET [已预组装数]=[已预组装数]+?, [合计组装数]=[合计组装数]+?, "
                                                  "[欠缺数]=?, [组装]=? WHERE [商品编号]=?").arg(scratch_.name()),
                                   {n.demand, covered, n.shortage, zz, n.code});
        // No row changed means the first use of this code, so there is one row per code however
        // often it occurs in the tree.
        if (changed == 0)
            db().execute(QStringLiteral("INSERT INTO %1 ([商品编号],[已预组装数],[合计组装数],[欠缺数],[组装]) "
                                        "VALUES (?,?,?,?,?)").arg(scratch_.name()),
                         {n.code, n.demand, covered, n.shortage, zz});
    }

    QList<QStringList> disp_zzxq()
    {
        QList<QStringList> rows;
        dao::Recordset rs = db().openRecordset(
            QStringLiteral("SELECT s.*, g.[商品名称], g.[规格型号], g.[产品状态] FROM %1 s "
                           "LEFT JOIN [商品信息] g ON g.[商品编号]=s.[商品编号] "
                           "ORDER BY s.[组装] DESC, s.[商品编号]").arg(scratch_.name()),
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.field(QStringLiteral("商品编号")).toString();
            Money hj = rs.field(QStringLiteral("合计组装数")).toMoney();
            Money qq = rs.field(QStringLiteral("欠缺数")).toMoney();
            bool assembled = !rs.field(QStringLiteral("组装")).toMoney().isZero();
            if (hj.isZero() && qq.isZero()) continue;
            // Assembled goods are listed only if some stock covers them; the others are listed for
            // their shortage too.
            if (assembled ? hj <= Money() : qq < Money()) continue;
            rows << QStringList{code, rs.field(QStringLiteral("商品名称")).toString(),
                                rs.field(QStringLiteral("规格型号")).toString(), get_spsl(code, 2, warehouse_),
                                dwsl_text(hj), assembled ? QString() : dwsl_text(qq),
                                rs.field(QStringLiteral("产品状态")).toString()};
        }
        // Column 6 is the product state. The stable sort keeps the query's order, assembled first
        // and then by code, among equal states.
        std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
            return a[6].compare(b[6], Qt::CaseInsensitive) < 0;
        });
        return rows;
    }

    QString warehouse_;
    bool hide_;
    ScratchTable scratch_;
};

} // namespace

QString node_text(const Node& n)
{
    const QString sep = QStringLiteral("：");
    return QStringLiteral("商品编号=") + n.code + sep + QStringLiteral("商品名称=") + n.name + sep +
           QStringLiteral("组装率=") + dwsl_text(n.perUnit) + sep + QStringLiteral("库存=") + dwsl_text(n.available) +
           sep + QStringLiteral("需求=") + dwsl_text(n.demand) + sep + QStringLiteral("欠缺=") + dwsl_text(n.shortage);
}

std::vector<std::pair<QString, Money>> get_zzsp_son(dao::Database& db, const QString& spbh)
{
    std::vector<std::pair<QString, Money>> sons;
    if (db.scalar(QStringLiteral("SELECT [组装] FROM [商品信息] WHERE [商品编号]=?"), {spbh}).toMoney().isZero())
        return sons;
    // Row order matters beyond display: components listed earlier reserve stock earlier.
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [组装商品编号],[组装数量] FROM [组装信息表] WHERE [商品编号]=? ORDER BY rowid"),
        dao::dbOpenSnapshot, {spbh});
    for (; !rs.eof(); rs.moveNext())
        sons.emplace_back(rs.field(0).toString(), rs.field(1).toMoney());
    return sons;
}

Preview preview(const std::vector<Line>& lines, const QString& warehouse, bool hideSatisfied)
{
    // Returns before an Explosion, and with it a scratch table, is created.
    if (lines.empty()) return {};
    return Explosion(warehouse, hideSatisfied).run(lines);
}

} // namespace assembly
