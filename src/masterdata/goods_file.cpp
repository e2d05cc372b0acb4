/*
 * Gathers everything shown for one goods item into a GoodsFile, as text ready for display.
 * read_goods_file first finds the goods record and gives up if there is none; the units record
 * decides whether prices and stock are filled; supplier, customer and history rows are read either
 * way. The small helpers at the top fix how a field becomes text, and rows() turns a query bound
 * to the goods number into tab-separated lines.
 */
#include "masterdata/goods_file.h"
#include "common/dateformats.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "platform/grid/gridtable.h"
#include "platform/numformat.h"

namespace masterdata {

namespace {

using Rs = dao::Recordset;

// Takes the field as it is stored; number() and money() are the variants that format.
QString stored(const Rs& rs, const char* field) { return rs.field(QString::fromUtf8(field)).toString(); }

// 数：字段文字开头的数，最短文字（12、0.5）
QString number(const Rs& rs, const QString& field)
{
    return platform::formatNumber(platform::leadingNumber(rs.field(field).toString()), QString());
}

// 金额；Null 为空
QString money(const Rs& rs, const char* field)
{
    // Null stays blank here, so a missing price can be told from a price of zero.
    const dao::Value v = rs.field(QString::fromUtf8(field));
    return v.isNull() ? QString() : platform::formatNumber(v.toMoney(), g_dj_xsd);
}

QString date(const Rs& rs)
{
    const dao::Value v = rs.field(QStringLiteral("日期"));
    return v.isNull() ? QString() : long_date_text(v.toDate());
}

QString line(const QStringList& cells) { return cells.join('\t'); }

// 一张表按商品编号读出的行
template <class Row>
QStringList rows(dao::Database& db, const QString& sql, const QString& spbh, Row row)
{
    QStringList out;
    // The goods number is bound to the single ? of the statement, so each sql passed in must have
    // exactly one.
    for (Rs rs = db.openRecordset(sql, dao::dbOpenSnapshot, {spbh}); !rs.eof(); rs.moveNext()) out << row(rs);
    return out;
}

// Reads a price history ordered by partner and then date. table and partner become part of the
// statement, since names cannot be bound as parameters; both are literals at the two calls. name
// looks up the partner's name from its number.
QStringList history(dao::Database& db, const QString& table, const QString& partner, const QString& (*name)(const QString&),
                    const QString& spbh)
{
    return rows(db,
                QStringLiteral("select * from [") + table + QStringLiteral("] where [商品编号]=? order by [") + partner +
                    QStringLiteral("],[日期]"),
                spbh, [&](const Rs& rs) {
                    const QString bh = rs.field(partner).toString();
                    return line({date(rs), bh, name(bh), money(rs, "单价"), stored(rs, "备注")});
                });
}

} // namespace

// Text without a leading number counts as 0 and gives a formatted zero, never a blank: "12.5x" is
// taken as 12.5, "x" as 0.
QString money_from_text(const QString& text)
{
    return platform::formatNumber(dao::Money::fromDouble(platform::leadingNumber(text)), g_dj_xsd);
}

std::optional<GoodsFile> read_goods_file(const QString& spbh)
{
    dao::Database db = openMain();
    Rs sp = db.openRecordset(QStringLiteral("select * from [商品信息] where [商品编号]=?"), dao::dbOpenSnapshot, {spbh});
    if (sp.eof()) return std::nullopt;
    GoodsFile f;
    // Taken from the record, not the argument, because the match ignores case and the stored
    // spelling may differ.
    f.spbh = stored(sp, "商品编号");
    f.spmc = stored(sp, "商品名称");
    f.txm = stored(sp, "条形码");
    f.ggxh = stored(sp, "规格型号");
    f.hjh = stored(sp, "货架号");
    f.lbmc = get_splbmc(stored(sp, "类别"));
    f.jqsl = stored(sp, "加权数量");
    // Goes through text, so a Null average or last purchase price shows as zero, unlike the prices
    // read with money() below.
    f.jqpjj = money_from_text(stored(sp, "加权平均价"));
    f.zhjhj = money_from_text(stored(sp, "最后进货价"));
    // Compared as a number, so Null or empty text counts as 0 and means not in use.
    f.inUse = platform::leadingNumber(stored(sp, "使用")) == 1;

    Rs sl = db.openRecordset(QStringLiteral("select * from [商品数量] where [商品编号]=?"), dao::dbOpenSnapshot, {spbh});
    f.hasUnits = !sl.eof();
    if (f.hasUnits) {
        for (int u = 0; u < 3; ++u) {
            // Field names count from 1: u = 0 reads 单位1, 单位1换算, 进货量1 and 提货量1 into index 0.
            const QString n = QString::number(u + 1);
            f.dw[u] = sl.field(QStringLiteral("单位") + n).toString();
            f.dwhs[u] = number(sl, QStringLiteral("单位") + n + QStringLiteral("换算"));
            f.jhl[u] = number(sl, QStringLiteral("进货量") + n);
            f.thl[u] = number(sl, QStringLiteral("提货量") + n);
        }
        f.lsj = money(sl, "零售价1");
        f.jhj = money(sl, "进货价1");
        f.pfj = money(sl, "批发价1");
        f.pfj2 = money(sl, "批发价2");
        f.pfj3 = money(sl, "批发价3");
        f.zdkc = number(sl, QStringLiteral("最低库存1"));
        f.zgkc = number(sl, QStringLiteral("最高库存1"));
    }

    f.gysRows = rows(db, QStringLiteral("select * from [kv进货单价] where [商品编号]=? order by [id]"), spbh,
                     [](const Rs& rs) {
                         const QString bh = stored(rs, "供应商编号");
                         return line({bh, get_gysmc(bh), money(rs, "单价")});
                     });
    f.khRows = rows(db, QStringLiteral("select * from [kv批发单价] where [商品编号]=? order by [id]"), spbh,
                    [](const Rs& rs) {
                        const QString bh = stored(rs, "客户编号");
                        return line({bh, get_khmc(bh), money(rs, "单价"), stored(rs, "客户商品编号")});
                    });
    // The stock texts need the units record, and sl still stands on it because it is never
    // advanced.
    if (f.hasUnits) {
        // 各仓库一行（三单位的数量、单位1 的总数），最后是 [商品数量] 里全部仓库的合计（不是上面各行之和）
        f.stockRows = rows(db, QStringLiteral("select * from [kv仓库] where [商品编号]=?"), spbh, [&](const Rs& ck) {
            return line({stored(ck, "仓库"), spsl_text(sl, &ck, 1), spsl_text(sl, &ck, 2)});
        });
        // sl is passed twice: it supplies the units and also the quantities.
        f.stockRows << line({QStringLiteral("合计："), spsl_text(sl, &sl, 1), spsl_text(sl, &sl, 2)});
    }
    f.khHisRows = history(db, QStringLiteral("客户历史价格"), QStringLiteral("客户编号"), get_khmc, spbh);
    f.gysHisRows = history(db, QStringLiteral("供应商历史价格"), QStringLiteral("供应商编号"), get_gysmc, spbh);
    return f;
}

} // namespace masterdata
