/*
 * Lets the user pick columns, their order, rows and page settings for a grid report, then prints,
 * previews or exports it. get_data() attaches the source grid and fills the column list and row
 * range; later changes start a timer that makes show_yk() work out the paper advice again. The
 * action buttons set g_cl_fs and other job globals, do_msf_prn() checks rows and columns, and
 * fr_prn_msf() writes the job data and starts the job. The source grid is read again while the
 * window is open, not copied by get_data().
 */
#include "print/frmprn.h"
#include "print/frmprn_data.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/prn_ui.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prnrender.h"
#include "print/tiber/prntemplate.h"
#include "platform/folders.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/staff.h"
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using platform::FlexGrid;
using platform::leadingNumber;

namespace {

// This text is also the flag itself: chosen_cols() takes a column only if its cell equals it.
const QString kYes = QStringLiteral("是");
// 窗口的大小、说打印宽度的标签与下面一排按钮的位置（缇）：说明长时标签加高，按钮下移，窗口加高
constexpr int kWidth = 11700, kHeight = 8400;
// The advice label has 720 twips, or 48 pixels, and ends at 7470, just above the buttons at 7500.
// fit_yk() starts from these values when the text needs more room.
constexpr int kYkTop = 6750, kYkHeight = 720, kButtonsTop = 7500;
const QString kNo = QStringLiteral("否");
// 消息里说的动作：导出成电子表格时说“导出”，其余说“打印”
QString doing() { return g_cl_fs == QStringLiteral("保存文件_excel") ? QStringLiteral("导出") : QStringLiteral("打印"); }

// 文字框旁的上下按钮：向上加一
QScrollBar* upDown(QWidget* parent, const char* name, int left, int top, QLineEdit* buddy)
{
    auto* s = platform::addControl<QScrollBar>(parent, name, left, top, 255, 330);
    s->setOrientation(Qt::Vertical);
    s->setInvertedControls(false);
    s->setInvertedAppearance(true);
    // The box is the context of the connection, so the connection ends with it and the lambda
    // can't use a dead pointer.
    QObject::connect(s, &QScrollBar::valueChanged, buddy, [buddy](int v) { buddy->setText(QString::number(v)); });
    return s;
}

} // namespace

// 说打印宽度时留着的：量过的文字；选的列、字号与标题没变时全部数据行的打印数据（选的行变了只从中取）
struct frmprn::Yk {
    tiber::TableMeasures measures;
    QList<int> cols;
    double fontSize = 0;
    QStringList hz;
    // Has no value until show_yk() first builds it.
    std::optional<tiber::JobData> all;
};

frmprn::frmprn(QWidget* parent) : AskingDialog(parent), yk_(std::make_unique<Yk>())
{
    // The controls and their connections must exist before the values below are set. Those values
    // fire change signals, but the timer isn't started while the window is invisible.
    buildControls();
    // 载入
    fill_printers(cmbprinter);
    for (int i = 5; i <= 30; ++i) cmbfontsize->addItem(QString::number(i));
    cmbfontsize->setCurrentText(QStringLiteral("10"));
    optfx_z->setChecked(true);
    rows_.clear();
    lbmsf_prn_pre->setText(QStringLiteral("0"));
    for (int i = 1; i <= 20; ++i) cmbFR_print_Copies->addItem(QString::number(i));
    cmbFR_print_Copies->setCurrentText(QStringLiteral("1"));
}

// Defined here, where Yk is a complete type, because unique_ptr needs that to delete it.
frmprn::~frmprn() = default;

