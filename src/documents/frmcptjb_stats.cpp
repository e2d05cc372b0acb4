/*
 * Adds up quantities and amounts per product over a given set of documents. The variant picks the
 * table, and keywords in the title pick the document kinds to sum. cptj_rows puts the document
 * numbers into a scratch table, lists the products found, runs one grouped query per sum and then
 * builds the text rows with a total at the end. Its cells must stay in step with the headers from
 * cptj_columns, which tests the same keywords.
 */
#include "documents/frmcptjb_stats.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "documents/stockdocs_scratch.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"

using dao::Money;

namespace {

// One grouped query, giving one quantity and amount pair. An empty list of kinds sums all lines of
// the chosen documents.
struct Sum {
    QStringList kinds;        // 单据类型的条件（标题含关键字时各加一条）
};

// Table and amount column go into the SQL as names, which cannot be bound as parameters; here they
// come only from the literals in spec.
struct VariantSpec {
    QString table, amount;
    QList<Sum> sums;
};

VariantSpec spec(CptjVariant v, const QString& title)
{
    // Each keyword found adds its own kind, and the kinds are later joined with AND, so a title
    // should contain just one of the two keywords.
    auto kinds = [&](const char* key1, const char* kind1, const char* key2, const char* kind2) {
        QStringList k;
        if (title.contains(QString::fromUtf8(key1))) k << QString::fromUtf8(kind1);
        if (title.contains(QString::fromUtf8(key2))) k << QString::fromUtf8(kind2);
        return Sum{k};
    };
    switch (v) {
    case CptjVariant::Jjcd:
        // Two sums: the first for the loans, the second for their returns. The title 借进单商品统计
        // selects 借进单 and then 借进还出单.
        return {"借进出单", "金额", {kinds("借进", "借进单", "借出", "借出单"), kinds("借进", "借进还出单", "借出", "借出还回单")}};
    case CptjVariant::Chtjd:
        return {"存货调价单", "调价金额", {Sum{}}};
    case CptjVariant::Hzzs:
        break;
    }
    return {"获赠赠送单", "金额", {kinds("获赠", "商品获赠单", "赠送", "商品赠送单")}};
}

struct Figures {
    Money qty, amount;
};

} // namespace

QList<CptjColumn> cptj_columns(CptjVariant v, const QString& title)
{
    using namespace platform;
    QList<CptjColumn> cols{{"序号", 550, flexAlignLeftTop},
                           {"商品编号", 1000, flexAlignLeftTop},
                           {"商品名称", 1800, flexAlignLeftTop},
                           {"规格型号", 1000, flexAlignLeftTop},
                           {"单位", 800, flexAlignCenterTop}};
    auto add = [&](const QString& t, int w) { cols << CptjColumn{t, w, flexAlignRightTop}; };
    if (v == CptjVariant::Jjcd) {
        // A title without 借进 gets the lending headers.
        const bool in = title.contains(QStringLiteral("借进"));
        add(in ? "借进数量" : "借出数量", 1000);
        add(in ? "借进金额" : "借出金额", 1000);
        add(in ? "借进还出数量" : "借出还回数量", 1200);
        add(in ? "借进还出金额" : "借出还回金额", 1200);
        add("数量", 1000);
        add("金额", 1000);
    } else if (v == CptjVariant::Chtjd) {
        add("调价数量", 1000);
        add("调价金额", 1000);
    } else {
        const bool in = title.contains(QStringLiteral("获赠"));
        add(in ? "获赠数量" : "赠送数量", 1000);
        add(in ? "获赠金额" : "赠送金额", 1000);
    }
    return cols;
}

