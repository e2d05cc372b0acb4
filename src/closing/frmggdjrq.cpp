/*
 * Lists the documents returned by closing::load_ggdrrq, lets the user give marked rows a new date,
 * and saves these dates together later. items_ holds the rows in grid order, marks_ the marked
 * grid rows, and given_ the unsaved dates by document key. Reloading or changing the category
 * rebuilds the first two, while given_ carries the dates across. “更 改” only records a date in
 * memory; save_given is the step that hands it on for writing.
 */
#include "closing/frmggdjrq.h"
#include "accounting/activation.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "dialogs/frmdate.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_print.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using masterdata::caption;

namespace {
// The hexadecimal form is ordered blue, green, red: FF is the blue part and both C0 are green and
// red, which gives a pale blue.
const QColor kSelected(0xC0, 0xC0, 0xFF);      // &HFFC0C0
}

frmggdjrq::frmggdjrq() : ChildWindow(QStringLiteral("frmggdjrq"))
{
    openMaximized = true;
    setWindowTitle(QStringLiteral("更改单据日期"));
    resize(platform::twipsToPixels(12000), platform::twipsToPixels(6600));
    lbmain = masterdata::title_label(this, QStringLiteral("更改单据日期"), 240, 150, 4000);
    masterdata::style_staff_label(txtdqgh, 7200, 240);
    txtdqgh->show();
    caption(this, QStringLiteral("单据类别："), 240, 900, 1100);
    cmbdjlb = platform::addControl<QComboBox>(this, "cmbdjlb", 1340, 870, 1800, 300);
    caption(this, QStringLiteral("更改日期："), 3300, 900, 1100);
    // 日期框放得下带时刻的长日期
    txtsj = platform::addControl<QLineEdit>(this, "txtsj", 4400, 870, 2300, 300);
    imgsj1 = platform::addControl<QToolButton>(this, "imgsj1", 6700, 870, 300, 300);
    imgsj1->setText(QStringLiteral("…"));
    imgsj1->setFocusPolicy(Qt::NoFocus);
    cmdok = platform::addControl<QPushButton>(this, "cmdok", 7150, 840, 1215, 375);
    cmdok->setText(QStringLiteral("更 改"));
    cmdsave = platform::addControl<QPushButton>(this, "cmdsave", 8490, 840, 1215, 375);
    cmdsave->setText(QStringLiteral("保存修改"));
    cmdprn = platform::addControl<QPushButton>(this, "cmdprn", 9830, 840, 1900, 375);
    cmdprn->setText(QStringLiteral("打印、导出为文件"));
    msf = platform::addControl<platform::FlexGrid>(this, "msf", 240, 1400, 9100, 5000);
    connect(cmbdjlb, &QComboBox::currentTextChanged, this, [this] { load_ggdrrq(); });
    // Marked rows are shown by the cell colours that paint sets; the grid's own highlight would
    // mix with them.
    msf->setHighLight(platform::flexHighlightNever);
    connect(msf, &platform::FlexGrid::clicked, this, &frmggdjrq::msf_Click);
    connect(cmdok, &QPushButton::clicked, this, &frmggdjrq::cmdok_Click);
    connect(cmdsave, &QPushButton::clicked, this, &frmggdjrq::cmdsave_Click);
    connect(imgsj1, &QToolButton::clicked, this, [this] { frmdate::popup(imgsj1, txtsj); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { masterdata::print_grid(msf, QStringLiteral("结帐超期清单")); });
    init_djlb();
    init_ggdr_msf();
    load_ggdrrq();
    // 从别的子窗口换回来时重新列出（别的电脑新导入的也列出，给过的日期留着）；主窗口因提示框关掉而重新激活时不动
    on_child_switch(this, [this] { load_ggdrrq(); });
}

void frmggdjrq::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    // 表格：宽为窗口减去两倍左边距再减 150 缇，高到窗口下边留 500 缇
    const int left = msf->x(), top = msf->y();
    // The width cannot go below 0 in a very narrow window. With the left margin of 240 twips the
    // grid is 2 × 240 + 150 = 630 twips narrower than the window.
    msf->resize(std::max(0, width() - 2 * left - platform::twipsToPixels(150)),
                std::abs(height() - top - platform::twipsToPixels(500)));
}

void frmggdjrq::init_djlb()
{
    txtsj->clear();
    // Clearing and filling the box changes its text, and each change would run load_ggdrrq through
    // currentTextChanged. With signals blocked, the constructor loads once, after the grid has
    // been set up.
    const QSignalBlocker quiet(cmbdjlb);
    cmbdjlb->clear();
    cmbdjlb->setEditable(true);
    cmbdjlb->addItems({QStringLiteral("零售记录"), QStringLiteral("出入金记录"), QStringLiteral("转仓单"), QStringLiteral("盘点记录表"),
                       QStringLiteral("进货总表"), QStringLiteral("批发总表")});
    cmbdjlb->setEditText(QString());
}

void frmggdjrq::init_ggdr_msf()
{
    masterdata::init_grid(msf, {{"序号", 700}, {"名称", 1500}, {"单据编号", 1500}, {"时间", 2200}});
}

