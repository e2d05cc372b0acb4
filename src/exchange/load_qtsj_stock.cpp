/*
 * Feeds one data file to import_file with the section table for a front end that keeps its own
 * stock. The sections work on one Run, so those that merge totals must come after the documents
 * that produce them.
 */
#include "exchange/load_qtsj_stock.h"
#include "exchange/import_docs.h"
#include "exchange/import_merge.h"
#include "exchange/import_replace.h"

namespace {

// 各节的固定次序：单据，银行帐户，客户、供应商，取代的表，最后库存动态
const imp::Section kStockSections[] = {
    imp::import_crjjl, imp::import_ywyspjl, imp::import_lsjl,  imp::import_zcd,       imp::import_pdjl,
    imp::import_jhmx,  imp::import_jhzb,    imp::import_pfmx,  imp::import_pfzb,      imp::import_yhzh,
    imp::import_khxx,  imp::import_gysxx,   imp::import_spxx,  imp::import_lb,        imp::import_secondary,
    imp::import_xtsz,  imp::import_kcdt,
};

} // namespace

int load_qtsj_stock(const QString& path)
{
    return imp::import_file(path, kStockSections);
}