void frmprn::buildControls()
{
    setWindowTitle(QStringLiteral("报表打印、导出"));
    setFixedSize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight));

    lbmain = addLabel(this, "lbmain", QStringLiteral("报表打印、导出"), 0, 120, kWidth, 540);
    lbmain->setAlignment(Qt::AlignCenter);
    lbmain->setFont(platform::titleFont(font()));

    addLabel(this, "Label2", QStringLiteral("打印列选择："), 150, 750, 3000, 270);
    msfprncol = platform::addControl<FlexGrid>(this, "msfprncol", 150, 1050, 5850, 5100);
    connect(msfprncol, &FlexGrid::clicked, this, &frmprn::msfprncol_Click);
    // Scrolling moves the cell away from under the floating editor, so an open edit is finished
    // first.
    connect(msfprncol, &FlexGrid::scrolled, this, [this] {
        if (tt_yd_prn_pfd->isVisible()) tt_commit();
    });
    tt_yd_prn_pfd = platform::addControl<QComboBox>(this, "tt_yd_prn_pfd", 0, 0, 1200, 330);
    tt_yd_prn_pfd->setEditable(true);
    tt_yd_prn_pfd->hide();
    // In an editable combo box the inner line edit takes the keyboard focus, so filtering the
    // combo box alone would miss Return and the loss of focus.
    tt_yd_prn_pfd->installEventFilter(this);
    tt_yd_prn_pfd->lineEdit()->installEventFilter(this);

    auto wrap = [](QLabel* l) { l->setWordWrap(true); return l; };
    wrap(addLabel(this, "Label12", QStringLiteral("【打印】列：鼠标单击此列，可以决定此列是否打印输出"), 150, 6240, 5850, 510));
    wrap(addLabel(this, "Label13", QStringLiteral("【实际打印顺序】列：鼠标单击此列，输入数字大小，修改打印出来列的顺序"), 150, 6780, 5850, 510));
    wrap(addLabel(this, "Label7", QStringLiteral("说明：每列的打印宽度按列里的文字自动排，不随原报表的列宽；少选几列、改打印方向或字体尺寸可省纸"), 150, 7320, 5850, 510));

    Frame2 = platform::addControl<QGroupBox>(this, "Frame2", 6225, 750, 5325, 1800);
    Frame2->setTitle(QStringLiteral("打印行范围"));
    optarea = platform::addControl<QRadioButton>(Frame2, "optarea", 150, 360, 900, 330);
    optarea->setText(QStringLiteral("从第"));
    optarea->setChecked(true);
    txtrow1 = platform::addControl<QLineEdit>(Frame2, "txtrow1", 1050, 360, 900, 330);
    udrow1 = upDown(Frame2, "udrow1", 1950, 360, txtrow1);
    addLabel(Frame2, "Label6", QStringLiteral("行 到 第"), 2325, 360, 900, 330);
    txtrow2 = platform::addControl<QLineEdit>(Frame2, "txtrow2", 3225, 360, 900, 330);
    udrow2 = upDown(Frame2, "udrow2", 4125, 360, txtrow2);
    addLabel(Frame2, "Label8", QStringLiteral("行"), 4500, 360, 450, 330);
    Optsel = platform::addControl<QRadioButton>(Frame2, "Optsel", 150, 840, 1050, 330);
    Optsel->setText(QStringLiteral("自定义"));
    txtsel = platform::addControl<QLineEdit>(Frame2, "txtsel", 1200, 840, 3900, 330);
    addLabel(Frame2, "Label3", QStringLiteral("（录入格式： 1,2,3,5-12）"), 1200, 1260, 3900, 330);
    lbrow = addLabel(this, "lbrow", QString(), 6225, 2610, 5325, 270);
    connect(optarea, &QRadioButton::toggled, this, &frmprn::rowMode);
    for (QLineEdit* e : {txtrow1, txtrow2}) e->installEventFilter(this);

    auto* frame1 = platform::addControl<QGroupBox>(this, "Frame1", 6225, 2940, 5325, 870);
    frame1->setTitle(QStringLiteral("输出到打印机："));
    cmbprinter = platform::addControl<QComboBox>(frame1, "cmbprinter", 150, 360, 5025, 360);

    auto* frame4 = platform::addControl<QGroupBox>(this, "Frame4", 6225, 3900, 5325, 1800);
    frame4->setTitle(QStringLiteral("打印"));
    addLabel(frame4, nullptr, QStringLiteral("打印份数："), 150, 360, 1200, 360);
    cmbFR_print_Copies = platform::addControl<QComboBox>(frame4, "cmbFR_print_Copies", 1350, 360, 1050, 360);
    addLabel(frame4, nullptr, QStringLiteral("打印方向："), 150, 810, 1200, 360);
    optfx_z = platform::addControl<QRadioButton>(frame4, "optfx_z", 1350, 810, 1050, 360);
    optfx_z->setText(QStringLiteral("纵向"));
    optfx_h = platform::addControl<QRadioButton>(frame4, "optfx_h", 2550, 810, 1050, 360);
    optfx_h->setText(QStringLiteral("横向"));
    addLabel(frame4, nullptr, QStringLiteral("字体尺寸："), 150, 1260, 1200, 360);
    cmbfontsize = platform::addControl<QComboBox>(frame4, "cmbfontsize", 1350, 1260, 1050, 360);

    addLabel(this, nullptr, QStringLiteral("主标题："), 6225, 5880, 900, 360);
    txtmaintitle = platform::addControl<QLineEdit>(this, "txtmaintitle", 7125, 5880, 4425, 360);
    addLabel(this, nullptr, QStringLiteral("副标题："), 6225, 6360, 900, 360);
    txtsectitle = platform::addControl<QLineEdit>(this, "txtsectitle", 7125, 6360, 4425, 360);
    lbyk = addLabel(this, "lbyk", QString(), 6225, kYkTop, 5325, kYkHeight);
    lbyk->setWordWrap(true);
    // 列、方向、字体或行一变就重说打印宽度；接连的几下改动只排一次（长报表第一次量字要半秒左右）
    ykTimer_ = new QTimer(this);
    // Starting a running timer again restarts it, so the 300 ms count from the last change.
    ykTimer_->setSingleShot(true);
    ykTimer_->setInterval(300);
    connect(ykTimer_, &QTimer::timeout, this, &frmprn::show_yk);
    connect(optfx_h, &QRadioButton::toggled, this, [this] {
        // Changes made before the window is visible need no timer, since showEvent() calls
        // show_yk() itself.
        if (isVisible()) ykTimer_->start();
    });
    connect(cmbfontsize, &QComboBox::currentTextChanged, this, [this] {
        if (isVisible()) ykTimer_->start();
    });
    // 打印的行一变（键入、上下箭头、从第与自定义之间切换），张数也变
    for (QLineEdit* e : {txtrow1, txtrow2, txtsel})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (isVisible()) ykTimer_->start();
        });
    connect(optarea, &QRadioButton::toggled, this, [this] {
        if (isVisible()) ykTimer_->start();
    });

    cmdprn = addButton(this, "cmdprn", QStringLiteral("&P打 印"), 6225, kButtonsTop, 975, 600);
    cmdpre = addButton(this, "cmdpre", QStringLiteral("&V打印预览"), 7275, kButtonsTop, 1200, 600);
    cmdouttoexcel = addButton(this, "cmdouttoexcel", QStringLiteral("&O导出成电子表格文件"), 8550, kButtonsTop, 2100, 600);
    cmdclose = addButton(this, "cmdclose", QStringLiteral("&C关 闭"), 10725, kButtonsTop, 825, 600);
    connect(cmdprn, &QPushButton::clicked, this, &frmprn::cmdprn_Click);
    connect(cmdpre, &QPushButton::clicked, this, &frmprn::cmdpre_Click);
    connect(cmdouttoexcel, &QPushButton::clicked, this, &frmprn::cmdouttoexcel_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmprn::reject);

    msf_prn_pre = platform::addControl<FlexGrid>(this, "msf_prn_pre", 0, 0, 150, 150);
    msf_prn_pre->hide();
    lbmsf_prn_pre = addLabel(this, "lbmsf_prn_pre", QString(), 0, 0, 0, 0);
    lbmsf_prn_pre->hide();
}

