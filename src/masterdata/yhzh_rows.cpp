/*
 * Supplies the column headings and widths of the bank account grid and turns one account into the
 * cells of a row.
 */
#include "masterdata/yhzh_rows.h"
#include "data/settings_htxtsz.h"
#include "platform/numformat.h"

namespace masterdata {

const QList<GridColumn>& yhzh_columns()
{
    static const QList<GridColumn> c{{"序", 800},          {"编号", 900},         {"名称", 1500},
                                           {"备注", 1000},       {"默认收款帐户", 1000}, {"默认付款帐户", 1000},
                                           {"金额", 1000}};
    return c;
}

QStringList yhzh_row(int number, const Yhzh& e)
{
    // The seven cells must stay in the order of yhzh_columns. A default flag shows its text only
    // when it is exactly 1; otherwise the cell is empty.
    return {QString::number(number),
            e.bh,
            e.mc,
            e.bz,
            e.mrsk == 1 ? QStringLiteral("默认收款帐户") : QString(),
            e.mrfk == 1 ? QStringLiteral("默认付款帐户") : QString(),
            platform::formatNumber(e.je.value(), g_dj_xsd)};
}

} // namespace masterdata
