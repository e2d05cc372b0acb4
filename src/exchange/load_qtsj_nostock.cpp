/*
 * Feeds one data file to import_file with a fixed section table. begin_kcbg has to precede the
 * document sections and collect_kcbg to follow them, since the stock changes that the documents
 * add up are wanted by the sections after it.
 */
#include "exchange/load_qtsj_nostock.h"
#include "exchange/import_docs.h"
#include "exchange/import_merge.h"
#include "exchange/import_nostock.h"
#include "exchange/import_replace.h"

namespace {

// 各节的固定次序：单据（收库存变更），银行帐户，客户、供应商，库存，主数据与类别，
// 次要单据与价格，设置，最后库存动态
const imp::Section kSections[] = {
    imp::begin_kcbg,  imp::import_crjjl, imp::import_ywyspjl, imp::import_lsjl,  imp::import_zcd_bg,
    imp::import_pdjl, imp::import_jhmx,  imp::import_jhzb,    imp::import_pfmx,  imp::import_pfzb,
    imp::collect_kcbg, imp::import_yhzh, imp::import_khxx,    imp::import_gysxx, imp::import_kcxx,
    imp::import_zsj,  imp::import_lb,    imp::import_secondary, imp::import_xtsz, imp::import_kcdt_nostock,
};

} // namespace

int load_qtsj_nostock(const QString& path)
{
    return imp::import_file(path, kSections);
}