// Gives 0 while no grid is attached, so it can be called before get_data(). A grid of 12 rows with
// 1 fixed row has 11 data rows.
int frmprn::dataRows() const { return msf_ ? msf_->rows() - msf_->fixedRows() : 0; }

void frmprn::msf_prn_pre_init()
{
    FlexGrid* g = msf_prn_pre;
    g->clear();
    g->setCols(4);
    g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(0);
    const QStringList heads{QStringLiteral("序号"), QStringLiteral("标题01"), QStringLiteral("标题02"), QStringLiteral("标题03")};
    const int widths[] = {500, 1300, 1300, 1300};
    const int aligns[] = {platform::flexAlignCenterCenter, platform::flexAlignLeftCenter,
                          platform::flexAlignCenterCenter, platform::flexAlignRightCenter};
    for (int c = 0; c < 4; ++c) {
        g->setTextMatrix(0, c, heads[c]);
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, aligns[c]);
    }
    // For i = 3 the fields are 3, 值03, 值003 and 值0003, separated by tabs, one for each of the four
    // columns.
    for (int i = 1; i <= 10; ++i)
        g->addItem(QStringLiteral("%1\t值%2\t值%3\t值%4")
                       .arg(i)
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .arg(i, 4, 10, QLatin1Char('0')));
}