QList<QStringList> cptj_rows(CptjVariant v, const QString& title, const QList<qint64>& documents)
{
    const VariantSpec s = spec(v, title);
    ScratchTable docs;
    // The queries must use the scratch table's own connection, because they join the document
    // numbers through it.
    dao::Database& db = docs.db();
    for (qint64 d : documents)
        db.execute(QStringLiteral("INSERT INTO %1 ([单据编号]) VALUES (?)").arg(docs.name()), {d});
    // Going through a table keeps the statement the same length however many documents are listed.
    const QString where = QStringLiteral(" WHERE [单据编号] IN (SELECT [单据编号] FROM %1)").arg(docs.name());

    // 各商品、各次求和的数量与金额
    QStringList codes;
    // Maps the upper-case code to its position in codes, so both queries meet on the same product
    // even if the letter case of a code differs.
    QHash<QString, int> index;
    {
        // Not limited by kind: a product that occurs only in a kind not summed still gets a row,
        // with its figures left at zero. The code order here is the row order of the result.
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT DISTINCT [商品编号] FROM [%1]").arg(s.table) + where + " ORDER BY [商品编号]",
            dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            index.insert(rs.field(0).toString().toUpper(), int(codes.size()));
            codes << rs.field(0).toString();
        }
    }
    // Returns before the total row is made, so no products means no rows at all.
    if (codes.isEmpty()) return {};
    // Indexed by product first and by sum second. Pairs that a query does not return keep their
    // initial zero.
    std::vector<std::vector<Figures>> figures(codes.size(), std::vector<Figures>(s.sums.size()));
    for (int k = 0; k < s.sums.size(); ++k) {
        QString sql = QStringLiteral("SELECT [商品编号], sum([数量]), sum([%1]) FROM [%2]").arg(s.amount, s.table) + where;
        dao::Params params;
        for (const QString& kind : s.sums[k].kinds) {
            sql += QStringLiteral(" AND [单据类型]=?");
            // The parameters must be added in the order of the question marks in the SQL.
            params.push_back(kind);
        }
        dao::Recordset rs = db.openRecordset(sql + " GROUP BY [商品编号]", dao::dbOpenSnapshot, params);
        for (; !rs.eof(); rs.moveNext()) {
            auto it = index.find(rs.field(0).toString().toUpper());
            if (it != index.end()) figures[*it][k] = {rs.field(1).toMoney(), rs.field(2).toMoney()};
        }
    }

    auto money = [](Money m) { return platform::formatNumber(m, g_dj_xsd); };
    QList<QStringList> rows;
    std::vector<Money> totals;
    for (int i = 0; i < codes.size(); ++i) {
        std::vector<Money> cells;
        for (const Figures& f : figures[i]) cells.insert(cells.end(), {f.qty, f.amount});
        // Adds what is still outstanding, loans minus returns. With 10 pieces for 100 lent and 4
        // for 40 returned, the cells are 10, 100, 4, 40, 6, 60.
        if (v == CptjVariant::Jjcd) cells.insert(cells.end(), {cells[0] - cells[2], cells[1] - cells[3]});
        // Creates the zero totals on the first product; later calls change nothing, as each row
        // has the same number of cells.
        totals.resize(cells.size());
        QStringList row{QString::number(i + 1), codes[i],
                        db.scalar(QStringLiteral("SELECT [商品名称] FROM [商品信息] WHERE [商品编号]=?"), {codes[i]}).toString(),
                        db.scalar(QStringLiteral("SELECT [规格型号] FROM [商品信息] WHERE [商品编号]=?"), {codes[i]}).toString(),
                        db.scalar(QStringLiteral("SELECT [单位1] FROM [商品数量] WHERE [商品编号]=?"), {codes[i]}).toString()};
        for (size_t c = 0; c < cells.size(); ++c) {
            totals[c] += cells[c];
            // Cells alternate between quantity and amount, so an even index takes the quantity
            // format and an odd one the amount format.
            row << (c % 2 == 0 ? dwsl_text(cells[c]) : money(cells[c]));
        }
        rows << row;
    }
    // Continues the sequence number after the last product and leaves name, specification and unit
    // blank, so the totals fall under their own columns.
    QStringList total{QString::number(codes.size() + 1), QStringLiteral("合计"), {}, {}, {}};
    for (size_t c = 0; c < totals.size(); ++c) total << (c % 2 == 0 ? dwsl_text(totals[c]) : money(totals[c]));
    rows << total;
    return rows;
}
