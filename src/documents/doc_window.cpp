/*
 * Builds, lays out and fills the parts that document windows share: head boxes, line grid, totals
 * panel and buttons. A document is read by load_trade_doc, and its head and lines are then shown
 * by fill_doc_head and fill_doc_grid. The grid must have its columns from init_doc_grid before it
 * is filled. Clearing the head also restores the normal captions, which filling relies on.
 */
#include "documents/doc_window.h"
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "data/units.h"
#include "documents/trade_doc.h"
#include "masterdata/goods_controls.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/window/controls.h"
#include "platform/window/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

QLineEdit* doc_box(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    // The label sits 45 lower than the box to line up with the text inside it.
    masterdata::caption(w, label, left, top + 45, labelWidth);
    return platform::addControl<QLineEdit>(w, name, left + labelWidth, top, width, 300);
}

QComboBox* doc_combo(QWidget* w, const char* name, const QString& label, int left, int top, int width, int labelWidth)
{
    masterdata::caption(w, label, left, top + 45, labelWidth);
    auto* c = platform::addControl<QComboBox>(w, name, left + labelWidth, top, width, 300);
    // Needed by the head functions, since setEditText has no effect on a combo box that is not
    // editable.
    c->setEditable(true);
    return c;
}

void colour_doc_line(platform::FlexGrid* grid, int row, bool red)
{
    // VB colours keep red in the lowest byte, so 0x008080FF is a light red. White is set
    // explicitly so that a reused row loses its red.
    const QColor color = platform::vbColor(red ? 0x008080FF : 0x00FFFFFF);
    for (int c = 1; c < grid->cols(); ++c) grid->setCellBackColor(row, c, color);
}

void fit_doc_grid(QWidget* window, platform::FlexGrid* grid, QWidget* bottom)
{
    const int below = bottom ? bottom->height() : 0;
    // Without a bottom panel the grid runs almost to the window's lower edge and keeps a wider
    // margin there.
    const int margin = platform::twipsToPixels(bottom ? 300 : 500);
    const int minGrid = platform::twipsToPixels(900);   // 表头与两三行
    // The grid keeps its minimum height even in a very low window; the panel then slides past the
    // lower edge instead of covering the lines.
    const int top = std::max(window->height() - below - margin, grid->y() + minGrid);
    if (bottom) bottom->move(0, top);
    const int w = window->width() - 2 * grid->x() - platform::twipsToPixels(150);
    // A window narrower than the margins would give a negative width, hence the lower limit of 0.
    grid->resize(std::max(w, 0), top - grid->y());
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
    // fill_doc_head changes these captions only for returns, so they must be put back here or a
    // normal document shown after a return would keep the return wording.
    b.paidLabel->setText(b.paidCaption);
    b.dueLabel->setText(b.dueCaption);
}

// Leaves djbh untouched, and takes the partner's name separately because only the partner code is
// read from the head record.
void fill_doc_head(const DocHeadBoxes& b, const DocHead& h, QString partnerName)
{
    b.partner->setEditText(h.partner);
    b.partnerName->setEditText(partnerName);
    b.serial->setText(h.serial);
    b.drlsh->setText(h.drlsh);
    show_doc_amounts(b, h.amounts);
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

void show_doc_amounts(const DocHeadBoxes& b, const DocAmounts& a)
{
    b.hjje->setText(platform::formatNumber(a.hjje, g_dj_xsd));
    b.paid->setText(platform::formatNumber(a.paid, g_dj_xsd));
    b.ql->setText(platform::formatNumber(a.ql, g_dj_xsd));
    b.due->setText(platform::formatNumber(a.due, g_dj_xsd));
}

void init_doc_grid(platform::FlexGrid* grid, const DocCol* cols, int count, int leftUpTo)
{
    grid->clear();
    // One header and one empty row, which copy_doc_lines treats as a document without lines.
    grid->setRows(2);
    grid->setCols(count);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    for (int c = 0; c < count; ++c) {
        // With leftUpTo at 4, columns 1 to 4 are left aligned; column 0 and those from 5 on are
        // right aligned.
        grid->setColAlignment(c, c >= 1 && c <= leftUpTo ? platform::flexAlignLeftTop : platform::flexAlignRightTop);
        grid->setTextMatrix(0, c, QString::fromUtf8(cols[c].title));
        grid->setColWidth(c, cols[c].width);
    }
}

void apply_unit_widths(platform::FlexGrid* grid, int dw2, int unitWidth, int qtyWidth)
{
    for (int unit : {2, 3}) {
        // Each unit has a name column followed by its quantity column. With dw2 at 8, unit 2 uses
        // 8 and 9, and unit 3 uses 10 and 11.
        const int c = dw2 + (unit - 2) * 2;
        const bool shown = g_dw_xsgs >= unit;
        // Width 0 only hides a column. Its cells stay in place, so code that reads them by column
        // number still works.
        grid->setColWidth(c, shown ? unitWidth : 0);
        grid->setColWidth(c + 1, shown ? qtyWidth : 0);
    }
}

bool load_trade_doc(const TradeDocKind& kind, long bh, TradeDoc& doc)
{
    // A read error and a missing document both return false. The wait cursor lives inside the
    // lambda, so it is gone before the message box opens.
    if (!dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            doc = read_trade_doc(kind, bh);
        }))
        return false;
    if (!doc.found) ui::msgbox(missing_doc_message(bh), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("提示"));
    return doc.found;
}