void frmggdjrq::load_ggdrrq()
{
    init_ggdr_msf();
    // gone receives the entries that ggdjrq_drop_gone takes out of given_ by comparing it with
    // log. It runs only after a successful read, because against the empty log of a failed one
    // every unsaved date would look gone.
    std::vector<closing::GgdjrqRow> log, gone;
    // 读不成时（已提示）表格空着，给过的日期都留着
    if (dao::guarded(dao::Reads, [&] { log = closing::load_ggdrrq(); })) gone = closing::ggdjrq_drop_gone(given_, log);
    else log.clear();
    items_ = closing::ggdjrq_items(log, cmbdjlb->currentText(), given_);
    // Marks are row numbers, and after a reload or a new category the same number may stand for
    // another document, so none are carried over.
    marks_.reset(int(items_.size()));
    fill();
    if (!gone.empty()) ui::msgbox(closing::ggdjrq_gone_text(gone), ui::vbOKOnly, QStringLiteral("提示"));
}

// 表格的数据行照 items_ 与标记重画
void frmggdjrq::fill()
{
    // Redrawing stays off until all rows are in, so the rebuild does not flicker. One row is kept,
    // the heading in row 0, and the data starts at row 1.
    msf->setRedraw(false);
    msf->setRows(1);
    for (const closing::GgdjrqItem& item : items_) msf->addItem(closing::ggdjrq_cells(item).join('\t'));
    for (int r = 1; r <= int(items_.size()); ++r) paint(r);
    msf->setRedraw(true);
}

void frmggdjrq::paint(int row)
{
    const bool on = marks_.marked(row);
    // Column 0, the sequence number, keeps its own look. An unmarked row gets an invalid QColor,
    // that is, no colour of its own.
    for (int c = 1; c <= 3; ++c) msf->setCellBackColor(row, c, on ? kSelected : QColor());
}

void frmggdjrq::sort(int col)
{
    // order lists old positions in their new sequence: {2, 0, 1} puts the third item first. Each
    // position must occur exactly once, because the items are moved out. marks_ gets the same
    // order, so that marks stay with their documents.
    const std::vector<int> order = closing::ggdjrq_sort_order(items_, col);
    std::vector<closing::GgdjrqItem> sorted;
    for (int i : order) sorted.push_back(std::move(items_[size_t(i)]));
    items_ = std::move(sorted);
    marks_.reorder(order);
    fill();
}

void frmggdjrq::msf_Click()
{
    if (msf->mouseRow() == 0) {
        // A click in the heading row beyond the last column belongs to no column and sorts
        // nothing.
        if (msf->mouseCol() < msf->cols()) sort(msf->mouseCol());
        return;
    }
    masterdata::click_marks(*msf, marks_, [this](int row, bool) { paint(row); });
}

void frmggdjrq::cmdok_Click()
{
    const QDateTime at = parse_date_time_text(txtsj->text());
    if (!at.isValid()) {
        ui::msgbox(closing::ggdjrq_unreadable_text(txtsj->text()), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    std::optional<QDate> first;
    if (!dao::guarded(dao::Reads, [&] { first = first_open_day(); })) return;
    // first is dereferenced only after a refusal, so ggdjrq_date_allowed must not refuse a date
    // when first is empty.
    if (!closing::ggdjrq_date_allowed(at.date(), first)) {
        ui::msgbox(closing::ggdjrq_refusal(*first), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    // Grid rows count from 1 and items_ from 0. The date goes into the item, into given_ and into
    // the grid cell, so sorting and redrawing show it without another read.
    for (int i = 1; i <= int(items_.size()); ++i) {
        if (!marks_.marked(i)) continue;
        closing::GgdjrqItem& item = items_[size_t(i - 1)];
        item.row.sj = at;
        // Keyed by document, so a second date for the same one replaces the first, and only the
        // latest is saved.
        given_[closing::ggdjrq_key(item.row)] = at;
        msf->setTextMatrix(i, 3, closing::ggdjrq_cells(item).at(3));
    }
    ui::msgbox(QStringLiteral("确认操作成功！"), ui::vbOKOnly, QStringLiteral("提示"));
}

void frmggdjrq::cmdsave_Click() { save_given(); }

bool frmggdjrq::save_given()
{
    std::vector<closing::GgdjrqRow> given;
    for (const auto& [key, at] : given_) given.push_back({key.first, key.second, at});
    const std::optional<closing::GgdjrqSaved> saved = closing::save_ggdjrq(given);
    // Nothing has been removed from given_ yet, so after a failed save the dates are still there
    // for another attempt.
    if (!saved) return false;
    // Dates that were written and dates whose documents are gone both leave given_; anything in
    // neither list remains unsaved.
    for (const std::vector<closing::GgdjrqRow>* done : {&saved->written, &saved->gone})
        for (const closing::GgdjrqRow& r : *done) given_.erase(closing::ggdjrq_key(r));
    // The message box runs its own event loop, in which this window can be closed and destroyed.
    // Members may be touched afterwards only if alive still holds.
    const platform::Alive alive(this);
    ui::msgbox(closing::ggdjrq_saved_text(*saved), ui::vbOKOnly, QStringLiteral("提示"));
    if (alive) load_ggdrrq();
    return true;
}

bool frmggdjrq::confirmLeaveChanges()
{
    const platform::Alive alive(this);
    const int answer = ui::msgbox(QStringLiteral("更改过的单据日期还没有保存，要保存吗？\r（否：不保存，给过的日期作废；取消：回到更改单据日期）"),
                                  ui::vbYesNoCancel | ui::vbQuestion, ui::kPromptTitle);
    // 问的时候窗口被关掉了：什么也不存
    if (!alive) return true;
    // True means that leaving may go on. Yes depends on the save, so a failed one keeps the window
    // open; No lets it go at once, and Cancel gives false.
    if (answer == ui::vbYes) return save_given();
    return answer == ui::vbNo;
}
