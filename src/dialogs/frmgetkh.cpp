/*
 * Sets up the customer version of the shared RecordPicker, built in the same way as the supplier
 * one. The design given to the base holds all that differs in looks and data, load finishes the
 * set-up, and query names the customer table for partnerQuery. A caller goes through pick with a
 * context from frmgetkh_contexts.
 */
#include "dialogs/frmgetkh.h"
#include "common/cattree.h"
#include "dialogs/partner_contexts.h"

// Separate from the supplier and product variables, so a category remembered in one picker does
// not affect the others.
QString g_getkh_sc_lbbh;

using namespace dialogs;

// Receipts and payments can concern any kind of partner, so 收款单查询 and 付款单查询 also stand in the
// supplier and other-partner tables and write to the same boxes, cmbskddw and cmbfkddw.
PickTable frmgetkh_contexts()
{
    PickTable t;
    t << frmfind_name_context(QStringLiteral("客户查询"), QStringLiteral("cmbkhkh"))
      << frmfind_name_context(QStringLiteral("批发单查询"), QStringLiteral("cmbpfdkh"))
      << frmfind_name_context(QStringLiteral("收款单查询"), QStringLiteral("cmbskddw"))
      << frmfind_name_context(QStringLiteral("付款单查询"), QStringLiteral("cmbfkddw"));
    // These windows share the box names cmbkh and cmbkhbh, so one more report with the same boxes
    // needs only its context text in this list.
    for (const char* c : {"客户销售汇总表", "客户销售明细表", "销售收款", "商品销售汇总表", "商品销售明细表",
                          "应收款帐簿", "应收款帐龄分析", "应收款明细", "销售未结清单据", "销售按单毛利计算"})
        t << pair_context(QString::fromUtf8(c), QStringLiteral("cmbkh"), QStringLiteral("cmbkhbh"), false);
    t << document_contexts(true);
    t << record_window_context(QStringLiteral("客户信息"), QStringLiteral("txtkhkhmc"), QStringLiteral("txtkhkhbh"),
                               QStringLiteral("get_khxx"));
    t << voucher_context(QStringLiteral("客户"));
    return t;
}

frmgetkh::frmgetkh(QWidget* parent)
    : RecordPicker(
          {.name = "frmgetkh",
           .caption = QStringLiteral("客户查询"),
           .width = 8085,
           .height = 5520,
           .backColor = 0xFFC0C0,
           .txtdqghLeft = 6750,
           .cmbxm = {90, 705, 1815, 300},
           .txtval = {1935, 705, 2625, 285},
           .cmdfind = {4590, 675, 825, 330},
           .cmdprn = {5445, 675, 1725, 330},
           .cmdclose = {7200, 675, 825, 330},
           .tv = {45, 1110, 3615, 4335},
           .msf = {3690, 1065, 4380, 4380},
           .searchEntries = {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户地址"),
                             QStringLiteral("客户联系人"), QStringLiteral("客户电话"), QStringLiteral("客户手机"),
                             QStringLiteral("客户传真"), QStringLiteral("客户email"), QStringLiteral("客户http"),
                             QStringLiteral("客户邮编"), QStringLiteral("客户税号"), QStringLiteral("客户开户行1"),
                             QStringLiteral("客户帐号1")},
           .nameEntry = QStringLiteral("客户名称"),
           .columns = getkh_columns(),
           .browseColumns = getkh_browse_columns(),
           .contexts = frmgetkh_contexts(),
           .remembered = &g_getkh_sc_lbbh,
           .fillTree = fill_tv_khlb,
           .printTitle = QStringLiteral("客户信息")},
          parent)
{
    // Runs after the base is complete, so virtual calls from it reach this class's query.
    load();
}

std::optional<PickQuery> frmgetkh::query(bool f)
{
    return partnerQuery(f, QStringLiteral("客户信息"), QStringLiteral("客户"), QStringLiteral("客户"));
}

bool frmgetkh::pick(QWidget* caller, const QString& context) { return open(new frmgetkh, caller, context); }