void frmprn::get_data(FlexGrid* msf, PrnColumns cols, const QString& maintitle, const QString& sectitle,
                      const QString& prngh)
{
    Q_UNUSED(prngh);
    msf_ = msf;
    // The cached print data was built from the earlier grid; without this, show_yk() could reuse
    // it when columns, font size and titles happen to be equal.
    yk_->all.reset();
    switch (cols) {
    case PrnColumns::EveryVisible:
        col_ = prn_visible_cols(msf->table());
        break;
    }
    // 数法同行范围的两个框：第一个数据行是 1（合计行也是数据行）
    lbrow->setText(dataRows() < 1 ? QStringLiteral("打印行范围：列表里没有行") : QStringLiteral("打印行范围：1 到 %1").arg(dataRows()));
    txtmaintitle->setText(maintitle);
    txtsectitle->setText(sectitle);
    fill_prncol();
    // Without a heading row fill_prncol() leaves the column list empty, and the print button is
    // disabled.
    if (msf->fixedRows() < 1) cmdprn->setEnabled(false);
}

void frmprn::fill_prncol()
{
    FlexGrid* g = msfprncol;
    g->setRedraw(false);
    // The fixed counts go to 0 before the rows and columns are removed and are set again only
    // after the new size, so there are never more fixed rows or columns than the grid has.
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setRows(0);
    g->setCols(0);
    if (msf_->fixedRows() >= 1) {
        const int n = col_.size();
        g->setCols(4);
        g->setRows(n + 1);
        g->setFixedRows(1);
        g->setFixedCols(1);
        const QStringList heads{QStringLiteral("打印"), QStringLiteral("表格列序号"), QStringLiteral("列名称"),
                                QStringLiteral("实际打印顺序")};
        const int widths[] = {600, 1000, 2500, 1200};
        for (int c = 0; c < 4; ++c) {
            g->setTextMatrix(0, c, heads[c]);
            g->setColWidth(c, widths[c]);
            g->setColAlignment(c, platform::flexAlignCenterCenter);
        }
        // List row b belongs to col_[b - 1], since row 0 is the heading. The second cell keeps the
        // source column number, which is how chosen_cols() still finds the column after the list
        // has been sorted.
        for (int b = 1; b <= n; ++b) {
            g->setTextMatrix(b, 0, kYes);
            g->setTextMatrix(b, 1, QString::number(col_[b - 1]));
            g->setTextMatrix(b, 2, msf_->textMatrix(0, col_[b - 1]));
            g->setTextMatrix(b, 3, QString::number(b));
        }
    }
    g->setRedraw(true);

    const int n = dataRows();
    for (QScrollBar* u : {udrow1, udrow2}) {
        // A new range can change the scroll bar's value, and the signal would then write that
        // value into the row box.
        QSignalBlocker block(u);
        u->setRange(1, std::max(1, n));
    }
    optarea->setChecked(true);
    // Called directly because setChecked(true) emits nothing when the button is already checked.
    rowMode();
    txtrow1->setText(QString::number(std::min(1, n)));     // 没有行时从第 0 行到第 0 行，不能选
    txtrow2->setText(QString::number(n));
    Frame2->setEnabled(n > 0);
    if (leadingNumber(txtrow1->text()) > leadingNumber(txtrow2->text())) cmdprn->setEnabled(false);
}

