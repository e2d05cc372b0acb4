/*
 * Gives report windows their common frame: title, buttons, filter boxes, the grid, and the
 * refresh, print, sort and chart actions. A derived window adds the boxes it needs and supplies
 * grid_columns() and fill(); refresh checks the partner, prepares the header and runs fill() under
 * a FillRun. run_ points to that FillRun while it works, and since events still run then, the
 * other actions test it first. cols_ and marks_ describe the rows now in the grid and are shared
 * by adding, summing, sorting and drill-down.
 */
#include "reportframe/report_window.h"
#include "accounting/celleditor.h"
#include "common/combo.h"
#include "common/dateformats.h"
#include "common/gridwidths.h"
#include "common/partnercheck.h"
#include "common/year_end.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "dialogs/frmdate.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmgyslb.h"
#include "dialogs/frmkhlb.h"
#include "dialogs/frmsplb.h"
#include "dialogs/tb_data.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace report {

using platform::addControl;

ReportWindow::ReportWindow(const QString& name, const QString& title, QWidget* parent)
    : ChildWindow(name, parent), printTitle_(title)
{
    openMaximized = true;
    setWindowTitle(title);
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(9000));
    lbmain = addControl<QLabel>(this, "lbmain", 225, 135, 6000, 450);
    lbmain->setText(title);
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 10530, 180, 1300, 300);
    txtdqgh->show();
    cmdref = add_button("cmdref", QStringLiteral("&F刷 新"), 45);
    // Enter presses refresh, which is also what settles a partner typed but not yet checked.
    cmdref->setDefault(true);
    cmdprn = add_button("cmdprn", QStringLiteral("&P打印、导出为文件"), 4995, 1770);
    msf = addControl<platform::FlexGrid>(this, "msf", 0, 1935, 11895, 6675);
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
}

void ReportWindow::set_grid_top(int top)
{
    // The bottom edge stays at 8610 twips: top 1935 gives height 6675 and top 2400 gives 6210. The
    // height does not go below 1000.
    platform::placeAt(msf, 0, top, 11895, std::max(1000, 8610 - top));
}

void ReportWindow::place_print(int left, int width) { platform::placeAt(cmdprn, left, 630, width, 375); }

QPushButton* ReportWindow::add_button(const char* name, const QString& caption, int left, int width)
{
    auto* b = addControl<QPushButton>(this, name, left, 630, width, 375);
    b->setText(caption);
    // Without this a focused button could take over Enter from refresh.
    if (qstrcmp(name, "cmdref") != 0) b->setAutoDefault(false);
    // The list is handed to FillRun, which disables these buttons while the grid is being filled.
    buttons_ << b;
    return b;
}

QLabel* ReportWindow::add_label(const char* name, const QString& text, int left, int top, int width)
{
    auto* l = addControl<QLabel>(this, name, left, top, width, 270);
    l->setText(text);
    return l;
}

