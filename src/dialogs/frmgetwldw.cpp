/*
 * Sets up the version of the shared RecordPicker for partners that are neither customers nor
 * suppliers. It follows the same path as those two: a design for the base, load, then query
 * through partnerQuery. It offers just three search entries, and its category tree is filled by
 * fill_wldwlb_tv.
 */
#include "dialogs/frmgetwldw.h"
#include "data/lists_wldwlb.h"
#include "dialogs/partner_contexts.h"

QString g_getwldw_sc_lbbh;

using namespace dialogs;

// Starts from the shared document contexts, asked for with false where the customer and supplier
// tables pass true, and adds its own. 查询 writes txtwldwwldwmc and txtwldwwldwbh here, while the
// supplier table sends the same text to other boxes.
PickTable frmgetwldw_contexts()
{
    PickTable t = document_contexts(false);
    t << record_window_context(QStringLiteral("查询"), QStringLiteral("txtwldwwldwmc"),
                               QStringLiteral("txtwldwwldwbh"), QStringLiteral("get_wldwxx"))
      << frmfind_name_context(QStringLiteral("付款单查询"), QStringLiteral("cmbfkddw"))
      << frmfind_name_context(QStringLiteral("收款单查询"), QStringLiteral("cmbskddw"))
      << voucher_context(QStringLiteral("往来单位"));
    return t;
}

frmgetwldw::frmgetwldw(QWidget* parent)
    : RecordPicker({.name = "frmgetwldw",
                    .caption = QStringLiteral("其它往来单位查询"),
                    .width = 7650,
                    .height = 5535,
                    .txtdqghLeft = 6750,
                    .cmbxm = {90, 705, 1815, 300},
                    .txtval = {1935, 705, 2220, 285},
                    .cmdfind = {4185, 675, 825, 330},
                    .cmdprn = {5040, 675, 1725, 330},
                    .cmdclose = {6795, 675, 825, 330},
                    .tv = {45, 1110, 3615, 4335},
                    .msf = {3690, 1065, 4380, 4380},
                    .searchEntries = {QStringLiteral("往来单位编号"), QStringLiteral("往来单位名称"),
                                      QStringLiteral("往来单位地址")},
                    .nameEntry = QStringLiteral("往来单位名称"),
                    .columns = getwldw_columns(),
                    .browseColumns = getwldw_browse_columns(),
                    .contexts = frmgetwldw_contexts(),
                    .remembered = &g_getwldw_sc_lbbh,
                    .fillTree = fill_wldwlb_tv,
                    .printTitle = QStringLiteral("其它往来单位信息")},
                   parent)
{
    // Must stay in this constructor's body, where virtual calls already resolve to this class.
    load();
}

std::optional<PickQuery> frmgetwldw::query(bool f)
{
    // The table is 往来单位信息, without the 其它 that the caption and print title carry, so the texts are
    // not interchangeable. The last argument is empty here, where the other two partner windows
    // repeat their own word.
    return partnerQuery(f, QStringLiteral("往来单位信息"), QStringLiteral("往来单位"), QString());
}

// Each call creates a new window, so nothing but the remembered category carries over from the
// previous one.
bool frmgetwldw::pick(QWidget* caller, const QString& context) { return open(new frmgetwldw, caller, context); }