void frmprn::msfprncol_Click()
{
    if (!msf_ || msf_->fixedRows() < 1) return;
    FlexGrid* g = msfprncol;
    const int r = g->mouseRow(), c = g->mouseCol();
    // Row 0 is the heading, and a click outside the rows has no column to act on.
    if (r < 1 || r >= g->rows()) return;
    if (c == 0) {
        if (g->textMatrix(r, 0) == kYes) {
            g->setTextMatrix(r, 0, kNo);
            // The value is in blue-green-red order, so 0x00FFFF is yellow; the whole row of a
            // column left out of the print is marked with it.
            for (int i = 0; i < g->cols(); ++i) g->setCellBackColor(r, i, platform::vbColor(0x00FFFF));
        } else {
            g->setTextMatrix(r, 0, kYes);
            // 0xC0FFC0 is a light green for the flag cell alone; the other cells go back to white.
            g->setCellBackColor(r, 0, platform::vbColor(0xC0FFC0));
            for (int i = 1; i < g->cols(); ++i) g->setCellBackColor(r, i, platform::vbColor(0xFFFFFF));
        }
        if (isVisible()) ykTimer_->start();
    } else if (c == 3) {
        g->setRow(r);
        g->setCol(c);
        const QRect cell = g->cellRect();
        tt_yd_prn_pfd->clear();
        for (int i = 1; i < g->rows(); ++i) tt_yd_prn_pfd->addItem(QString::number(i));
        // Kept so that tt_commit() can tell a real change from an edit that ends with the same
        // number.
        editOld_ = whole_number(leadingNumber(g->textMatrix(r, c)));
        tt_yd_prn_pfd->setEditText(QString::number(editOld_));
        // The cell rectangle is offset by the grid's position because the combo box is a child of
        // the window, not of the grid. The 10 twips round to 1 pixel.
        tt_yd_prn_pfd->setGeometry(g->x() + cell.x(), g->y() + cell.y() + platform::twipsToPixels(10), cell.width(),
                                   tt_yd_prn_pfd->sizeHint().height());
        tt_yd_prn_pfd->show();
        tt_yd_prn_pfd->raise();
        tt_yd_prn_pfd->setFocus();
        // The edited cell is remembered here because tt_commit() can run later, when the grid's
        // current cell may be another one.
        editRow_ = r;
        editCol_ = c;
    }
}

void frmprn::tt_commit()
{
    if (!tt_yd_prn_pfd->isVisible()) return;
    // Hidden before anything else, because hiding moves the focus and the focus check then calls
    // this method again; that call returns at the visibility test above.
    tt_yd_prn_pfd->hide();
    FlexGrid* g = msfprncol;
    const int curRow = g->row(), curCol = g->col();
    const long v = whole_number(leadingNumber(tt_yd_prn_pfd->currentText()));
    if (v != editOld_) {
        // Taking off 0.1 puts the row directly before the one that holds this number. If the
        // fourth of five rows is given 2, it stores 1.9, sorts between 1 and 2, and the
        // renumbering below makes the order 1 to 5 again.
        g->setTextMatrix(editRow_, editCol_, QString::number(double(v) - 0.1));
        // The selection spans the rows under the heading and only column 3, which is the column to
        // sort by.
        g->setRow(1);
        g->setRowSel(g->rows() - 1);
        g->setCol(3);
        g->setColSel(3);
        g->sort(platform::flexSortNumericAscending);
        for (int r = 1; r < g->rows(); ++r) g->setTextMatrix(r, 3, QString::number(r));
        if (isVisible()) ykTimer_->start();
    }
    // Puts the current cell back, since the sort needed its own selection.
    g->setRow(curRow);
    g->setCol(curCol);
}

void frmprn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    show_yk();
}

// Walks the list from top to bottom, so the result is in print order, while the numbers in it are
// column numbers of the source grid.
QList<int> frmprn::chosen_cols() const
{
    QList<int> cols;
    for (int r = 1; r < msfprncol->rows(); ++r)
        if (msfprncol->textMatrix(r, 0) == kYes) cols << int(whole_number(leadingNumber(msfprncol->textMatrix(r, 1))));
    return cols;
}

