#pragma once
// 商品档案窗口 frmadd 显示的一个商品：记录、三种单位、价格、各供应商的进价、各客户的批发价、
// 各仓库的库存与“合计：”行、客户与供应商的历史价格。只读主库，不写。
// 显示方式：按存的样子（Null 为空）、数（开头的数，最短文字）、金额（金额格式 g_dj_xsd）。
#include <QString>
#include <QStringList>
#include <optional>

namespace masterdata {

struct GoodsFile {
    // 记录（[商品信息]）
    QString spbh, spmc, txm, ggxh, hjh, lbmc, jqsl, jqpjj, zhjhj;
    bool inUse = false;               // 使用 = 1：编号框浅红
    // 单位与价格（[商品数量]）；没有这一行时 hasUnits 为假，下面各项为空
    bool hasUnits = false;
    QString dw[3], dwhs[3], jhl[3], thl[3];
    QString lsj, jhj, pfj, pfj2, pfj3, zdkc, zgkc;
    // 表格的行（Tab 分隔）
    QStringList gysRows;              // 供应商编号、名称、单价（按 id）
    QStringList khRows;               // 客户编号、名称、单价、客户商品编号（按 id）
    QStringList stockRows;            // 仓库、三单位的数量、单位1 的总数；最后是“合计：”行（没有单位行时没有库存行）
    QStringList khHisRows;            // 日期（长日期）、客户编号、名称、单价、备注（按客户编号、日期）
    QStringList gysHisRows;
};

// 编号恰好为 spbh 的商品（不分大小写）；没有时无值。数据库错误抛 DaoError
std::optional<GoodsFile> read_goods_file(const QString& spbh);

// 价格框离开时的文字：开头的数（没有为 0）按金额格式
QString money_from_text(const QString& text);

} // namespace masterdata
