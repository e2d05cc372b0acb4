/*
 * Describes the supplier record as data and hands that description to the generic PartnerRecord
 * template, which is the base of the window. What is particular to suppliers sits in one table:
 * boxes with their fields, the picker, the category lookups and the wording of the question before
 * a change. A new field is therefore added as a table row, not as new window code.
 */
#include "masterdata/frmgysxx.h"
#include "data/lookups.h"
#include "dialogs/frmgetgys.h"
#include "masterdata/partner_rows.h"

using masterdata::BoxKind;

namespace {

// Builds the description by value for the constructor. The lists and the row access object go in
// as addresses, so those have to outlive the window.
masterdata::RecordDesign<Gys> gys_design()
{
    using K = BoxKind;
    // Designated initialisers must follow the order in which RecordDesign declares its members, so
    // entries cannot be moved about freely. Each box joins an object name, a label, a kind and a
    // pointer to a Gys member. The Balance box has an empty member pointer, since no single field
    // stands behind it; the total, paid and rounding fields are named separately below.
    return {.name = "frmgysxx",
            .caption = QStringLiteral("供应商信息"),
            .who = QStringLiteral("供应商"),
            .boxes = {{"txtgysgysmc", "供应商名称：", K::Text, &Gys::mc},
                      {"txtgysgysbh", "供应商编号：", K::Code, &Gys::bh},
                      {"cmbgyslb", "类  别：", K::Category, &Gys::lb},
                      {"txtgyslxr", "联系人：", K::Text, &Gys::lxr},
                      {"txtgysdh", "电  话：", K::Text, &Gys::dh},
                      {"txtgyssj", "手  机：", K::Text, &Gys::sj},
                      {"txtgyscz", "传  真：", K::Text, &Gys::cz},
                      {"txtgyshttp", "Http：//", K::Text, &Gys::wz},
                      {"txtgysemail", "E_mail：", K::Text, &Gys::email},
                      {"txtgysyb", "邮  编：", K::Text, &Gys::yb},
                      {"txtgysdz", "地  址：", K::Text, &Gys::dz},
                      {"cmbgyskhh1", "开户行：", K::Bank, &Gys::khh1, true},
                      {"txtgyszh1", "帐号：", K::Text, &Gys::zh1},
                      {"cmbgyskhh2", "开户行：", K::Bank, &Gys::khh2},
                      {"txtgyszh2", "帐号：", K::Text, &Gys::zh2},
                      {"cmbgyskhh3", "开户行：", K::Bank, &Gys::khh3},
                      {"txtgyszh3", "帐号：", K::Text, &Gys::zh3},
                      {"cmbgyskhh4", "开户行：", K::Bank, &Gys::khh4},
                      {"txtgyszh4", "帐号：", K::Text, &Gys::zh4},
                      {"txtgyssh", "税  号：", K::Text, &Gys::sh},
                      {"txtgysfkqx", "付款期限：", K::Days, &Gys::fkqx},
                      {"txtgyszje", "总金额：", K::Total, &Gys::zje},
                      {"txtgyszfk", "总付款：", K::Total, &Gys::zfk},
                      {"txtgysyfzk", "应付帐款：", K::Balance, {}},
                      {"txtgyswfpk", "未分配单据款：", K::Total, &Gys::wfpk},
                      {"txtgyszqlje", "总去零金额：", K::Total, &Gys::zqlje},
                      {"txtgyslsh", "供应商流水号：", K::Serial, &Gys::lsh}},
            .pickerButton = "cmdgetgys",
            .changeButton = "cmdgyschg",
            .openPicker = [](QWidget* caller) { frmgetgys::pick(caller, QStringLiteral("查询")); },
            .list = &g_gysxx,
            .total = &Gys::zje,
            .paid = &Gys::zfk,
            .rounding = &Gys::zqlje,
            .categoryCode = get_gyslbbh,
            .categoryName = get_gyslbmc,
            .categories = &g_gyslb,
            .rows = &masterdata::gys_rows(),
            .confirm = [](const QString& name, const QString&) {
                // Uses the supplier's name and ignores the code: for the name 甲 the question reads
                // 你确认要更改此甲信息吗？
                return QStringLiteral("你确认要更改此") + name + QStringLiteral("信息吗？");
            }};
}

} // namespace

// The design is needed by the base class, so it is built before anything in this class exists;
// gys_design is a free function for that reason.
frmgysxx::frmgysxx() : PartnerRecord<Gys>(gys_design()) {}
