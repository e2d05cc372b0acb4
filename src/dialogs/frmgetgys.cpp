/*
 * Sets up the supplier version of the shared RecordPicker. The constructor passes a design with
 * layout, search entries, columns, category tree and context table, and then calls load. query
 * supplies the supplier names to partnerQuery, and pick opens a new window for a caller and
 * reports whether a row was taken.
 */
#include "dialogs/frmgetgys.h"
#include "common/cattree.h"
#include "dialogs/partner_contexts.h"

// Lives outside the window because each pick creates a new one; the design passes its address, so
// the category survives between openings.
QString g_getgys_sc_lbbh;

using namespace dialogs;

// Each entry ties a context text to the boxes that receive the result, so callers must pass
// exactly one of these texts. The same text may stand in another picker's table with other boxes,
// as 查询 does for the other partners.
PickTable frmgetgys_contexts()
{
    PickTable t;
    t << frmfind_name_context(QStringLiteral("供应商查询"), QStringLiteral("cmbgysgys"))
      << frmfind_name_context(QStringLiteral("进货单查询"), QStringLiteral("cmbjhdgys"))
      << frmfind_name_context(QStringLiteral("付款单查询"), QStringLiteral("cmbfkddw"))
      << frmfind_name_context(QStringLiteral("收款单查询"), QStringLiteral("cmbskddw"));
    for (const char* c : {"采购付款", "供应商供货汇总表", "供应商供货明细表", "商品采购汇总表", "商品采购明细表",
                          "应付款帐簿", "应付款帐龄分析", "应付款明细", "采购未结清单据"})
        t << pair_context(QString::fromUtf8(c), QStringLiteral("cmbgys"), QStringLiteral("cmbgysbh"), true);
    // 供应商商品动态表按编号框预查
    PickTarget dtb = pair_context(QStringLiteral("供应商商品动态表"), QStringLiteral("cmbgys"),
                                  QStringLiteral("cmbgysbh"), true);
    // This report is built apart from the loop because it alone changes the preset search: it
    // starts from the code box and turns the search by name off.
    dtb.presearch = QStringLiteral("cmbgysbh");
    dtb.presearchByName = false;
    t << dtb;
    t << document_contexts(true);
    t << record_window_context(QStringLiteral("查询"), QStringLiteral("txtgysgysmc"), QStringLiteral("txtgysgysbh"),
                               QStringLiteral("get_gysxx"));
    t << voucher_context(QStringLiteral("供应商"));
    return t;
}

frmgetgys::frmgetgys(QWidget* parent)
    : RecordPicker(
          {.name = "frmgetgys",
           .caption = QStringLiteral("供应商查询"),
           .width = 8100,
           .height = 5490,
           .backColor = 0xFFC0C0,
           .txtdqghLeft = 6750,
           .cmbxm = {90, 705, 1815, 300},
           .txtval = {1935, 705, 2580, 285},
           .cmdfind = {4590, 675, 825, 330},
           .cmdprn = {5445, 675, 1770, 330},
           .cmdclose = {7245, 675, 780, 330},
           .tv = {45, 1110, 3615, 4335},
           .msf = {3690, 1065, 4380, 4380},
           .searchEntries = {QStringLiteral("供应商编号"), QStringLiteral("供应商名称"), QStringLiteral("供应商地址"),
                             QStringLiteral("供应商联系人"), QStringLiteral("供应商电话"), QStringLiteral("供应商手机"),
                             QStringLiteral("供应商传真"), QStringLiteral("供应商email"), QStringLiteral("供应商http"),
                             QStringLiteral("供应商邮编"), QStringLiteral("供应商税号"),
                             QStringLiteral("供应商开户行1"), QStringLiteral("供应商帐号1")},
           .nameEntry = QStringLiteral("供应商名称"),
           .columns = getgys_columns(),
           .browseColumns = getgys_browse_columns(),
           .contexts = frmgetgys_contexts(),
           .remembered = &g_getgys_sc_lbbh,
           .fillTree = fill_tv_gyslb,
           .printTitle = QStringLiteral("供应商信息")},
          parent)
{
    // Called here because virtual calls made while the base is being constructed would not reach
    // this class's query; from this body they do.
    load();
}

std::optional<PickQuery> frmgetgys::query(bool f)
{
    return partnerQuery(f, QStringLiteral("供应商信息"), QStringLiteral("供应商"), QStringLiteral("供应商"));
}

bool frmgetgys::pick(QWidget* caller, const QString& context) { return open(new frmgetgys, caller, context); }
