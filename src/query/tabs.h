/*
 * Sets the contract between the query pages and their SQL. A page collects what the user typed
 * into a plain filter struct, hands it by const reference to the matching builder and gets a
 * Statement back, so the filter can be filled without a window. Sales and purchase documents share
 * one filter and one builder, and Side picks between them. The factories take the owning window
 * and hand back the page they build.
 */
#pragma once
// 查询窗口各页的语句（不含窗口，测试直接调用）与各页的建造函数（页表 find_tabs.cpp 用）。
#include "query/query_sql.h"
#include <QColor>
#include <memory>
#include <optional>

namespace query {

class frmfind;
// Only declared here, so code that destroys a unique_ptr<Tab> must see the full definition of Tab.
class Tab;

// Same RGB value as kInUseColour, so a cell's colour alone cannot tell the two meanings apart.
// Change one without the other only if that is intended.
inline const QColor kReturnColour(255, 192, 192);     // 退货行
inline const QColor kMarkColour(192, 192, 255);       // 标记的行（第 1 列起）
inline const QColor kInUseColour(255, 192, 192);      // 使用中的商品的序号格
inline const QColor kVoidColour(255, 128, 128);       // 作废单据的字

struct DaFilter {
    QString spmc{}, txm{}, spbh{}, lb{}, ggxh{}, sj1{}, sj2{}, ck{};
};
// 档案：商品信息联接商品数量（与选了仓库时的 kv仓库）
Statement da_statement(const DaFilter& f);

struct LsjrFilter {
    QString spbh{}, ywlx{}, djbh{}, sj1{}, sj2{}, spmc{};
};
Statement lsjr_statement(const LsjrFilter& f);

struct CrjjrFilter {
    QString lx, djbh, sj1, sj2;
};
Statement crjjr_statement(const CrjjrFilter& f);

struct ZcjrFilter {
    QString djbh, sj1, sj2;
};
Statement zcjr_statement(const ZcjrFilter& f);

struct PdjrFilter {
    QString ck, pdpc, txm, spbh, spmc;
};
Statement pdjr_statement(const PdjrFilter& f);

struct SpkcFilter {
    QString spmc, txm, spbh, lb;
    // Starts false, so a caller has to ask for the restriction explicitly.
    bool shortOnly = false;
};
Statement spkc_statement(const SpkcFilter& f);

// A declaration is enough, because spkc_texts takes it by reference.
struct GoodsUnits;
struct SpkcTexts {
    QString stock, shortage, minimum;
};
// 商品库存页的三格：split 为多单位显示，否则最小单位（零为空）
SpkcTexts spkc_texts(const GoodsUnits& g, bool split);

// 批发单与客户两页是销售一边，进货单与供应商两页是采购一边
enum class Side { Sales, Purchase };

struct TradeDocFilter {
    QString partner{};            // 客户或供应商名称
    QString partnerCode{};        // 钻取交来的编号：不空时按它，不看名称
    QString lsh{}, drlsh{};       // 客户（供应商）流水号、当日流水号
    QString sj1{}, sj2{};
    // All four start true, so a default filter excludes neither a validity state nor a document
    // kind. A page clears the ones the user unticks.
    bool valid = true, invalid = true, sale = true, ret = true;   // 有效、作废、正常开单、退货开单
    QString zdr{};                // 制单人工号
    QString djbh{}, ywy{};        // 单据编号、业务员名称（只有批发单）
};
// 批发单或进货单的单据头，按单据编号
Statement doc_statement(Side side, const TradeDocFilter& f);
// 改一张单据的备注：按单据编号一条语句。数据库错误时已提示，给 nullopt；否则给改了的行数
std::optional<int> set_doc_remark(Side side, qint64 number, const QString& remark);

struct PartnerGoodsFilter {
    QString partner{}, lb{}, spbh{}, spmc{};   // 客户（供应商）名称、商品类别名称、商品编号与名称的一部分
};
// 有客户价（供应商价）的商品，带商品资料与 [商品数量] 的价格（没有这一行时价格为 Null），按商品编号
Statement partner_goods_statement(Side side, const PartnerGoodsFilter& f);

std::unique_ptr<Tab> make_tab_da(frmfind* w);
std::unique_ptr<Tab> make_tab_lsjr(frmfind* w);
std::unique_ptr<Tab> make_tab_crjjr(frmfind* w);
std::unique_ptr<Tab> make_tab_zcjr(frmfind* w);
std::unique_ptr<Tab> make_tab_pdjr(frmfind* w);
std::unique_ptr<Tab> make_tab_spkc(frmfind* w);
std::unique_ptr<Tab> make_tab_pfd(frmfind* w);
std::unique_ptr<Tab> make_tab_jhd(frmfind* w);
std::unique_ptr<Tab> make_tab_kh(frmfind* w);
std::unique_ptr<Tab> make_tab_gys(frmfind* w);
std::unique_ptr<Tab> make_tab_skd(frmfind* w);
std::unique_ptr<Tab> make_tab_fkd(frmfind* w);
std::unique_ptr<Tab> make_tab_fyzc(frmfind* w);
std::unique_ptr<Tab> make_tab_qtsr(frmfind* w);
std::unique_ptr<Tab> make_tab_jzpz(frmfind* w);

} // namespace query
