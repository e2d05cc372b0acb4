/*
 * Describes the customer record as data and passes it to the generic PartnerRecord template, which
 * is the base of the window. The table ties each box to a field of Kh and supplies the picker, the
 * cached lists, the category lookups and the question asked before a change. Work on a single
 * customer field normally stays within this table.
 */
#include "masterdata/frmkhxx.h"
#include "data/lookups.h"
#include "dialogs/frmgetkh.h"
#include "masterdata/partner_rows.h"

using masterdata::BoxKind;

namespace {

// Returns the description by value. The customer list, the categories and the row access object
// are only pointed to, so they must live at least as long as the window.
masterdata::RecordDesign<Kh> kh_design()
{
    using K = BoxKind;
    // Entries have to stay in the order in which RecordDesign declares its members, as designated
    // initialisers require. Object names must be unique within the table if a box is to be found
    // by name. The receivable box has an empty member pointer, because it is no stored field of
    // Kh; total, paid and rounding are given separately for it to be kept apart from them.
    return {.name = "frmkhxx",
            .caption = QStringLiteral("客户信息"),
            .who = QStringLiteral("客户"),
            .boxes = {{"txtkhkhmc", "客户名称：", K::Text, &Kh::mc},
                      {"txtkhkhbh", "客户编号：", K::Code, &Kh::bh},
                      {"cmbkhlb", "类  别：", K::Category, &Kh::lb},
                      {"txtkhlxr", "联系人：", K::Text, &Kh::lxr},
                      {"txtkhdh", "电  话：", K::Text, &Kh::dh},
                      {"txtkhsj", "手  机：", K::Text, &Kh::sj},
                      {"txtkhcz", "传  真：", K::Text, &Kh::cz},
                      {"txtkhhttp", "Http：//", K::Text, &Kh::wz},
                      {"txtkhemail", "E_mail：", K::Text, &Kh::email},
                      {"txtkhyb", "邮  编：", K::Text, &Kh::yb},
                      {"txtkhywy", "业务员：", K::Staff, &Kh::ywy},
                      {"txtkhdz", "地  址：", K::Text, &Kh::dz},
                      {"cmbkhkhh1", "开户行：", K::Bank, &Kh::khh1},
                      {"txtkhzh1", "帐号：", K::Text, &Kh::zh1},
                      {"cmbkhkhh2", "开户行：", K::Bank, &Kh::khh2},
                      {"txtkhzh2", "帐号：", K::Text, &Kh::zh2},
                      {"cmbkhkhh3", "开户行：", K::Bank, &Kh::khh3},
                      {"txtkhzh3", "帐号：", K::Text, &Kh::zh3},
                      {"cmbkhkhh4", "开户行：", K::Bank, &Kh::khh4},
                      {"txtkhzh4", "帐号：", K::Text, &Kh::zh4},
                      {"txtkhsh", "税  号：", K::Text, &Kh::sh},
                      {"txtkhqkqx", "欠款期限：", K::Days, &Kh::qkqx},
                      {"txtkhqksx", "欠款上限：", K::Limit, &Kh::qksx},
                      {"txtkhzje", "总金额：", K::Total, &Kh::zje},
                      {"txtkhzsk", "总收款：", K::Total, &Kh::zsk},
                      {"txtkhyszk", "应收帐款：", K::Balance, {}},
                      {"txtkhwfpk", "未分配单据款：", K::Total, &Kh::wfpk},
                      {"txtkhzqlje", "总去零金额：", K::Total, &Kh::zqlje},
                      {"txtkhlsh", "客户流水号：", K::Serial, &Kh::lsh}},
            .pickerButton = "cmdgetkh",
            .changeButton = "cmdkhchg",
            .openPicker = [](QWidget* caller) { frmgetkh::pick(caller, QStringLiteral("客户信息")); },
            .list = &g_khxx,
            .total = &Kh::zje,
            .paid = &Kh::zsk,
            .rounding = &Kh::zqlje,
            .categoryCode = get_khlbbh,
            .categoryName = get_khlbmc,
            .categories = &g_khlb,
            .rows = &masterdata::kh_rows(),
            .confirm = [](const QString&, const QString& code) {
                // Uses the code and ignores the name, with a carriage return between the two
                // parts: for code 0012 the second part reads 客户编号:0012.
                return QStringLiteral("你确认要更改吗？\r客户编号:") + code;
            }};
}

} // namespace

// The base class takes the finished design, so a free function builds it before this object has
// any members to use.
frmkhxx::frmkhxx() : PartnerRecord<Kh>(kh_design()) {}