namespace {

// 框前的标签：量出文字要的宽度，右边靠着框（左边的空不够时从窗口左边起）
QLabel* label_before(QWidget* w, const char* name, const QString& text, int boxLeft, int top)
{
    // Created with no width, because the width is known only after the text is set and measured.
    auto* l = addControl<QLabel>(w, name, 0, top, 0, 270);
    l->setText(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = l->sizeHint().width();
    const int right = platform::twipsToPixels(boxLeft) - 2;
    // The right edge sits two pixels before the box. A text too long for the space starts at 0 and
    // runs past that edge.
    l->setGeometry(std::max(0, right - width), l->y(), width, l->height());
    return l;
}

QComboBox* add_combo(QWidget* w, const char* name, int left, int top, int width)
{
    auto* c = addControl<QComboBox>(w, name, left, top, width, 300);
    c->setEditable(true);
    // Typed text stays in the edit field and is not added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    bind_cmb_auto(c);
    return c;
}

void fill_sorted(QComboBox* c, const QStringList& items)
{
    QStringList sorted = items;
    sorted.sort(Qt::CaseInsensitive);
    c->clear();
    c->addItems(sorted);
    // Adding items to an empty combo box selects the first one; this clears it so that no filter
    // is set at the start.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

} // namespace

void ReportWindow::add_partner(Partner p, int top, int codeLeft, int nameLeft, const QString& context)
{
    const bool kh = p == Partner::Customer;
    label_before(this, "lbbh", kh ? QStringLiteral("客户编号：") : QStringLiteral("供应商编号："), codeLeft, top + 15);
    cmbbh = add_combo(this, kh ? "cmbkhbh" : "cmbgysbh", codeLeft, top, 2130);
    label_before(this, "lbmc", kh ? QStringLiteral("客户名称：") : QStringLiteral("供应商名称："), nameLeft, top + 15);
    cmbmc = add_combo(this, kh ? "cmbkh" : "cmbgys", nameLeft, top, 2265);
    cmdget = addControl<QToolButton>(this, kh ? "cmdgetkh" : "cmdgetgys", nameLeft + 2295, top, 330, 285);
    cmdget->setText(QStringLiteral("…"));
    buttons_ << cmdget;

    QStringList codes, names;
    if (kh) {
        // These lists count from 1, so the loop includes count().
        for (int i = 1; i <= g_khxx.count(); ++i) codes << g_kh_bh(i), names << g_kh_mc(i);
    } else {
        for (int i = 1; i <= g_gysxx.count(); ++i) codes << g_gys_bh(i), names << g_gys_mc(i);
    }
    // Codes and names are sorted separately, so the same index in the two boxes does not mean the
    // same partner.
    fill_sorted(cmbbh, codes);
    fill_sorted(cmbmc, names);

    partner_ = p;
    typed_ = new TypedBoxes(cmbbh, cmbmc);
    for (QComboBox* box : {cmbmc, cmbbh}) {
        auto check = [this, box] {
            // Only the box that was typed in is settled, so leaving the other one does not start a
            // check.
            if (typed_->isTyped(box)) partner_or_refuse();
        };
        connect(box, &QComboBox::activated, this, check);
        on_leaving_box(box, check, [] {});       // 回车按刷新，刷新查对
    }
    connect(cmdget, &QToolButton::clicked, this, [this, kh, context] {
        // After a successful pick the code box is marked as the typed one, so the next check works
        // from the code. A cancelled pick leaves the mark as it was.
        if (kh ? frmgetkh::pick(this, context) : frmgetgys::pick(this, context)) typed_->setBox(lists::TypedBox::Code);
    });
}

bool ReportWindow::partner_or_refuse()
{
    // A window without partner boxes has no typed_ and passes. Otherwise the result of
    // settle_partner decides whether the calling action goes on.
    return !typed_ || settle_partner(*typed_, partner_ == Partner::Customer ? PartnerKind::Customer : PartnerKind::Supplier);
}

ReportWindow* ReportWindow::open_drill(const QString& name)
{
    // Gives null when the partner is refused or no report window results, so callers must test the
    // pointer.
    return partner_or_refuse() ? open_report(name) : nullptr;
}

void ReportWindow::add_category(Partner p, const char* name, const QString& label, int left, int top, bool picker,
                                const QString& context)
{
    const bool kh = p == Partner::Customer;
    label_before(this, "lblb", label, left, top + 15);
    cmblb = add_combo(this, name, left, top, 1770);
    QStringList names;
    const auto& list = kh ? g_khlb : g_gyslb;
    for (int i = 1; i <= list.count(); ++i) names << list.at(i).mc;
    fill_sorted(cmblb, names);
    // Without a picker cmdgetlb is not set here.
    if (!picker) return;
    cmdgetlb = addControl<QToolButton>(this, kh ? "cmdgetkhlb" : "cmdgetgyslb", left + 1800, top, 330, 285);
    cmdgetlb->setText(QStringLiteral("…"));
    buttons_ << cmdgetlb;
    connect(cmdgetlb, &QToolButton::clicked, this, [this, kh, context] {
        kh ? frmkhlb::pick(this, context) : frmgyslb::pick(this, context);
    });
}

QComboBox* ReportWindow::add_goods_category(int left, int top, const QString& context)
{
    label_before(this, "lbsplb", QStringLiteral("商品类别："), left, top + 15);
    // The box is returned to the caller and not kept in cmblb, which belongs to the partner
    // category.
    auto* box = add_combo(this, "cmblb", left, top, 1770);
    QStringList names;
    for (int i = 1; i <= g_splb.count(); ++i) names << g_splb_mc(i);
    fill_sorted(box, names);
    auto* pick = addControl<QToolButton>(this, "cmdgetsplb", left + 1800, top, 330, 285);
    pick->setText(QStringLiteral("…"));
    buttons_ << pick;
    connect(pick, &QToolButton::clicked, this, [this, context] { frmsplb::pick(this, context); });
    return box;
}

namespace {

// 双击文字框时按它的选择按钮
class DoubleClickBox : public QObject {
public:
    // The filter is a child of the box and is destroyed with it, so the caller keeps no pointer to
    // it.
    DoubleClickBox(QLineEdit* box, QToolButton* button) : QObject(box), button_(button) { box->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick && button_->isEnabled()) button_->click();
        // The event is passed on, so the box still handles the double click itself.
        return false;
    }

private:
    QToolButton* button_;
};

} // namespace

QLineEdit* ReportWindow::add_goods_code(int left, int top, const QString& context)
{
    label_before(this, "lbspbh", QStringLiteral("商品编号："), left, top);
    auto* box = addControl<QLineEdit>(this, "txtspbh", left, top, 1770, 270);
    auto* pick = addControl<QToolButton>(this, "cmdgetspbh", left + 1800, top, 330, 270);
    pick->setText(QStringLiteral("…"));
    buttons_ << pick;
    connect(pick, &QToolButton::clicked, this, [this, context] { frmgetsp::pick(this, context); });
    new DoubleClickBox(box, pick);
    return box;
}

// An empty label2 leaves only one date box, and a negative top2 puts the second date on the line
// of the first.
void ReportWindow::add_dates(int top1, const QString& label1, int left1, const QString& label2, int left2, int top2)
{
    auto date = [this](const QString& label, const char* labelName, const char* name, const char* imgName, int left,
                       int top) {
        label_before(this, labelName, label, left, top);
        auto* box = addControl<QLineEdit>(this, name, left, top, 2130, 270);
        box->setText(long_date_text(QDate::currentDate()));
        auto* img = addControl<QToolButton>(this, imgName, left + 2160, top, 300, 270);
        img->setText(QStringLiteral("…"));
        connect(img, &QToolButton::clicked, this, [img, box] {
            // The calendar does not open for a disabled box, whose date is not meant to be
            // changed.
            if (box->isEnabled()) frmdate::popup(img, box);
        });
        return std::pair{box, img};
    };
    std::tie(txtsj1, imgsj1) = date(label1, "lbsj1", "txtsj1", "imgsj1", left1, top1);
    if (!label2.isEmpty())
        std::tie(txtsj2, imgsj2) = date(label2, "lbsj2", "txtsj2", "imgsj2", left2, top2 < 0 ? top1 : top2);
}

void ReportWindow::add_machine_box(int left, int top)
{
    label_before(this, "lb28", QStringLiteral("机器编号："), left, top);
    txtjqbh_report = addControl<QLineEdit>(this, "txtjqbh_report", left, top, 1275, 270);
    txtjqbh_report->setAlignment(Qt::AlignRight);
}

std::optional<QDate> ReportWindow::date_or_refuse(const QLineEdit* box, const QString& message) const
{
    // A missing box is treated like an unreadable date and leads to the caller's message.
    const QDate d = box ? parse_date_text(box->text()) : QDate();
    // A valid date can still be refused because of the year-end closing. That message has been
    // shown by then, so the caller just stops on an empty result.
    if (d.isValid()) return year_end_or_refuse(d) ? std::optional(d) : std::nullopt;
    ui::msgbox(message, ui::vbOKOnly, QStringLiteral("提示"));
    return std::nullopt;
}

bool ReportWindow::year_end_or_refuse(const QDate& from) const { return !refused(year_end_refusal(from)); }

// True means a reason was given and has been shown; an empty reason shows nothing and gives false.
bool ReportWindow::refused(const QString& why) const
{
    if (why.isEmpty()) return false;
    ui::msgbox(why, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
    return true;
}

std::optional<std::pair<QDate, QDate>> ReportWindow::period_or_refuse() const
{
    const QDate s = txtsj1 ? parse_date_text(txtsj1->text()) : QDate();
    const QDate e = txtsj2 ? parse_date_text(txtsj2->text()) : QDate();
    // Only the start date is checked against the closing, while both dates must be readable.
    if (s.isValid() && e.isValid()) return year_end_or_refuse(s) ? std::optional(std::pair{s, e}) : std::nullopt;
    ui::msgbox(QStringLiteral("请先输入需汇总的时间段。"), ui::vbOKOnly, QStringLiteral("提示"));
    return std::nullopt;
}

QString ReportWindow::partner_code() const { return cmbbh ? cmbbh->currentText() : QString(); }

void ReportWindow::add(const Row& row) { append_row(msf, row); }

void ReportWindow::subtotal(const QString& label) { append_subtotal(msf, cols_, marks_, label); }

void ReportWindow::total(const QString& label, const QColor& colour, int labelCol)
{
    append_total(msf, cols_, marks_, label, colour, labelCol);
}

void ReportWindow::fixed_row(const Row& row, bool isTotal, int firstColouredCol)
{
    append_fixed(msf, marks_, row, isTotal ? kTotalColour : kSubtotalColour, firstColouredCol);
    // Makes the total row current, as append_total does; subtotals leave the current row alone.
    if (isTotal) msf->setRow(msf->rows() - 1);
}

void ReportWindow::add_fixed(const Row& row, const QColor& colour, int firstColouredCol)
{
    append_fixed(msf, marks_, row, colour, firstColouredCol);
}

void ReportWindow::cmdref_Click()
{
    // A refresh triggered from the events of a running fill is dropped. The partner is settled
    // before may_refresh() is asked, so that check sees the final code.
    if (run_ || !partner_or_refuse() || !may_refresh()) return;
    cols_ = grid_columns();
    // A window that keeps its rows still gets a new header when the grid has fewer rows than the
    // header needs, for example one row where title2 calls for two.
    if (!keeps_rows() || msf->rows() < header_rows(cols_)) {
        // The marks go before the rows do; otherwise old sum rows would be skipped among the new
        // data.
        marks_.reset();
        if (!rememberWidths_ || !check_msf_init(msf)) {
            set_header(msf, cols_);
            // Must follow set_header, which writes the declared widths and would overwrite the
            // remembered ones.
            if (rememberWidths_) load_msf_width(msf, objectName(), QStringLiteral("msf"));
        }
    }
    {
        // The inner block ends the FillRun, restoring grid and buttons, before a pending close is
        // carried out.
        FillRun run(msf, buttons_, hourglass_);
        run_ = &run;
        dao::guarded(dao::Reads, [&] { fill(run); });
        // Cleared while the object still exists, so run_ does not point to a destroyed FillRun.
        run_ = nullptr;
    }
    // Closing is left to the event loop, so the window is not closed from inside its own click
    // handler.
    if (closePending_) QTimer::singleShot(0, this, [this] { close(); });
}

void ReportWindow::closeEvent(QCloseEvent* e)
{
    // Closing during a fill would take the grid away from under it. The fill is told to stop, the
    // close is refused for now, and cmdref_Click repeats it when the fill has ended.
    if (run_) {
        run_->stop();
        closePending_ = true;
        e->ignore();
        return;
    }
    if (rememberWidths_) save_msf_width(msf, objectName(), QStringLiteral("msf"));
    ChildWindow::closeEvent(e);
}

void ReportWindow::showEvent(QShowEvent* e)
{
    // The first showing draws an empty grid with its header. If a refresh came before it, cols_ is
    // already filled and the rows are left alone.
    if (cols_.isEmpty() && !run_) {
        cols_ = grid_columns();
        set_header(msf, cols_);
    }
    ChildWindow::showEvent(e);
}

QString ReportWindow::print_subtitle() const
{
    // A date box the window does not have contributes an empty text.
    return print_from + (txtsj1 ? txtsj1->text() : QString()) + print_joint + (txtsj2 ? txtsj2->text() : QString());
}

void ReportWindow::cmdprn_Click()
{
    if (run_ || !partner_or_refuse()) return;
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, print_title(), print_subtitle(), QString());
    ui::showModal(&f);
}

void ReportWindow::msf_Click()
{
    // Only the top header row sorts; a click on the second header row or on data does nothing
    // here.
    if (run_ || !header_sort || msf->mouseRow() != 0) return;
    const int col = msf->mouseCol();
    bool descending = false;
    if (alternating_sort && col >= 0) {
        // The direction is remembered per column and starts ascending. Clicking column 3, then 1,
        // then 3 again sorts ascending, ascending, descending.
        if (descending_.size() <= col) descending_.resize(col + 1, false);
        descending = descending_[col];
        descending_[col] = !descending;
    }
    sort_by_column(msf, cols_, marks_, col, descending);
}

std::optional<QString> ReportWindow::selected_key(int keyCol) const
{
    const auto r = data_row(msf, marks_, keyCol);
    if (!r) return std::nullopt;
    // The text is returned as it stands in the cell; data_row trims it only to see whether it is
    // empty.
    return msf->textMatrix(*r, keyCol);
}

void ReportWindow::chart(bool askRows, const QString& title, const QList<int>& valueCols, const QStringList& series,
                         int labelCol)
{
    // Charts read the grid, so they wait until no fill is running and the partner is settled.
    if (run_ || !partner_or_refuse()) return;
    dialogs::chart_button(this, *msf, askRows, title, valueCols, series, labelCol);
}

void ReportWindow::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    // The grid is fitted after the base class has dealt with the new size.
    fit_grid(this, msf);
}

ReportWindow* open_report(const QString& name)
{
    // A window of another type gives null through the cast, the same as no window at all.
    return dynamic_cast<ReportWindow*>(platform::openWindow(name));
}

} // namespace report