std::vector<int> frmprn::chosen_rows(QString* message) const
{
    const int n = dataRows();
    std::vector<int> rows;
    if (optarea->isChecked()) {
        // The range is cut to the rows that exist: with 20 data rows, 0 to 50 becomes 1 to 20. A
        // start beyond the end gives an empty list.
        const long s = std::max(1L, whole_number(leadingNumber(txtrow1->text())));
        const long e = std::min(long(n), whole_number(leadingNumber(txtrow2->text())));
        for (long v = s; v <= e; ++v) rows.push_back(int(v));
    } else {
        PrnRowList list = prn_parse_rows(txtsel->text(), n);
        // show_yk() passes no pointer, so a half-typed list raises no message there; do_msf_prn()
        // passes one and shows it.
        if (message) *message = list.message;
        rows = std::move(list.rows);
    }
    // Turns a data row number, counted from 1, into a grid row: with one fixed row 1 stays 1, with
    // two it becomes 2.
    for (int& k : rows) k += msf_->fixedRows() - 1;
    // Rows leave in grid order, whatever order they were typed in.
    std::stable_sort(rows.begin(), rows.end());
    return rows;
}

void frmprn::show_yk()
{
    // When called straight from showEvent(), a pending timer would only repeat the same work.
    ykTimer_->stop();
    const QList<int> cols = msf_ && msf_->fixedRows() >= 1 ? chosen_cols() : QList<int>{};
    if (cols.isEmpty() || dataRows() < 1) {
        if (cols.isEmpty()) lbyk->clear();
        else lbyk->setText(QStringLiteral("打印宽度：列表里没有行，共 0 张纸。"));
        fit_yk();
        return;
    }
    platform::WaitCursor wait;
    const double fontSize = leadingNumber(cmbfontsize->currentText());
    const QStringList hz = msf_prn_hz_values(txtmaintitle->text(), txtsectitle->text(), platform::mainStaffNumber());
    if (!yk_->all || yk_->cols != cols || yk_->fontSize != fontSize || yk_->hz != hz) {
        std::vector<int> every(size_t(std::max(0, dataRows())));
        // Filled with grid rows: with 1 fixed row and 3 data rows the list is 1, 2, 3.
        std::iota(every.begin(), every.end(), msf_->fixedRows());
        yk_->all = msf_prn_job(prn_work_table(msf_->table(), cols), every, false, msf_->font().pointSizeF(), fontSize, hz);
        yk_->cols = cols;
        yk_->fontSize = fontSize;
        yk_->hz = hz;
    }
    std::vector<int> picks = chosen_rows();
    // chosen_rows() returns grid rows, but the cached data counts its rows from 0 without the
    // fixed ones, so grid row 1 under one fixed row is entry 0.
    for (int& r : picks) r -= msf_->fixedRows();
    lbyk->setText(prn_width_advice(msf_prn_job_rows(*yk_->all, picks), prn_report_template(), optfx_h->isChecked(),
                                   whole_number(fontSize), yk_->measures));
    fit_yk();
}

void frmprn::fit_yk()
{
    const int slot = platform::twipsToPixels(kYkHeight);
    // Text that needs 70 pixels in the 48-pixel slot gives 22, and the label, the buttons and the
    // window all take that amount. Since it is added to the fixed layout values and not to the
    // current positions, repeated calls don't add up and a shorter text shrinks the window again.
    const int grow = std::max(0, lbyk->heightForWidth(lbyk->width()) - slot);
    lbyk->resize(lbyk->width(), slot + grow);
    for (QPushButton* b : {cmdprn, cmdpre, cmdouttoexcel, cmdclose}) b->move(b->x(), platform::twipsToPixels(kButtonsTop) + grow);
    setFixedSize(platform::twipsToPixels(kWidth), platform::twipsToPixels(kHeight) + grow);
}

