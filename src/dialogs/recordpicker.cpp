/*
 * Builds a picker window from a PickerDesign, lists records in a grid and hands the chosen row
 * back to the calling window. A derived class supplies the statement through query(); disp()
 * clears the grid, runs the statement and adds the records through proc_rows, and choose() writes
 * the code and name back. open() ties these together for a caller and learns from the written
 * signal whether a row went back. As proc_rows lets events run during a listing, listing_ blocks a
 * second listing, a choice and closing until it ends.
 */
#include "dialogs/recordpicker.h"
#include "dialogs/proc_loader.h"
#include "common/subtree.h"
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/staff.h"
#include "platform/window/tag.h"
#include "platform/window/tree.h"
#include "print/frmprn.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <algorithm>

namespace dialogs {

namespace {

const QString kBrowse = QStringLiteral("查询");

template <class W>
W* place(QWidget* parent, const char* name, const Place& p)
{
    return platform::addControl<W>(parent, name, p.left, p.top, p.width, p.height);
}

} // namespace

RecordPicker::RecordPicker(PickerDesign design, QWidget* parent) : QDialog(parent), d_(std::move(design))
{
    buildControls();
}

// The base constructor cannot do this itself: a remembered category leads to disp() and so to the
// pure virtual query(), which can be called only once the derived constructor is running.
void RecordPicker::load()
{
    cmbxm->addItems(d_.searchEntries);
    cmbxm->setCurrentIndex(0);
    txtval->clear();
    d_.fillTree(tv);
    msf_init();
    selectRemembered();
}

void RecordPicker::buildControls()
{
    setObjectName(QString::fromUtf8(d_.name));
    setWindowTitle(d_.caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(platform::twipsToPixels(d_.width), platform::twipsToPixels(d_.height));
    if (d_.backColor) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, platform::vbColor(d_.backColor));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    lbmain = platform::addControl<QLabel>(this, "lbmain", 180, 135, 3600, 450);
    lbmain->setText(d_.caption);
    lbmain->setFont(platform::titleFont(font(), QStringLiteral("楷体_GB2312")));
    // 工号标签整个在窗口里（右边留一点）
    txtdqgh = platform::addControl<QLabel>(this, "txtdqgh", std::min(d_.txtdqghLeft - 150, d_.width - 1540), 180, 1450, 450);
    platform::styleStaffLabel(txtdqgh);
    cmbxm = place<QComboBox>(this, "cmbxm", d_.cmbxm);
    txtval = place<QLineEdit>(this, "txtval", d_.txtval);
    cmdfind = place<QPushButton>(this, "cmdfind", d_.cmdfind);
    cmdfind->setText(QStringLiteral("&F查 询"));
    if (d_.cmdprn.width > 0) {
        cmdprn = place<QPushButton>(this, "cmdprn", d_.cmdprn);
        cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
        connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    }
    cmdclose = place<QPushButton>(this, "cmdclose", d_.cmdclose);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    tv = place<QTreeWidget>(this, "tv", d_.tv);
    tv->setHeaderHidden(true);
    msf = place<platform::FlexGrid>(this, "msf", d_.msf);

    // cmdprn is null when the design gives it no width. Auto-default is switched off because
    // QDialog would otherwise let Return press one of these buttons while the focus is in another
    // control.
    for (QPushButton* b : {cmdfind, cmdprn, cmdclose})
        if (b) b->setAutoDefault(false);
    connect(cmdfind, &QPushButton::clicked, this, [this] { disp(true); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { close(); });
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { disp(false); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { choose(); });
    connect(msf, &platform::FlexGrid::keyDown, this, [this](int key, int) {
        if (key == platform::vbKeyReturn) choose();
    });
    connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
    tv->installEventFilter(this);
    txtval->installEventFilter(this);
}

QString RecordPicker::context() const { return platform::tagOf(cmdclose); }

bool RecordPicker::browse() const { return platform::tagOf(lbmain) == kBrowse; }

// The column set depends on browse(), so this must run again after the tag on lbmain changes and
// before rows are added. Otherwise rowText() yields more fields than the grid has columns.
void RecordPicker::msf_init()
{
    PickColumns cols = d_.columns;
    if (browse()) cols << d_.browseColumns;
    msf->setRedraw(false);
    msf->clear();
    msf->setCols(int(cols.size()));
    msf->setRows(1);
    msf->setFixedRows(1);
    msf->setFixedCols(1);
    msf->setRow(0);
    for (int c = 0; c < cols.size(); ++c) {
        msf->setTextMatrix(0, c, cols[c].header);
        msf->setColWidth(c, cols[c].width);
        const bool right = d_.totalRow && c == cols.size() - 1;
        msf->setColAlignment(c, right ? platform::flexAlignRightTop : platform::flexAlignLeftTop);
    }
    msf->setRedraw(true);
}

QTreeWidgetItem* RecordPicker::selectedNode() const { return platform::selectedNode(tv); }

void RecordPicker::selectRemembered()
{
    const QString code = *d_.remembered;
    if (code.isEmpty()) return;
    // A node key is the code behind one of two prefixes, so both are tried; if both exist, the '='
    // node ends up current. If neither exists the selection stays as it was, and query() decides
    // what disp(false) lists.
    for (const QString& key : {'_' + code, '=' + code})
        if (QTreeWidgetItem* node = platform::findNode(tv, key)) tv->setCurrentItem(node);
    disp(false);
}

QString RecordPicker::rowText(int n, const dao::Recordset& rs)
{
    return picker_row(n, rs, d_.columns, browse() ? d_.browseColumns : PickColumns{});
}

void RecordPicker::setBusy(bool busy)
{
    // Disabling the controls is not enough, since Escape and the title bar reach the window
    // without them; reject() and closeEvent() test this flag.
    listing_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbxm, txtval, cmdfind, cmdprn, cmdclose, tv, msf})
        if (w) w->setEnabled(!busy);
}

