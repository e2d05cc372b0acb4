/*
 * Maps a page number to its caption and factory through one table whose order is the page order.
 * Neither function checks the index, so callers must stay within 0 to kTabCount - 1.
 */
#include "query/find_tabs.h"
#include "query/query_tab.h"
#include "query/tabs.h"

namespace query {

namespace {

// A null make marks a page with a caption only; make_tab() then returns null.
struct TabEntry {
    const char* caption;
    std::unique_ptr<Tab> (*make)(frmfind*);
};

// 批发单、进货单、客户、供应商：页在，内容待加
const TabEntry kTabs[kTabCount] = {
    {"档案", make_tab_da},       {"零售", make_tab_lsjr},   {"出入金", make_tab_crjjr},
    {"转仓", make_tab_zcjr},     {"盘点", make_tab_pdjr},   {"批发单", nullptr},
    {"商品库存", make_tab_spkc}, {"进货单", nullptr},       {"客户", nullptr},
    {"供应商", nullptr},         {"收款单", make_tab_skd},    {"付款单", make_tab_fkd},
    {"费用支出", make_tab_fyzc}, {"其它收入", make_tab_qtsr}, {"记帐凭证", make_tab_jzpz},
};

} // namespace

QString tab_caption(int index) { return QString::fromUtf8(kTabs[index].caption); }

std::unique_ptr<Tab> make_tab(int index, frmfind* window)
{
    return kTabs[index].make ? kTabs[index].make(window) : nullptr;
}

} // namespace query
