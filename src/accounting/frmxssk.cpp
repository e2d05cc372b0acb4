/*
 * Lets the user spread a partner's available money over open documents and save the result, with
 * one class serving both receipts and payments. load_wjdj fills the Settlement s_, the buttons and
 * the cell editor change it, and show_rows redraws the grid and the two balance boxes from it, so
 * the data lives in s_ and not in the grid. Grid row r stands for s_.docs[r - 1], with the header
 * in row 0 and a total row after the last document. Anything still in the cell editor has to pass
 * through tt_commit before it counts.
 */
#include "accounting/frmxssk.h"
#include "accounting/celleditor.h"
#include "accounting/cellmoney.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "dialogs/frmdate.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "documents/documents_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include "platform/window/registry.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

using dao::Money;

namespace {

// The order must match the headers in window_text and the arrays in show_rows. Range tests depend
// on it too: columns up to cWk get the document colour, and columns from cHj on are right aligned.
// cCols is last, so it equals the number of columns.
enum Col { cRq, cDrlsh, cDwlsh, cQx, cHj, cYk, cQl, cWk, cBc, cMark, cBcql, cBh, cCols };
const QColor kDoc(0xC0, 0xC0, 0xFF), kTotal(0x80, 0x80, 0xFF);

// Both tables are filled by position, so a field added here needs a value at the same place in
// each of them.
struct WindowText {
    const char *name, *caption, *bh, *bhLabel, *mc, *mcLabel, *get, *context, *load, *ye, *yeLabel, *zd, *zdText, *qx,
        *qxText, *ck, *ckText, *ok, *exit, *exitText, *question;
    QStringList headers;
};

const WindowText& window_text(SettleKind k)
{
    static const WindowText xssk{"frmxssk", "单据收款", "cmbkhbh", "客户编号：", "cmbkh", "客户名称：", "cmdgetkh",
                                 "销售收款", "&R读取单据", "txtskhye", "收款后余额：", "cmdzdsk", "&A自动收款", "cmdqxsk",
                                 "&B取消收款", "cmdckxsd", "&L查看销售单", "&Y确 认", "cmdcancel", "&C取 消",
                                 "你确认要退出销售收款吗?",
                                 {"日期", "当日流水号", "客户流水号", "收款期限", "总金额", "已收金额", "去零金额",
                                  "未收金额", "本次收款", "收款", "本次去零", "批发单编号"}};
    static const WindowText cgfk{"frmcgfk", "单据付款", "cmbgysbh", "供应商编号：", "cmbgys", "供应商名称：",
                                 "cmdgetgys", "采购付款", "&R读取单据", "txtfkhye", "付款后余额：", "cmdzdfk",
                                 "&A自动付款", "cmdqxfk", "&B取消付款", "cmdckcgd", "&L查看采购单", "&Y保 存",
                                 "cmdclose", "&C关 闭", "你确认要退出采购付款吗?",
                                 {"日期", "当日流水号", "供应商流水号", "付款期限", "总金额", "已付金额", "去零金额",
                                  "未付金额", "本次付款", "付款", "本次去零", "进货单编号"}};
    return k == SettleKind::Xssk ? xssk : cgfk;
}

// Pads with zeros to at least seven digits: 42 becomes 0000042, and a longer number is kept whole.
QString serial(qint64 n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); }

} // namespace

