/*
 * Keeps exact amounts behind the formatted text a grid shows: set_money_cell stores value and text
 * together, and typed_money hands the stored value back while the editor's text still equals the
 * cell's.
 */
#include "accounting/cellmoney.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include <QLineEdit>

QString money_text(dao::Money v) { return platform::formatNumber(v, g_dj_xsd); }

void set_money_cell(platform::FlexGrid& grid, int row, int col, dao::Money v, bool zeroBlank)
{
    grid.setCellMoney(row, col, v, zeroBlank && v.isZero() ? QString() : money_text(v));
}

std::optional<dao::Money> typed_money(const platform::FlexGrid& grid, int row, int col, QLineEdit* editor)
{
    const QString typed = editor->text();
    // With two decimals shown, a stored 1.2345 reads 1.23, and parsing that text would lose the
    // rest.
    if (grid.hasCellMoney(row, col) && typed == grid.textMatrix(row, col)) return grid.cellMoney(row, col);
    const auto v = platform::parseTyped(typed);
    if (!v) {
        editor->hide();     // 先收起：消息框拿走焦点时编辑框不再提交
        ui::msgbox(platform::kTypedOutOfRange, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
    }
    return v;
}
