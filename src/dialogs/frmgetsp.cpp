/*
 * Sets up the product version of the shared RecordPicker, which writes back just a product code.
 * Unlike the partner pickers it builds its queries itself: query turns either the search text or
 * the selected category into a PickQuery. While the rows are listed, rowText formats each one and
 * adds its stock to stockSum_, and afterRows appends the total. That sum is right only if
 * beforeRows has cleared it first.
 */
#include "dialogs/frmgetsp.h"
#include "common/cattree.h"
#include "common/subtree.h"
#include "data/lookups.h"
#include "data/units.h"
#include "platform/grid/flexgrid.h"
#include "platform/grid/gridtable.h"
#include "platform/ui/prompt.h"
#include "platform/window/tree.h"
#include <QComboBox>
#include <QLineEdit>

QString g_getsp_sc_lbbh;

using namespace dialogs;

namespace {

// 编号框：写编号，按编号预查，焦点回到它
PickTarget codeBox(const QString& context, const QString& window, const QString& box, const QString& enterKeyHandler = {})
{
    PickTarget t{.context = context, .window = window, .codeBox = box, .presearch = box, .focus = box};
    if (!enterKeyHandler.isEmpty()) {
        t.call = enterKeyHandler;
        t.callArgs = PickCall::EnterKey;
    }
    return t;
}

// Used both in the search list and in the comparisons in query, so the displayed entry and the
// special case cannot drift apart.
const QString kYwy = QStringLiteral("业务员");
const QString kBarcodeEntry = QStringLiteral("商品条形码");

} // namespace

PickTable frmgetsp_contexts()
{
    const QString frmfind = QStringLiteral("frmfind");
    PickTable t;
    t << codeBox(QStringLiteral("档案"), QStringLiteral("frmadd"), QStringLiteral("txtbh"),
                 QStringLiteral("txtbh_KeyDown"))
      << codeBox(QStringLiteral("档案查询"), frmfind, QStringLiteral("txtspbh"))
      << codeBox(QStringLiteral("零售记录查询"), frmfind, QStringLiteral("txtlsjrspbh"))
      << codeBox(QStringLiteral("盘点记录查询"), frmfind, QStringLiteral("txtpdjrspbh"))
      << codeBox(QStringLiteral("商品库存查询"), frmfind, QStringLiteral("txtspkcspbh"))
      << codeBox(QStringLiteral("客户查询"), frmfind, QStringLiteral("txtkhspbh"))
      << codeBox(QStringLiteral("供应商查询"), frmfind, QStringLiteral("txtgysspbh"))
      << codeBox(QStringLiteral("商品组装预览"), QStringLiteral("frmzzyl"), QStringLiteral("txtbh_zzsp"),
                 QStringLiteral("txtbh_zzsp_KeyDown"));
    // These contexts give no window name and share the box txtspbh; the entries above name their
    // window because the box lies in a particular one.
    for (const char* c : {"库存报警明细表", "盘点盈亏报告表", "商品采购汇总表", "商品采购明细表", "商品货位表",
                          "商品库存汇总表", "商品库存明细表", "商品销售汇总表", "商品销售明细表", "滞销商品",
                          "销售毛利汇总表", "销售毛利明细表", "业务员信息", "价格表"})
        t << codeBox(QString::fromUtf8(c), QString(), QStringLiteral("txtspbh"));
    return t;
}

frmgetsp::frmgetsp(QWidget* parent)
    : RecordPicker({.name = "frmgetsp",
                    .caption = QStringLiteral("商品查询"),
                    .width = 8640,
                    .height = 5535,
                    .txtdqghLeft = 7155,
                    .cmbxm = {90, 720, 1815, 300},
                    .txtval = {1935, 720, 2805, 285},
                    .cmdfind = {4815, 690, 825, 330},
                    .cmdprn = {0, 0, 0, 0},
                    .cmdclose = {5805, 690, 825, 330},
                    .tv = {45, 1125, 3615, 4335},
                    .msf = {3690, 1080, 4965, 4380},
                    .searchEntries = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), kBarcodeEntry,
                                      QStringLiteral("规格型号"), kYwy},
                    .columns = getsp_columns(),
                    .nameColumn = -1,
                    .contexts = frmgetsp_contexts(),
                    .remembered = &g_getsp_sc_lbbh,
                    .fillTree = fill_tv_splb,
                    .enterSearches = false,
                    .totalRow = true},
                   parent)
{
    load();
}

// f true searches by the typed text, f false lists the selected category. An empty optional means
// there is nothing to run: no text, an unknown salesperson, no selected node or a failed lookup of
// the subcategories.
std::optional<PickQuery> frmgetsp::query(bool f)
{
    const QString select = QString::fromUtf8(kGetspSelect);
    const QString order = QStringLiteral("商品名称");
    if (f) {
        const QString text = txtval->text();
        if (text.isEmpty()) {
            ui::msgbox(QStringLiteral("请输入查询条件。"), ui::vbOKOnly, QStringLiteral("提示"));
            return std::nullopt;
        }
        // The index of the combo box is used directly in searchEntries, so both must hold the same
        // entries in the same order.
        const QString entry = design().searchEntries.value(cmbxm->currentIndex());
        if (entry == kYwy) {
            // The typed text is first turned into a salesperson code, and the query then asks for
            // equality with that code, not for a partial match on the text.
            const QString ywybh = get_ywybh(text);
            if (ywybh.isEmpty()) return std::nullopt;
            return equal_query(select, kYwy, ywybh, order);
        }
        // Entries double as column names, except the barcode: it is shown as 商品条形码 but its column
        // is 条形码.
        return search_query(select, entry == kBarcodeEntry ? QStringLiteral("条形码") : entry, text, order);
    }
    QTreeWidgetItem* node = selectedNode();
    if (!node) return std::nullopt;
    QStringList son;
    // Fills son with the codes below the selected category, so products filed at deeper levels are
    // listed too.
    if (!get_lbbh_son(platform::nodeCode(node), son, QStringLiteral("商品"))) return std::nullopt;
    return category_query(select, platform::nodeCode(node), son, order);
}

QString frmgetsp::rowText(int n, const dao::Recordset& rs)
{
    // A null 数量编号 gives an empty stock text instead of a call to spsl_text.
    const QString stock = rs.field(QStringLiteral("数量编号")).isNull() ? QString() : spsl_text(rs, &rs, 2);
    // A side effect of formatting: calling rowText twice for one row would count its stock twice.
    stockSum_ += dao::Money::fromDouble(platform::leadingNumber(stock));
    return getsp_row(n, rs, stock);
}

// Comes after the data rows, so the last grid row is no product.
void frmgetsp::afterRows() { msf->addItem(getsp_total_row(stockSum_)); }

// Drops the result of open, so unlike with the partner pickers the caller is not told whether a
// row was chosen.
void frmgetsp::pick(QWidget* caller, const QString& context) { open(new frmgetsp, caller, context); }
