/*
 * Shared pieces of the stock document windows: reading a document's lines together with their
 * goods data, and building the top strip of the window. A caller opens the lines with
 * open_doc_lines and asks doc_line_goods_missing on each row before using the goods columns.
 */
#include "documents/stockdocs_lines.h"
#include "masterdata/goods_controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/childwindow.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/leaving.h"
#include "platform/window/twips.h"
#include <QPushButton>

dao::Recordset open_doc_lines(dao::Database& db, const QString& table, qint64 djbh)
{
    // The left join keeps lines whose goods row is gone, with an empty [有商品] as the mark. The unit
    // comes from a subquery with LIMIT 1, so several rows in [商品数量] can't multiply a line. The
    // table name goes into the SQL text, since a placeholder can't stand for a name.
    return db.openRecordset(
        QStringLiteral("SELECT d.*, g.[商品编号] AS [有商品], g.[商品名称], g.[规格型号], "
                       "(SELECT [单位1] FROM [商品数量] q WHERE q.[商品编号]=d.[商品编号] LIMIT 1) AS [单位1] "
                       "FROM [%1] d LEFT JOIN [商品信息] g ON g.[商品编号]=d.[商品编号] "
                       "WHERE d.[单据编号]=? ORDER BY d.[id]").arg(table),
        dao::dbOpenSnapshot, {djbh});
}

bool doc_line_goods_missing(const dao::Recordset& rs)
{
    // Needs the recordset of open_doc_lines, positioned on a row.
    if (!rs.field(QStringLiteral("有商品")).isNull()) return false;
    ui::msgbox(QStringLiteral("不能找到商品：") + rs.field(QStringLiteral("商品编号")).toString() +
                   QStringLiteral(" 的信息！"),
               ui::vbCritical, QStringLiteral("提示"));
    return true;
}

DocTop build_doc_top(platform::ChildWindow* w, const QString& title, int titleWidth, bool escCloses)
{
    w->resize(platform::twipsToPixels(11880), platform::twipsToPixels(8250));
    DocTop t;
    t.lbmain = masterdata::title_label(w, title, 135, 120, titleWidth);
    masterdata::style_staff_label(w->txtdqgh, 10620, 180);
    w->txtdqgh->show();
    t.cmdprn = platform::addControl<QPushButton>(w, "cmdprn", 45, 630, 1680, 375);
    t.cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    t.cmdclose = platform::addControl<QPushButton>(w, "cmdclose", 1755, 630, 1005, 375);
    t.cmdclose->setText(QStringLiteral("&C关 闭"));
    QObject::connect(t.cmdclose, &QPushButton::clicked, w, [w] {
        platform::doEvents();
        w->close();
    });
    if (escCloses) platform::cancelButton(w, t.cmdclose);
    return t;
}
