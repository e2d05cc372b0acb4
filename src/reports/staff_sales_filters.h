#pragma once
// 商品销售汇总表与明细表共用的筛选：期间、客户编号、客户类别（连同各层子类别）、商品类别、
// 商品编号与名称的一部分、仓库、机器编号，或只看别的窗口交来的一串商品。
// 各条件写成 SQL 片段，值都是绑定参数，按片段在 SQL 里出现的次序加到 params 后面。
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace staff {

struct SalesFilters {
    QDate from, to;
    QString khbh;            // 客户编号，空：全部客户，并且加上零售
    QString khlb;            // 客户类别名称，空：不限
    QString splb;            // 商品类别名称，空：不限
    QString spbh, spmc;      // 商品编号、商品名称里的一段
    QString ck, jqbh;        // 仓库、机器编号，整个相等
    std::optional<QStringList> goods;   // 只看这些商品（别的窗口交来的），不看商品编号、名称与类别
    bool retail = true;      // 加上零售（没有选客户时）
};

// [商品信息] i 的条件
QString goods_cond(const SalesFilters& f, dao::Params& p);
// [批发总表] h 的条件：期间、不是作废、客户、机器；withCategory 时再加客户类别
QString docs_cond(const SalesFilters& f, bool withCategory, dao::Params& p);
// 客户类别的条件（h.[客户编号] 属于这个类别与各层子类别的客户）；没有类别时 "1"
QString category_cond(const SalesFilters& f, dao::Params& p);
// [零售记录] 的条件：期间、仓库、机器
QString retail_cond(const SalesFilters& f, dao::Params& p);
// 通过商品条件的商品，按 order 排；列出的是其中期间里有批发明细（单据按 docs_cond，仓库）或零售记录的
QString goods_sql(const SalesFilters& f, const QString& order, dao::Params& p);

} // namespace staff
