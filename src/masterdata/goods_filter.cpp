/*
 * Turns the filter boxes' values into an SQL condition and the parameters that go with it. Empty
 * boxes add nothing, except the name, which is always tested.
 */
#include "masterdata/goods_filter.h"
#include "common/subtree.h"
#include "data/lookups.h"

namespace masterdata {

std::optional<dialogs::PickQuery> goods_where(const GoodsFilter& f, const QString& prefix)
{
    dao::Params params;
    const auto like = [&](const char* field, const QString& text) {
        // Adds the parameter while building the text, so calls must follow the order of the ?
        // marks.
        params.push_back(dialogs::like_pattern(text));
        return ' ' + prefix + '[' + QString::fromUtf8(field) + QStringLiteral("] like ? escape '\\' ");
    };
    QString where = like("商品名称", f.spmc);
    if (!f.txm.isEmpty()) where += QStringLiteral("and") + like("条形码", f.txm);
    if (!f.spbh.isEmpty()) where += QStringLiteral("and") + like("商品编号", f.spbh);
    if (!f.lb.isEmpty()) {
        const QString lbbh = get_splbbh(f.lb);
        QStringList son;
        // Failure yields no query, and callers then skip the read.
        if (!get_lbbh_son(lbbh, son, QStringLiteral("商品"))) return std::nullopt;
        where += QStringLiteral("and") + lbbh_filter(lbbh, son, params, prefix + QStringLiteral("[类别]"));
    }
    return dialogs::PickQuery{where, params};
}

} // namespace masterdata
