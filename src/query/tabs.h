#pragma once
// 查询窗口第一批页的语句（不含窗口，测试直接调用）与各页的建造函数（页表 find_tabs.cpp 用）。
#include "query/query_sql.h"
#include <QColor>
#include <memory>

namespace query {

class frmfind;
class Tab;

inline const QColor kReturnColour(255, 192, 192);     // 退货行
inline const QColor kMarkColour(192, 192, 255);       // 标记的行（第 1 列起）
inline const QColor kInUseColour(255, 192, 192);      // 使用中的商品的序号格

struct DaFilter {
    QString spmc, txm, spbh, lb, ggxh, sj1, sj2, ck;
};
// 档案：商品信息联接商品数量（与选了仓库时的 kv仓库）
Statement da_statement(const DaFilter& f);

struct LsjrFilter {
    QString spbh, ywlx, djbh, sj1, sj2, spmc;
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
    bool shortOnly = false;
};
Statement spkc_statement(const SpkcFilter& f);

struct GoodsUnits;
struct SpkcTexts {
    QString stock, shortage, minimum;
};
// 商品库存页的三格：split 为多单位显示，否则最小单位（零为空）
SpkcTexts spkc_texts(const GoodsUnits& g, bool split);

std::unique_ptr<Tab> make_tab_da(frmfind* w);
std::unique_ptr<Tab> make_tab_lsjr(frmfind* w);
std::unique_ptr<Tab> make_tab_crjjr(frmfind* w);
std::unique_ptr<Tab> make_tab_zcjr(frmfind* w);
std::unique_ptr<Tab> make_tab_pdjr(frmfind* w);
std::unique_ptr<Tab> make_tab_spkc(frmfind* w);
std::unique_ptr<Tab> make_tab_skd(frmfind* w);
std::unique_ptr<Tab> make_tab_fkd(frmfind* w);
std::unique_ptr<Tab> make_tab_fyzc(frmfind* w);
std::unique_ptr<Tab> make_tab_qtsr(frmfind* w);
std::unique_ptr<Tab> make_tab_jzpz(frmfind* w);

} // namespace query