void RecordPicker::disp(bool f)
{
    if (listing_) return;
    platform::WaitCursor wait;
    // The grid is emptied before the statement is asked for, so a query without a value leaves
    // just the header row and not the previous list.
    msf_init();
    const std::optional<PickQuery> q = query(f);
    if (!q) return;
    setBusy(true);
    msf->setRedraw(false);
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(q->sql, dao::dbOpenSnapshot, q->params);
        // This leaves only the lambda: beforeRows() and afterRows() are skipped, but redraw and
        // controls are still restored below.
        if (rs.eof()) return;
        beforeRows();
        proc_rows(rs, {.cancellable = true, .skipRowErrors = true}, [&](int n) { msf->addItem(rowText(n, rs)); });
        afterRows();
    });
    msf->setRedraw(true);
    // The controls must be enabled before afterListing(), because a disabled widget cannot take
    // the focus.
    setBusy(false);
    wait.release();
    afterListing();
}

void RecordPicker::afterListing()
{
    if (msf->rows() > 1) {
        msf->setRow(1);
        msf->setCol(1);
        msf->setFocus();
    } else {
        txtval->setFocus();
    }
}

void RecordPicker::msf_Click()
{
    if (msf->mouseRow() != 0 || msf->rows() < 2) return;
    const int c = msf->mouseCol();
    // Last row to sort. With a total row and 5 grid rows, row 0 is the header, 1 to 3 are data and
    // 4 is the total, so last is 3 and the total stays at the bottom.
    const int last = d_.totalRow && msf->rows() > 2 ? msf->rows() - 2 : msf->rows() - 1;
    if (d_.totalRow && last < 2) return;        // 只有一行商品（和合计行）：不用排
    // Put together in the same way as in msf_init(), so that the clicked column number finds its
    // own numeric flag.
    PickColumns cols = d_.columns;
    if (browse()) cols << d_.browseColumns;
    msf->setRow(1);
    msf->setCol(c);
    msf->setRowSel(last);
    msf->setColSel(msf->cols() - 1);
    const bool numeric = c >= 0 && c < cols.size() && cols[c].numeric;
    msf->sort(numeric ? platform::flexSortNumericAscending : platform::flexSortStringNoCaseAscending);
}

void RecordPicker::choose()
{
    if (listing_) return;
    const int r = msf->row();
    if (r < 1 || r >= msf->rows()) return;
    if (d_.totalRow && r == msf->rows() - 1) return;   // 合计行不交回
    msf->setCol(1);
    const QString code = msf->textMatrix(r, 1);
    const QString name = d_.nameColumn >= 0 ? msf->textMatrix(r, d_.nameColumn) : QString();
    // The category is remembered even if the context has no entry and nothing is written back;
    // with no node selected the remembered code is cleared.
    QTreeWidgetItem* node = selectedNode();
    *d_.remembered = node ? platform::nodeCode(node) : QString();
    const PickTarget* t = find_context(d_.contexts, context());
    if (!t) return;
    // This copy turns null if the calling window is destroyed during the steps below.
    QPointer<QWidget> caller = caller_;
    // The signal has to go out before close() ends the modal loop in open(), which then returns
    // the flag set by it.
    if (write_back(*t, caller, code, name)) emit written();
    close();
    after_write(*t, caller, code);
}