frmxssk::frmxssk(SettleKind kind, QWidget* parent) : ChildWindow(QString::fromUtf8(window_text(kind).name), parent), kind_(kind)
{
    using platform::addControl;
    const WindowText& t = window_text(kind);
    setWindowTitle(QString::fromUtf8(t.caption));
    resize(platform::twipsToPixels(12600), platform::twipsToPixels(8000));
    auto* lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 4000, 450);
    lbmain->setText(QString::fromUtf8(t.caption));
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 8000, 90, 3000, 450);
    txtdqgh->show();
    auto label = [this](const char* s, int left, int top) {
        auto* l = new QLabel(QString::fromUtf8(s), this);
        platform::placeAt(l, left, top, 1300, 300);
        l->show();
    };
    auto combo = [this](const char* name, int left) {
        auto* c = addControl<QComboBox>(this, name, left, 650, 2000, 300);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        bind_cmb_auto(c);
        return c;
    };
    auto amountBox = [this](const char* name, int left, int top) {
        auto* b = addControl<QLineEdit>(this, name, left, top, 2000, 300);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        b->setStyleSheet(QStringLiteral("background:#e0e0e0"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto button = [this](const char* name, const char* s, int left, int top, int width) {
        auto* b = addControl<QPushButton>(this, name, left, top, width, 375);
        b->setText(QString::fromUtf8(s));
        b->setAutoDefault(false);
        return b;
    };
    auto icon = [this](const char* name, int left, int top) {
        auto* b = addControl<QToolButton>(this, name, left, top, 330, 330);
        b->setText(QStringLiteral("…"));
        return b;
    };
    label(t.bhLabel, 120, 650);
    cmbbh = combo(t.bh, 1400);
    label(t.mcLabel, 3500, 650);
    cmbmc = combo(t.mc, 4800);
    cmdget = icon(t.get, 6850, 635);
    cmdget->setToolTip(QStringLiteral("选择"));
    cmdload = button("cmdload", t.load, 7300, 620, 1200);
    chkalldj = addControl<QCheckBox>(this, "chkalldj", 10800, 650, 1500, 300);
    chkalldj->setText(QStringLiteral("所有单据"));
    label("可用总金额：", 120, 1050);
    txtkyzje = amountBox("txtkyzje", 1400, 1050);
    label(t.yeLabel, 3500, 1050);
    txtye = amountBox(t.ye, 4800, 1050);
    label("日  期：", 120, 1450);
    txtsj1 = addControl<QLineEdit>(this, "txtsj1", 1400, 1450, 2000, 300);
    imgsj1 = icon("imgsj1", 3420, 1435);
    imgsj1->setFocusPolicy(Qt::NoFocus);
    cmdzd = button(t.zd, t.zdText, 5700, 1420, 1250);
    cmdqx = button(t.qx, t.qxText, 7000, 1420, 1250);
    cmdck = button(t.ck, t.ckText, 8300, 1420, 1400);
    cmdok = button("cmdok", t.ok, 9750, 1420, 1100);
    cmdexit = button(t.exit, t.exitText, 10900, 1420, 1100);
    msf = addControl<platform::FlexGrid>(this, "msf", 120, 1900, 12200, 5600);
    tt = addControl<QLineEdit>(this, "tt", 0, 0, 1000, 300);
    tt->setFrame(false);
    tt->hide();
    // Return and key 0 both commit the cell; other keys reported by the editor do nothing here.
    bind_cell_editor(tt, [this](int key) {
        if (key == platform::vbKeyReturn || key == 0) tt_commit();
    });
    QWidget* order[] = {cmbbh, cmbmc, cmdget, cmdload, txtsj1, msf, cmdzd, cmdqx, cmdck, cmdok, cmdexit};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    set_cmb_height(this);

    for (int i = 1; i <= (kind == SettleKind::Xssk ? g_khxx.count() : g_gysxx.count()); ++i) {
        cmbbh->addItem(kind == SettleKind::Xssk ? g_kh_bh(i) : g_gys_bh(i));
        cmbmc->addItem(kind == SettleKind::Xssk ? g_kh_mc(i) : g_gys_mc(i));
    }
    // Each list is sorted on its own, so the same index in the two boxes does not mean the same
    // partner. Code and name have to be matched through the check functions, not by index.
    cmbbh->model()->sort(0);
    cmbmc->model()->sort(0);
    // Adding the first item to an empty combo box selects it, so both boxes are blanked after
    // filling.
    cmbbh->setCurrentText({});
    cmbmc->setCurrentText({});
    txtsj1->setText(long_date_text(QDate::currentDate()));
    set_msf_bt();

    // 查对键入的那个框，填另一个框；另一个框只显示，离开它时不查对
    dw = new TypedBoxes(cmbbh, cmbmc);
    auto checkName = [this] {
        if (cmbmc->currentText().isEmpty() || !dw->isTyped(cmbmc)) return;
        kind_ == SettleKind::Xssk ? check_khmc(cmbmc, cmbbh) : check_gysmc(cmbmc, cmbbh);
    };
    auto checkCode = [this] {
        if (cmbbh->currentText().isEmpty() || !dw->isTyped(cmbbh)) return;
        kind_ == SettleKind::Xssk ? check_khbh(cmbmc, cmbbh) : check_gysbh(cmbmc, cmbbh);
    };
    connect(cmbmc, &QComboBox::activated, this, checkName);
    on_leaving_box(cmbmc, checkName, checkName);
    connect(cmbbh, &QComboBox::activated, this, checkCode);
    on_leaving_box(cmbbh, checkCode, checkCode);
    connect(cmdget, &QToolButton::clicked, this, [this] { cmdget_Click(); });
    connect(cmdload, &QPushButton::clicked, this, [this] { load_wjdj(); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { frmdate::popup(imgsj1, txtsj1); });
    connect(cmdck, &QPushButton::clicked, this, [this] { cmdck_Click(); });
    connect(cmdzd, &QPushButton::clicked, this, [this] {
        s_.autoAllocate();
        show_rows();
    });
    connect(cmdqx, &QPushButton::clicked, this, [this] {
        s_.cancel();
        show_rows();
    });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { cmdexit_Click(); });
    platform::cancelButton(this, cmdexit);
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
    connect(msf, &platform::FlexGrid::keyDown, this, [this](int key, int) { msf_KeyDown(key); });
    // The editor was placed over its cell when it opened and does not move with the grid, so
    // scrolling commits it before it can cover a different cell.
    connect(msf, &platform::FlexGrid::scrolled, this, [this] {
        if (!tt->isHidden()) tt_commit();
    });
}

// Leaves just the header row. cBh gets width 0: the document number is still written to each row
// but the user does not see the column.
void frmxssk::set_msf_bt()
{
    msf->clear();
    msf->setRows(1);
    msf->setCols(cCols);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList& h = window_text(kind_).headers;
    for (int c = 0; c < cCols; ++c) {
        msf->setTextMatrix(0, c, h[c]);
        msf->setColWidth(c, c == cRq ? 1500 : c == cMark ? 500 : c == cBh ? 0 : 1000);
        msf->setColAlignment(c, c >= cHj ? 6 : 0);
    }
}

void frmxssk::show_rows()
{
    const int n = int(s_.docs.size());
    // With no documents the balance boxes are not touched here; load_wjdj has cleared them
    // beforehand.
    if (n == 0) return set_msf_bt();
    // One row for the header and one for the total: 3 documents give 5 rows, with the total in row
    // 4.
    msf->setRows(n + 2);
    for (int r = 1; r <= n; ++r) {
        const SettleDoc& d = s_.docs[size_t(r - 1)];
        const QString cells[] = {d.rq, serial(d.drlsh), serial(d.dwlsh), d.qx, money_text(d.hj), money_text(d.yk),
                                 money_text(d.ql), money_text(d.wk)};
        for (int c = 0; c <= cWk; ++c) msf->setTextMatrix(r, c, cells[c]);
        set_money_cell(*msf, r, cBc, d.bc, !d.marked);
        msf->setTextMatrix(r, cMark, d.marked ? QStringLiteral("*") : QString());
        set_money_cell(*msf, r, cBcql, d.bcql, true);
        msf->setTextMatrix(r, cBh, QString::number(d.bh));
        for (int c = 0; c < cCols; ++c) msf->setCellBackColor(r, c, c <= cWk ? kDoc : QColor(Qt::white));
    }
    const int t = n + 1;
    // One entry per column in Col order; the empty ones are columns that have no sum.
    const QString total[cCols] = {QStringLiteral(" 合  计 "), {}, {}, {}, money_text(s_.sum(&SettleDoc::hj)),
                                  money_text(s_.sum(&SettleDoc::yk)), money_text(s_.sum(&SettleDoc::ql)),
                                  money_text(s_.sum(&SettleDoc::wk)), money_text(s_.sum(&SettleDoc::bc)), {},
                                  money_text(s_.sum(&SettleDoc::bcql)), {}};
    for (int c = 0; c < cCols; ++c) {
        msf->setTextMatrix(t, c, total[c]);
        msf->setCellBackColor(t, c, kTotal);
    }
    // An amount that is not known is shown as blank, so that it cannot be taken for zero.
    txtkyzje->setText(s_.known ? money_text(s_.kyzje) : QString());
    txtye->setText(s_.known ? money_text(s_.ye) : QString());
}

void frmxssk::load_wjdj()
{
    // 先清掉：没读到单据、出错时框里不留上一个往来单位的数，保存也无从写起
    s_ = Settlement{};
    s_.kind = kind_;
    txtkyzje->clear();
    txtye->clear();
    set_msf_bt();
    auto s = load_settlement(kind_, dw->partner(), chkalldj->isChecked());
    // Nothing was loaded: s_ stays the empty Settlement set above, and the grid keeps just its
    // header.
    if (!s) return;
    s_ = std::move(*s);
    // 两个框显示认出的那一行；认不出时键入的框留着，另一个清空
    if (!s_.dwbh.isEmpty()) dw->show({s_.dwbh, s_.dwmc});
    else if (!s_.typed.text.isEmpty()) dw->clearOther();
    show_rows();
}

void frmxssk::cmdget_Click()
{
    const QString context = QString::fromUtf8(window_text(kind_).context);
    const bool picked = kind_ == SettleKind::Xssk ? frmgetkh::pick(this, context) : frmgetgys::pick(this, context);
    if (picked) dw->setBox(lists::TypedBox::Code);     // 选的是那一行：认它的编号
}

void frmxssk::cmdck_Click()
{
    const int r = msf->row();
    if (r < 1 || r > int(s_.docs.size())) return;      // 表头、合计行
    msf->setCol(cBh);
    // The number comes from s_.docs through the row index, which holds because sorting reorders
    // s_.docs itself and then redraws.
    const long bh = long(s_.docs[size_t(r - 1)].bh);
    kind_ == SettleKind::Xssk ? show_pfd(bh, txtdqgh->text()) : show_jhd(bh, txtdqgh->text());
}

void frmxssk::msf_Click()
{
    // A header click is recognised by the mouse position; for any other click the current row
    // counts.
    const int r = msf->mouseRow() == 0 ? 0 : msf->row();
    const int n = int(s_.docs.size());
    if (r == 0) {       // 表头：按这一列起各列的数排
        const int c0 = msf->col();
        if (n < 2) return;
        auto key = [&](const SettleDoc& d, int c) {
            switch (c) {
            case cDrlsh: return double(d.drlsh);
            case cDwlsh: return double(d.dwlsh);
            case cHj: return d.hj.toDouble();
            case cYk: return d.yk.toDouble();
            case cQl: return d.ql.toDouble();
            case cWk: return d.wk.toDouble();
            case cBc: return d.bc.toDouble();
            case cBcql: return d.bcql.toDouble();
            case cBh: return double(d.bh);
            // The mark column passes an empty string for both documents, so it gives equal keys
            // and the comparison moves on to the next column.
            default: return platform::leadingNumber(c == cRq ? d.rq : c == cQx ? d.qx : QString());
            }
        };
        // Sorts ascending by the clicked column and breaks ties with the columns to its right.
        // Clicking cHj with two documents of 500, one having 200 in cYk and the other 100, puts
        // the one with 100 first. The stable sort keeps the present order when all compared
        // columns are equal.
        std::stable_sort(s_.docs.begin(), s_.docs.end(), [&](const SettleDoc& a, const SettleDoc& b) {
            for (int c = c0; c < cCols; ++c)
                if (key(a, c) != key(b, c)) return key(a, c) < key(b, c);
            return false;
        });
        return show_rows();
    }
    if (r > n) return;  // 合计行
    if (msf->col() == cMark) {
        // Read before toggle changes it, because it decides where the current cell goes
        // afterwards: to cBc if the row was unmarked, to cBcql if it was marked.
        const bool was = s_.docs[size_t(r - 1)].marked;
        s_.toggle(size_t(r - 1));
        show_rows();
        msf->setCol(was ? cBcql : cBc);
        return;
    }
    if (msf->col() == cBc || msf->col() == cBcql) return open_editor();
    tt->clear();
    tt->hide();
}

// Space opens the editor in the two editable columns. Any other key, or Space elsewhere, on a
// document row empties and hides the editor without storing its text from here.
void frmxssk::msf_KeyDown(int keyCode)
{
    const int r = msf->row();
    if (r < 1 || r > int(s_.docs.size())) return;
    if (keyCode == platform::vbKeySpace && (msf->col() == cBc || msf->col() == cBcql)) return open_editor();
    tt->clear();
    tt->hide();
}

// The cell rectangle is relative to the grid while tt is a child of the window, so the grid's
// position is added. The cell is remembered in editRow_ and editCol_ because the current cell may
// have moved on by the time tt_commit runs. The text is selected so that typing replaces it.
void frmxssk::open_editor()
{
    const QRect cell = msf->cellRect();
    tt->setGeometry(msf->x() + cell.x(), msf->y() + cell.y(), cell.width(), cell.height());
    editRow_ = msf->row();
    editCol_ = msf->col();
    tt->setText(msf->text());
    tt->show();
    tt->raise();
    tt->setFocus();
    tt->selectAll();
}

// Stores the editor's amount in the cell where editing began, not in the current cell. A hidden
// editor means nothing is pending, so a repeated call does nothing. The redraw shows the amounts
// s_ holds after the change, including when setBc did not accept the value.
void frmxssk::tt_commit()
{
    if (tt->isHidden()) return;
    // Remembers where the user is now, so that the current cell can be put back after the redraw.
    const int row = msf->row(), col = msf->col();
    // For the header row, 0 - 1 converts to the largest size_t, so the single test against
    // docs.size() rejects both the header and the total row.
    const size_t i = size_t(editRow_ - 1);
    if (i < s_.docs.size()) {
        const auto v = typed_money(*msf, editRow_, editCol_, tt);
        if (!v) return;                         // 不收：格与余额不动
        if (editCol_ == cBc) s_.setBc(i, *v);   // 超过可用的钱时不收，不提示
        else s_.setBcql(i, *v);
    }
    tt->hide();
    show_rows();
    msf->setRow(row);
    msf->setCol(col);
}

// Commits an open editor first, so that an amount still being typed is part of what is saved. Any
// outcome other than Refused reloads the documents, which replaces s_ and the allocation on
// screen.
void frmxssk::cmdok_Click()
{
    QCoreApplication::processEvents();
    if (!tt->isHidden()) tt_commit();
    const QDate rq = parse_date_text(txtsj1->text());
    const SettleSave saved = save_settlement(s_, dw->partner(), rq, txtdqgh->text());
    if (saved == SettleSave::Refused) {
        // The cursor goes to the date box only when documents are loaded and the balance is not
        // negative, which leaves the invalid date as something to correct there.
        if (s_.docs.size() && s_.ye >= Money() && !rq.isValid()) txtsj1->setFocus();
        return;
    }
    load_wjdj();
}

void frmxssk::cmdexit_Click() { close(); }

bool frmxssk::confirmClose()
{
    // Any answer other than No lets the window close.
    return ui::msgbox(QString::fromUtf8(window_text(kind_).question), ui::vbYesNo, ui::kPromptTitle) != ui::vbNo;
}

void frmxssk::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}

// The code has to be shown and marked as the typed box before load_wjdj, because loading asks dw
// for the partner. The cast also accepts a frmcgfk, which derives from frmxssk; the result is null
// when no such window was opened.
frmxssk* open_settlement(SettleKind kind, const QString& dwbh, const QString& dqgh, const QString& rq)
{
    auto* w = dynamic_cast<frmxssk*>(platform::openWindow(QString::fromUtf8(window_text(kind).name)));
    if (!w) return nullptr;
    w->txtdqgh->setText(dqgh);
    w->dw->show({dwbh, QString()});
    w->dw->setBox(lists::TypedBox::Code);
    w->load_wjdj();
    w->txtsj1->setText(rq);
    return w;
}