bool frmprn::eventFilter(QObject* watched, QEvent* event)
{
    const bool editor = watched == tt_yd_prn_pfd || watched == tt_yd_prn_pfd->lineEdit();
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tt_commit();
            // The key is consumed here, because the dialog would otherwise take Return as a press
            // of its default button.
            return true;
        }
    } else if (editor && event->type() == QEvent::FocusOut) {
        // 焦点只是在编辑框与它的下拉列表之间移动时不算离开
        QTimer::singleShot(0, this, [this] {
            // Looked up one turn of the event loop later, when the focus has reached its new
            // owner; during the event itself it would be too early to tell.
            QWidget* f = focusWidget();
            if (!f || (f != tt_yd_prn_pfd && !tt_yd_prn_pfd->isAncestorOf(f))) tt_commit();
        });
    } else if ((watched == txtrow1 || watched == txtrow2) && event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Delayed because the mouse click that gives the focus is still being handled and would
        // clear the selection again.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (watched == txtrow1 && event->type() == QEvent::FocusOut) {
        leaveRow1();
    } else if (watched == txtrow2 && event->type() == QEvent::FocusOut) {
        leaveRow2();
    }
    return QDialog::eventFilter(watched, event);
}

void frmprn::leaveRow1()
{
    const int n = dataRows();
    // With 20 data rows, 0 becomes 1 and 35 becomes 20. The order of the tests matters for a list
    // without rows, where the second one turns the 1 into 0.
    if (leadingNumber(txtrow1->text()) < 1) txtrow1->setText(QStringLiteral("1"));
    if (leadingNumber(txtrow1->text()) > n) txtrow1->setText(QString::number(n));
}

void frmprn::leaveRow2()
{
    const int n = dataRows();
    if (leadingNumber(txtrow2->text()) > n) txtrow2->setText(QString::number(n));
    if (leadingNumber(txtrow2->text()) < 1) txtrow2->setText(QStringLiteral("1"));
}

void frmprn::rowMode()
{
    const bool range = optarea->isChecked();
    // The inputs of the mode not chosen are disabled but keep their text, so switching back loses
    // nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{txtrow1, udrow1, txtrow2, udrow2}) w->setEnabled(range);
    txtsel->setEnabled(!range);
}

// 列表里没有行：说没有可打印（导出）的，不做
bool frmprn::refuseEmpty(const QString& doing) const
{
    // The result is true when the action was refused, so callers stop on true.
    if (dataRows() > 0) return false;
    ui::msgbox(QStringLiteral("列表里没有行，没有可%1的内容。").arg(doing), ui::vbInformation, QStringLiteral("提示"));
    return true;
}

void frmprn::do_msf_prn()
{
    if (refuseEmpty(doing())) return;
    const int n = dataRows();
    const double r1 = std::floor(leadingNumber(txtrow1->text())), r2 = std::floor(leadingNumber(txtrow2->text()));
    // A range that chosen_rows() would quietly cut is refused here instead: with 20 rows, 5 to 25
    // gives the message and nothing is printed. Fractions were dropped above, so 2.7 counts as 2.
    if (r1 < 1 || r2 < 1 || r2 < r1 || r2 > n || r1 > n) {
        ui::msgbox(QStringLiteral("行范围值输入错误,%1失败").arg(doing()), ui::vbInformation, QStringLiteral("提示"));
        return;
    }
    QString message;
    rows_ = chosen_rows(&message);
    // A remark about the typed list doesn't stop the job by itself; only a list that yields no
    // rows does.
    if (!message.isEmpty()) ui::msgbox(message);
    if (rows_.empty()) {
        ui::msgbox(QStringLiteral("没有可%1行！").arg(doing()));
        return;
    }
    if (msf_->fixedRows() >= 1) {
        // Replaces the full column set from get_data() with the marked columns in print order,
        // which fr_prn_msf() then uses to build the work table.
        col_ = chosen_cols();
        if (col_.isEmpty()) {
            ui::msgbox(QStringLiteral("未选择打印列，打印操作取消！"), ui::vbInformation, QStringLiteral("提示"));
            closeUnasked();
            return;
        }
    }
    if (!fr_prn_msf(false, false)) closeUnasked();
}

