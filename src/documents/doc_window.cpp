#include "documents/doc_window.h"
#include "data/db.h"
#include "data/settings_xtxx.h"
#include "documents/trade_doc.h"
#include "masterdata/goods_controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/controls.h"
#include "platform/window/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit* doc_box(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    masterdata::caption(w, label, left, top + 45, labelWidth);
    return platform::addControl<QLineEdit>(w, name, left + labelWidth, top, width, 300);
}

QComboBox* doc_combo(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    masterdata::caption(w, label, left, top + 45, labelWidth);
    auto* c = platform::addControl<QComboBox>(w, name, left + labelWidth, top, width, 300);
    c->setEditable(true);
    return c;
}

void colour_doc_line(platform::FlexGrid* grid, int row, bool red)
{
    const QColor color = platform::vbColor(red ? 0x008080FF : 0x00FFFFFF);
    for (int c = 1; c < grid->cols(); ++c) grid->setCellBackColor(row, c, color);
}

dao::Money money_of(const QString& text)
{
    return dao::Money::fromDouble(platform::leadingNumber(QString(text).remove(QLatin1Char(','))));
}

void fit_doc_grid(QWidget* window, platform::FlexGrid* grid)
{
    const int w = window->width() - 2 * grid->x() - platform::twipsToPixels(150);
    const int h = window->height() - grid->y() - platform::twipsToPixels(2000);
    if (w > 0 && h > 0) grid->resize(w, h);
}

void clear_doc_head(const DocHeadBoxes& b)
{
    for (QLineEdit* e : {b.djbh, b.serial, b.drlsh, b.rq, b.zdr, b.jqbh, b.yhzh, b.term, b.bz, b.hjje, b.paid, b.ql, b.due})
        e->clear();
    b.partner->setEditText(QString());
    b.partnerName->setEditText(QString());
    b.tj->setChecked(false);
    b.kd->clear();
    b.zt->clear();
    b.paidLabel->setText(b.paidCaption);
    b.dueLabel->setText(b.dueCaption);
}

void fill_doc_head(const DocHeadBoxes& b, const DocHead& h, const QString& partnerName)
{
    b.partner->setEditText(h.partner);
    b.partnerName->setEditText(partnerName);
    b.serial->setText(h.serial);
    b.drlsh->setText(h.drlsh);
    b.hjje->setText(h.hjje);
    b.paid->setText(h.paid);
    b.ql->setText(h.ql);
    b.due->setText(h.due);
    b.term->setText(h.term);
    b.rq->setText(h.rq);
    b.zdr->setText(h.zdr);
    b.bz->setText(h.bz);
    b.jqbh->setText(h.jqbh);
    b.tj->setChecked(h.tj);
    b.yhzh->setText(h.yhzh);
    b.kd->setText(h.th ? QStringLiteral("退货开单") : QStringLiteral("正常开单"));
    if (h.th) {
        b.paidLabel->setText(b.paidReturnCaption);
        b.dueLabel->setText(b.dueReturnCaption);
    }
    b.zt->setText(h.valid ? QStringLiteral("有效单据") : QStringLiteral("作废单据"));
}

void init_doc_grid(platform::FlexGrid* grid, const DocCol* cols, int count, int leftUpTo)
{
    grid->clear();
    grid->setRows(2);
    grid->setCols(count);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    for (int c = 0; c < count; ++c) {
        grid->setColAlignment(c, c >= 1 && c <= leftUpTo ? platform::flexAlignLeftTop : platform::flexAlignRightTop);
        grid->setTextMatrix(0, c, QString::fromUtf8(cols[c].title));
        grid->setColWidth(c, cols[c].width);
    }
}

void apply_unit_widths(platform::FlexGrid* grid, int dw2, int unitWidth, int qtyWidth)
{
    for (int unit : {2, 3}) {
        const int c = dw2 + (unit - 2) * 2;
        const bool shown = g_dw_xsgs >= unit;
        grid->setColWidth(c, shown ? unitWidth : 0);
        grid->setColWidth(c + 1, shown ? qtyWidth : 0);
    }
}

bool load_trade_doc(const TradeDocKind& kind, long bh, TradeDoc& doc)
{
    if (!dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            doc = read_trade_doc(kind, bh);
        }))
        return false;
    if (!doc.found) ui::msgbox(missing_doc_message(bh), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
    return doc.found;
}

void fill_doc_grid(platform::FlexGrid* grid, const TradeDoc& doc,
                   const std::function<QStringList(const DocLine& l, int n)>& cells)
{
    grid->setRedraw(false);
    if (doc.lineRows > 0) grid->setRows(doc.lineRows + 2);
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        const QStringList row = cells(doc.lines[i], i + 1);
        for (int c = 0; c < row.size(); ++c) grid->setTextMatrix(i + 1, c, row[c]);
        colour_doc_line(grid, i + 1, doc.lines[i].negative);
    }
    grid->setRedraw(true);
    if (!doc.missingGoods.isEmpty())
        ui::msgbox(missing_goods_message(doc.missingGoods), ui::vbOKOnly | ui::vbCritical, QStringLiteral("提示"));
}

DocTotals build_doc_totals(QWidget* w, const char* paid, const char* due, const char* paidLabel, const char* dueLabel)
{
    using masterdata::caption;
    DocTotals t;
    t.bz = doc_box(w, "txtbz", QStringLiteral("备  注："), 240, 6900, 5000, 800);
    t.tj = platform::addControl<QCheckBox>(w, "chkcjtzd", 6300, 6930, 1400, 270);
    t.tj->setText(QStringLiteral("差价调整单"));
    t.hjje = doc_box(w, "txthjje", QStringLiteral("合计金额："), 240, 7320, 1300);
    caption(w, QStringLiteral("元"), 2660, 7365, 240);
    t.paidLabel = caption(w, QString(), 3000, 7365, 1100);
    t.paidLabel->setObjectName(QString::fromUtf8(paidLabel));
    t.paid = platform::addControl<QLineEdit>(w, paid, 4100, 7320, 1300, 300);
    t.ql = doc_box(w, "txtql", QStringLiteral("去零："), 5600, 7320, 1000, 600);
    caption(w, QStringLiteral("元"), 7220, 7365, 240);
    t.dueLabel = caption(w, QString(), 7600, 7365, 1100);
    t.dueLabel->setObjectName(QString::fromUtf8(dueLabel));
    t.due = platform::addControl<QLineEdit>(w, due, 8700, 7320, 1300, 300);
    caption(w, QStringLiteral("元"), 10020, 7365, 240);
    return t;
}

DocButtonRow build_doc_buttons(QWidget* w)
{
    auto button = [w](const char* name, const QString& text, int left, int width) {
        auto* b = platform::addControl<QPushButton>(w, name, left, 7800, width, 400);
        b->setText(text);
        return b;
    };
    DocButtonRow r{button("cmdcopy", QStringLiteral("复制商品/单据到mdb文件"), 1600, 2600),
                   button("cmdprn", QStringLiteral("&P打印、导出为文件"), 4400, 2000),
                   button("cmdclose", QStringLiteral("&C关 闭"), 6600, 1200)};
    QObject::connect(r.cmdclose, &QPushButton::clicked, w, &QWidget::close);
    return r;
}