void set_doc_money(platform::FlexGrid* grid, int row, int col, dao::Money value)
{
    // Passes the exact value along with the rounded text, since copying and printing take numbers
    // from the grid through cellMoney.
    grid->setCellMoney(row, col, value, platform::formatNumber(value, g_dj_xsd));
}

void fill_doc_grid(platform::FlexGrid* grid, const TradeDoc& doc, const DocValueCols& v,
                   const std::function<QStringList(const DocLine& l, int n)>& cells)
{
    grid->setRedraw(false);
    // Adds the header and a trailing row: 3 lines give 5 rows, and the loops that stop at rows() -
    // 2 visit exactly 1 to 3. Without lines the grid keeps the rows it had.
    if (doc.lineRows > 0) grid->setRows(doc.lineRows + 2);
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        const DocLine& l = doc.lines[i];
        const int r = i + 1;
        const QStringList row = cells(l, r);
        // Texts go in first, so the numeric cells written below replace whatever the callback
        // returned for those columns.
        for (int c = 0; c < row.size(); ++c) grid->setTextMatrix(r, c, row[c]);
        // Shown quantities are the folded ones, while the factors are as held in the line. Both
        // use the short number text instead of the fixed decimals of prices.
        const std::pair<int, dao::Money> qty[] = {{v.sl1, l.shown.c1}, {v.sl2, l.shown.c2}, {v.sl3, l.shown.c3},
                                                  {v.hs1, l.f[0]},      {v.hs2, l.f[1]},      {v.hs3, l.f[2]}};
        for (const auto& [c, q] : qty) grid->setCellMoney(r, c, q, dwsl_text(q));
        set_doc_money(grid, r, v.dj, l.price);
        set_doc_money(grid, r, v.je, l.amount);
        colour_doc_line(grid, r, l.negative);
    }
    // Switched back on before the message, so that the filled grid can be seen behind it.
    grid->setRedraw(true);
    if (!doc.missingGoods.isEmpty())
        ui::msgbox(missing_goods_message(doc.missingGoods), ui::vbOKOnly | ui::vbCritical, QStringLiteral("提示"));
}

QWidget* build_doc_bottom(QWidget* w)
{
    // The top position is only a start value; fit_doc_grid moves the panel when it lays out the
    // window.
    return platform::addControl<QWidget>(w, "bottom", 0, 6840, 14000, 1400);
}

DocTotals build_doc_totals(QWidget* bottom, const char* paid, const char* due, const char* paidLabel,
                           const char* dueLabel)
{
    using masterdata::caption;
    QWidget* w = bottom;
    DocTotals t;
    t.bz = doc_box(w, "txtbz", QStringLiteral("备  注："), 240, 60, 5000, 800);
    t.tj = platform::addControl<QCheckBox>(w, "chkcjtzd", 6300, 90, 1400, 270);
    t.tj->setText(QStringLiteral("差价调整单"));
    t.hjje = doc_box(w, "txthjje", QStringLiteral("合计金额："), 240, 480, 1300);
    caption(w, QStringLiteral("元"), 2660, 525, 240);
    // Created without text because the wording differs between normal documents and returns. The
    // object name is passed in so that each window can keep its own.
    t.paidLabel = caption(w, QString(), 3000, 525, 1100);
    t.paidLabel->setObjectName(QString::fromUtf8(paidLabel));
    t.paid = platform::addControl<QLineEdit>(w, paid, 4100, 480, 1300, 300);
    t.ql = doc_box(w, "txtql", QStringLiteral("去零："), 5600, 480, 1000, 600);
    caption(w, QStringLiteral("元"), 7220, 525, 240);
    t.dueLabel = caption(w, QString(), 7600, 525, 1100);
    t.dueLabel->setObjectName(QString::fromUtf8(dueLabel));
    t.due = platform::addControl<QLineEdit>(w, due, 8700, 480, 1300, 300);
    caption(w, QStringLiteral("元"), 10020, 525, 240);
    return t;
}

DocButtonRow build_doc_buttons(QWidget* w, QWidget* bottom)
{
    auto button = [bottom](const char* name, const QString& text, int left, int width) {
        auto* b = platform::addControl<QPushButton>(bottom, name, left, kDocButtonTop, width, 400);
        b->setText(text);
        return b;
    };
    // A braced list is evaluated from left to right, so the buttons are created, and reached by
    // the Tab key, in this order.
    DocButtonRow r{button("cmdcopy", QStringLiteral("复制商品/单据到mdb文件"), 1600, 2600),
                   button("cmdprn", QStringLiteral("&P打印、导出为文件"), 4400, 2000),
                   button("cmdclose", QStringLiteral("&C关 闭"), 6600, 1200)};
    // Closes the document window w, not the panel that holds the button, so the window's own close
    // handling runs.
    QObject::connect(r.cmdclose, &QPushButton::clicked, w, &QWidget::close);
    return r;
}