// True leaves the window as it is, and that includes refusals such as a missing printer. False, as
// after a database error, makes do_msf_prn() call closeUnasked().
bool frmprn::fr_prn_msf(bool DISP_frm_flag, bool ShowDialog_flag)
{
    if (prn_busy_refused()) return true;
    // Export writes a file and needs no printer, so it is let through with an empty printer name.
    if (g_cl_fs != QStringLiteral("保存文件_excel") && cmbprinter->currentText().isEmpty()) {
        ui::msgbox(QStringLiteral("您还没有安装打印机驱动，不能打印！"));
        return true;
    }
    g_dyj_mc = cmbprinter->currentText();
    // 工作表格：选中的列按打印次序；行为整个报表表格（连表头行）
    platform::GridTable work;
    double gridFont = 0;
    if (msf_) {
        gridFont = msf_->font().pointSizeF();
        work = prn_work_table(msf_->table(), col_);
    } else {
        // Without a source grid the job runs on an empty table of 0 columns and 0 rows.
        work.setCols(0);
        work.setRows(0);
    }
    platform::WaitCursor wait;
    try {
        set_frzd_msf(work.cols());
        make_frb();
        add_frhz_values(QStringLiteral("查询报表"),
                        msf_prn_hz_values(txtmaintitle->text(), txtsectitle->text(), platform::mainStaffNumber()));
        QString kind = QStringLiteral("查询报表");
        // For this action no report rows are written, and prn_fr_start() gets 1 where the normal
        // path passes the row count of the work table.
        if (g_cl_fs == QStringLiteral("修改")) {
            wait.release();
            return prn_fr_start(kind, DISP_frm_flag, ShowDialog_flag, 1);
        }
        const double fontSize = leadingNumber(cmbfontsize->currentText());
        // rows_ holds grid row numbers, and they fit the work table unchanged because it keeps the
        // heading rows.
        write_msf_prn_rows(work, rows_, g_cl_fs == QStringLiteral("保存文件_excel"), gridFont, fontSize);
        g_dybg_ztdx = whole_number(fontSize);
        g_dybg_zzpl = optfx_h->isChecked() ? QStringLiteral("横向") : QStringLiteral("纵向");
        wait.release();
        prn_fr_start(kind, DISP_frm_flag, ShowDialog_flag, work.rows());
        return true;
    } catch (const dao::DaoError& e) {
        // The wait cursor ends before the message box opens, so the user doesn't answer it under
        // an hourglass.
        wait.release();
        ui::msgbox(QStringLiteral("打印操作失败: ") + '\r' + QString::number(e.number()) + '-' + e.description() + '\r'
                       + QStringLiteral("请稍后再试，或与系统管理员联系"),
                   ui::vbCritical, QStringLiteral("提示"));
        return false;
    }
}

void frmprn::cmdprn_Click()
{
    g_dy_fs = whole_number(leadingNumber(cmbFR_print_Copies->currentText()));
    // Has to be set before do_msf_prn(), whose messages take their wording from it through doing()
    // and whose printer check depends on it.
    g_cl_fs = QStringLiteral("打印");
    do_msf_prn();
}

void frmprn::cmdpre_Click()
{
    g_cl_fs = QStringLiteral("预览");
    do_msf_prn();
}

void frmprn::cmdouttoexcel_Click()
{
    if (refuseEmpty(QStringLiteral("导出"))) return;      // 先说，不让人先起好文件名
    const QString file = choose_export_file();
    // No file name means no export; g_bc_lj and g_cl_fs keep their former values.
    if (file.isEmpty()) return;
    g_bc_lj = file;
    g_cl_fs = QStringLiteral("保存文件_excel");
    platform::WaitCursor wait;
    do_msf_prn();
}

bool frmprn::confirmClose()
{
    platform::doEvents();
    // Only the answer No keeps the window open; whatever else the box returns counts as consent.
    return ui::msgbox(QStringLiteral("你确认要退出当前窗口吗？"), ui::vbYesNo, QStringLiteral("提示")) != ui::vbNo;
}
