/*
 * Keeps grid column widths in a database table and can cut a grid back to its header row. Loading
 * and saving build their row filter through the same keyCondition, so both address the same set
 * for a given window, grid and notes. The database work runs inside dao::guarded, whose result
 * tells whether it succeeded.
 */
#include "common/gridwidths.h"
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"

namespace {

// 一套列宽的条件："[表格名称]=? AND [窗体名称]=?"，非空的说明各加一个条件
QString keyCondition(const QString& form, const QString& grid, const QString& sm1, const QString& sm2,
                     dao::Params& params)
{
    QString where = QStringLiteral(" WHERE [表格名称]=? AND [窗体名称]=?");
    // Values must follow the order of the question marks: grid before form, then sm1 and sm2.
    params = {grid, form};
    if (!sm1.isEmpty()) {
        where += QStringLiteral(" AND [说明1]=?");
        params.push_back(sm1);
    }
    if (!sm2.isEmpty()) {
        where += QStringLiteral(" AND [说明2]=?");
        params.push_back(sm2);
    }
    return where;
}

} // namespace

void load_msf_width(platform::FlexGrid* msf, const QString& form, const QString& grid, const QString& sm1,
                    const QString& sm2)
{
    // Widths are collected first, so a read that fails halfway leaves the grid as it was.
    std::vector<int> widths;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Params params;
        const QString where = keyCondition(form, grid, sm1, sm2, params);
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [宽度] FROM [表格列宽]") + where +
                                                 QStringLiteral(" ORDER BY [列]"),
                                             dao::dbOpenSnapshot, params);
        for (; !rs.eof(); rs.moveNext()) widths.push_back(rs.field(0).toInt());
    });
    if (!ok) return;
    // Rows are applied by position, not by a stored column number: the third row read sets column
    // 2.
    for (int c = 0; c < int(widths.size()) && c < msf->cols(); ++c) msf->setColWidth(c, widths[size_t(c)]);
}

void save_msf_width(platform::FlexGrid* msf, const QString& form, const QString& grid, const QString& sm1,
                    const QString& sm2)
{
    dao::guarded(dao::Writes, [&] {
        dao::Params params;
        const QString where = keyCondition(form, grid, sm1, sm2, params);
        dao::Database db = openMain();
        // The old set must go first, or the next load would read old and new rows mixed together
        // by column.
        db.execute(QStringLiteral("DELETE FROM [表格列宽]") + where, params);
        const QString insert = QStringLiteral(
            "INSERT INTO [表格列宽] ([窗体名称],[表格名称],[说明1],[说明2],[列],[宽度]) VALUES (?,?,?,?,?,?)");
        for (int c = 0; c < msf->cols(); ++c) db.execute(insert, {form, grid, sm1, sm2, c, msf->colWidth(c)});
    });
}

int check_msf_init(platform::FlexGrid* msf)
{
    // text() reads the current cell, so the position has to be (0,0) before the header test.
    msf->setCol(0);
    msf->setRow(0);
    if (msf->text().isEmpty()) return 0;
    msf->setRows(1);
    return 1;
}

void del_msf_width()
{
    dao::Handling noRetry;
    // Lock retries are turned off for this call, while load and save above keep the default
    // handling.
    noRetry.retryLocks = false;
    if (dao::guarded(dao::Writes, [] { openMain().execute(QStringLiteral("DELETE FROM [表格列宽]")); }, noRetry))
        ui::msgbox(QStringLiteral("操作成功!"), ui::vbOKOnly, QStringLiteral("提示"));
}