void RecordPicker::cmdprn_Click()
{
    platform::doEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, d_.printTitle, QString(), QString());
    ui::showModal(&f);
}

bool RecordPicker::open(RecordPicker* picker, QWidget* caller, const QString& context)
{
    bool chosen = false;
    const QMetaObject::Connection c = connect(picker, &RecordPicker::written, [&chosen] { chosen = true; });
    // The window deletes itself on closing, so the picker must come from new and must not be
    // touched after showModal().
    picker->setAttribute(Qt::WA_DeleteOnClose);
    platform::setTag(picker->cmdclose, context);
    if (caller)
        if (auto* staff = caller->findChild<QLabel*>(QStringLiteral("txtdqgh"))) picker->txtdqgh->setText(staff->text());
    picker->GET_FRM(caller);
    // The field and the text are set before the click because disp(true) reads both. The click
    // runs the whole listing before showModal(), so the window opens with its result already in
    // the grid.
    if (const PickTarget* t = find_context(picker->d_.contexts, context)) {
        const QString text = presearch_text(*t, caller);
        if (!text.isEmpty()) {
            picker->cmbxm->setCurrentText(t->presearchByName ? picker->d_.nameEntry : picker->d_.searchEntries.value(0));
            picker->txtval->setText(text);
            picker->cmdfind->click();
        }
    }
    ui::showModal(picker);
    // The lambda refers to the local variable chosen, so the connection must not outlive this
    // call.
    disconnect(c);
    return chosen;
}

// Escape arrives here. During a listing disp() is still on the stack and filling msf, so the
// window has to stay.
void RecordPicker::reject()
{
    if (!listing_) QDialog::reject();
}

void RecordPicker::closeEvent(QCloseEvent* e)
{
    if (listing_) e->ignore();
    else QDialog::closeEvent(e);
}

std::optional<PickQuery> RecordPicker::partnerQuery(bool f, const QString& table, const QString& nameField,
                                                    const QString& kind)
{
    const QString select = QStringLiteral("select * from [") + table + ']';
    if (f) {
        // The name entry in cmbxm is a caption that stands for nameField; any other entry is used
        // as the field name itself.
        const QString entry = d_.searchEntries.value(cmbxm->currentIndex());
        return search_query(select, entry == d_.nameEntry ? nameField : entry, txtval->text(), nameField);
    }
    QTreeWidgetItem* node = selectedNode();
    if (!node) return std::nullopt;
    QStringList son;
    // With an empty kind, son stays empty and just the selected category is passed on. If the
    // lower levels cannot be read there is no statement, and the list stays empty.
    if (!kind.isEmpty() && !get_lbbh_son(platform::nodeCode(node), son, kind)) return std::nullopt;
    return category_query(select, platform::nodeCode(node), son, nameField);
}

bool RecordPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = platform::vbKeyCode(static_cast<QKeyEvent*>(event));
        if (watched == tv && (key == platform::vbKeyReturn || key == platform::vbKeySpace)) {
            disp(false);
            return true;
        }
        if (watched == txtval && key == platform::vbKeyReturn) {
            if (d_.enterSearches) cmdfind->click();
            // Return is swallowed even when enterSearches is off, so it does not travel on to the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Positions stay fixed and only sizes follow the frame, measured in twips. With a frame height of
// 8000 and d_.tv.top at 900, the tree gets 8000 - 900 - 500 = 6600. A very small window would give
// a negative size, which is raised to 0.
void RecordPicker::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const QRect frame = frameGeometry();
    const int h = platform::pixelsToTwips(frame.height());
    const int w = platform::pixelsToTwips(frame.width());
    auto size = [](int twips) { return std::max(0, platform::twipsToPixels(twips)); };
    tv->resize(tv->width(), size(h - d_.tv.top - 500));
    msf->resize(size(w - d_.msf.left - 150), size(h - d_.msf.top - 500));
}

} // namespace dialogs
