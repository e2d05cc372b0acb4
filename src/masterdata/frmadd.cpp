/*
 * Shows a product's record in a window: basic data, prices, units, stock and price history, with a
 * lookup list at the left. Enter in the code box, or a double click in the list, leads to
 * txtbh_KeyDown, which refreshes the list unless it is locked and then reads the record through
 * get_spxx. show_file clears the old record and fills the controls from the GoodsFile it is given.
 * Keys, focus changes and double clicks on the child controls pass through eventFilter, which
 * decides between searching, loading and moving on. Nothing here writes to the database.
 */
#include "masterdata/frmadd.h"
#include "data/db.h"
#include "data/lists_lb.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/picker_query.h"
#include "masterdata/goods_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/tabs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace masterdata;
using platform::addControl;

namespace {

constexpr quint32 kInUseColor = 0x00C0C0FF;    // 浅红：商品在用

// Column 1 must stay the product code, because msf_DblClick reads it from there. Columns 1 to 4
// also follow the SELECT order in load_msf.
const QList<GridColumn> kMsfColumns{{"序", 500}, {"编 号", 1200}, {"商品名称", 2000}, {"规格型号", 1500}, {"条形码", 1500}};
const QList<GridColumn> kGysColumns{{"供应商编号", 1200}, {"供应商名称", 3000}, {"单价", 1000}};
const QList<GridColumn> kKhColumns{{"客户编号", 1200}, {"客户名称", 3000}, {"单价", 1000}, {"客户商品编号", 1500}};
const QList<GridColumn> kSpkcColumns{{"仓库", 1100}, {"数量", 1300}, {"数量", 1000}};
const QList<GridColumn> kKhHisColumns{{"日期", 1400}, {"客户编号", 800}, {"客户名称", 2000}, {"单价", 900}, {"备注", 2000}};
const QList<GridColumn> kGysHisColumns{
    {"日期", 1400}, {"供应商编号", 800}, {"供应商名称", 2000}, {"单价", 900}, {"备注", 2000}};
constexpr int kPriceCol = 2;                    // 进价、批发价表格的“单价”列

// The values index the field names in load_msf, so both must keep the same order.
enum SearchMode { ByCode = 0, ByName = 1, ByBarcode = 2 };

// Only appends, one string per row, so show_file runs the matching init method before it. Drawing
// is off meanwhile to spare a repaint for each row.
void fill_rows(platform::FlexGrid* grid, const QStringList& rows)
{
    grid->setRedraw(false);
    for (const QString& r : rows) grid->addItem(r);
    grid->setRedraw(true);
}

// NoInsert keeps typed text from being added to the drop-down list when Enter is pressed.
QComboBox* editableCombo(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* c = addControl<QComboBox>(parent, name, left, top, width, 300);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, bool locked = false)
{
    auto* e = addControl<QLineEdit>(parent, name, left, top, width, 285);
    e->setReadOnly(locked);
    return e;
}

} // namespace

// The controls must exist before loadSteps, which clears them and sets up the grids.
frmadd::frmadd(QWidget* parent) : AskingDialog(parent)
{
    buildControls();
    loadSteps();
}

// Creates the controls and connects them. The event filter goes on in the last loop because
// findChildren finds only what exists by then; a control added after that loop would miss the
// Enter and F12 handling.
void frmadd::buildControls()
{
    setup_top_window(this, "frmadd", QStringLiteral("档案"), 10395, 7635, 0x00E0E0E0);

    lbmain = title_label(this, QStringLiteral("商品档案"), 120, 60, 2800);
    txtdqgh = staff_label(this, 8700, 60);

    // 辅助查询表
    caption(this, QStringLiteral("辅助查询表："), 120, 600, 1500);
    msf = addControl<platform::FlexGrid>(this, "msf", 120, 840, 3000, 6240);
    chklock_dispsp = addControl<QCheckBox>(this, "chklock_dispsp", 120, 7170, 2400, 300);
    chklock_dispsp->setText(QStringLiteral("锁定表格(F12)"));

    // 记录
    constexpr int L1 = 3300, B1 = 4200, L2 = 6150, B2 = 7050;
    caption(this, QStringLiteral("商品编号："), L1, 630, 900);
    txtbh = box(this, "txtbh", B1, 600, 1500);
    cmdgetspbh = addControl<QPushButton>(this, "cmdgetspbh", B1 + 1530, 600, 330, 285);
    cmdgetspbh->setText(QStringLiteral("…"));
    caption(this, QStringLiteral("条 形 码："), L2, 630, 900);
    txttxm = box(this, "txttxm", B2, 600, 1600);
    caption(this, QStringLiteral("商品名称："), L1, 990, 900);
    txtspmc = box(this, "txtspmc", B1, 960, 4450);
    caption(this, QStringLiteral("类别名称："), L1, 1350, 900);
    cmblb = editableCombo(this, "cmblb", B1, 1320, 1860);
    caption(this, QStringLiteral("规格型号："), L2, 1350, 900);
    txtggxh = box(this, "txtggxh", B2, 1320, 1600, true);
    caption(this, QStringLiteral("货架号："), L1, 1710, 900);
    cmbhjh = editableCombo(this, "cmbhjh", B1, 1680, 1860);

    // box points to the member variable, so the loop can store each new edit box in it.
    struct Price {
        QLineEdit** box;
        const char* name;
        const char* label;
        int left, top;
    };
    const Price prices[] = {{&txtlsj, "txtlsj", "零售价：", L1, 2040},   {&txtjhj, "txtjhj", " 进货价：", 5300, 2040},
                            {&txtpfj, "txtpfj", "批发价1：", L1, 2400},  {&txtpfj2, "txtpfj2", "批发价2：", 5300, 2400},
                            {&txtpfj3, "txtpfj3", "批发价3：", L1, 2760}};
    // Places label, box and currency sign from one corner. For txtlsj at 3300, 2040 the label is
    // at 3300, 2070, the box at 4200, 2040 and the sign at 5030, 2070.
    for (const Price& p : prices) {
        caption(this, QString::fromUtf8(p.label), p.left, p.top + 30, 900);
        *p.box = box(this, p.name, p.left + 900, p.top, 800);
        caption(this, QStringLiteral("元"), p.left + 1730, p.top + 30, 200);
    }
    caption(this, QStringLiteral("加权数量："), 5300, 2790, 900);
    txtjqsl = box(this, "txtjqsl", 6200, 2760, 800);
    caption(this, QStringLiteral("加权平均价："), L1 - 210, 3150, 1110);
    txtjqpjj = box(this, "txtjqpjj", B1, 3120, 800);
    caption(this, QStringLiteral("元"), B1 + 830, 3150, 200);

    // 单位表：单位、箱装比率、进货量、提货量，单位1 在最上
    auto* units = addControl<QGroupBox>(this, "Frame1", 7230, 1680, 3060, 1760);
    const char* heads[] = {"单 位", "箱装比率", "进货量", "提货量"};
    const int colLeft[] = {300, 1020, 1740, 2370};
    for (int c = 0; c < 4; ++c) caption(units, QString::fromUtf8(heads[c]), colLeft[c], 180, 720);
    const char* rowLabels[] = {"１．", "２．", "３．"};
    // Rows lie 390 apart, so their tops are 480, 870 and 1260. The index u is also the position in
    // cmbdw, txtdwhs, txtjhl and txtthl, and in the three-element arrays of GoodsFile.
    for (int u = 0; u < 3; ++u) {
        const int top = 480 + u * 390;
        caption(units, QString::fromUtf8(rowLabels[u]), 30, top + 30, 375);
        cmbdw[u] = editableCombo(units, "cmbdw", colLeft[0] + 105, top, 595);
        txtdwhs[u] = box(units, "txtdwhs", colLeft[1], top, 640, true);
        txtjhl[u] = box(units, "txtjhl", colLeft[2], top, 600, true);
        txtthl[u] = box(units, "txtthl", colLeft[3], top, 600, true);
        // The three controls of a column share one object name; the Index property tells them
        // apart.
        for (QWidget* w : std::initializer_list<QWidget*>{cmbdw[u], txtdwhs[u], txtjhl[u], txtthl[u]})
            w->setProperty("Index", u);
    }

    // 选项卡
    SSTab1 = addControl<QTabWidget>(this, "SSTab1", 3300, 3540, 6990, 3500);
    QWidget* cg = platform::addTabPage(SSTab1, QStringLiteral("采购价格"));
    caption(cg, QStringLiteral("最后进货价："), 120, 150, 1100);
    txtzhjhj = box(cg, "txtzhjhj", 1230, 120, 1000);
    caption(cg, QStringLiteral("元"), 2260, 150, 200);
    caption(cg, QStringLiteral("供应商列表："), 120, 510, 1200);
    msfgys = addControl<platform::FlexGrid>(cg, "msfgys", 120, 750, 6700, 2300);
    QWidget* xs = platform::addTabPage(SSTab1, QStringLiteral("销售价格"));
    caption(xs, QStringLiteral("客户列表："), 120, 150, 1200);
    msfkh = addControl<platform::FlexGrid>(xs, "msfkh", 120, 390, 6700, 2660);
    QWidget* kc = platform::addTabPage(SSTab1, QStringLiteral("库存"));
    caption(kc, QStringLiteral("最低库存："), 120, 150, 900);
    txtzdkc = box(kc, "txtzdkc", 1030, 120, 1000, true);
    caption(kc, QStringLiteral("最高库存："), 2300, 150, 900);
    txtzgkc = box(kc, "txtzgkc", 3210, 120, 1000, true);
    caption(kc, QStringLiteral("商品库存："), 120, 510, 1200);
    msfspkc = addControl<platform::FlexGrid>(kc, "msfspkc", 120, 750, 6700, 2300);
    msfkh_his = addControl<platform::FlexGrid>(platform::addTabPage(SSTab1, QStringLiteral("客户历史价格")), "msfkh_his",
                                               120, 120, 6700, 2930);
    msfgys_his = addControl<platform::FlexGrid>(platform::addTabPage(SSTab1, QStringLiteral("供应商历史价格")),
                                                "msfgys_his", 120, 120, 6700, 2930);

    cmdclear = addControl<QPushButton>(this, "cmdclear", 7830, 7140, 1150, 375);
    cmdclear->setText(QStringLiteral("&S清 空"));
    cmdclose = addControl<QPushButton>(this, "cmdclose", 9090, 7140, 1150, 375);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    // In a QDialog, Enter would otherwise press an auto-default button, while here it searches or
    // moves the focus.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    connect(cmdgetspbh, &QPushButton::clicked, this, [this] { cmdgetspbh_Click(); });
    connect(cmdclear, &QPushButton::clicked, this, [this] { cmdclear_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, &frmadd::reject);
    connect(msf, &platform::FlexGrid::clicked, this, [this] { sort_on_header_click(msf, 0); });
    connect(msf, &platform::FlexGrid::doubleClicked, this, [this] { msf_DblClick(); });
    connect(msfgys, &platform::FlexGrid::clicked, this, [this] { sort_on_header_click(msfgys, kPriceCol); });
    connect(msfkh, &platform::FlexGrid::clicked, this, [this] { sort_on_header_click(msfkh, kPriceCol); });

    // 窗口先看到每个按键（F12），各框的按键与焦点也在这里处理
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Brings the window to its starting state, both on opening and from the clear button. The lock
// check box is left as it is.
void frmadd::loadSteps()
{
    clear_spxx();
    init_msf();
    init_msfkh();
    init_msfgys();
    init_msfspkc();
    init_msfkh_his();
    init_msfgys_his();
}

// Changes only the base colour in a copy of the current palette. A product not in use gets the
// application's tooltip background instead of a fixed colour.
void frmadd::setCodeBoxInUse(bool inUse)
{
    QPalette pal = txtbh->palette();
    pal.setColor(QPalette::Base, inUse ? platform::vbColor(kInUseColor) : QPalette().color(QPalette::ToolTipBase));
    txtbh->setPalette(pal);
}

// Empties the record fields and the stock grid. The lookup list, the supplier and customer grids
// and the history grids keep their rows, so callers reset those themselves.
void frmadd::clear_spxx()
{
    setCodeBoxInUse(false);
    for (int u = 0; u < 3; ++u) {
        cmbdw[u]->clear();
        cmbdw[u]->setEditText(QString());
        txtdwhs[u]->clear();
        txtjhl[u]->clear();
        txtthl[u]->clear();
    }
    cmbhjh->clear();
    cmbhjh->setEditText(QString());
    cmblb->clear();
    for (const Lb& lb : g_splb) cmblb->addItem(lb.mc);
    // Adding the first item to an empty combo box selects it, so the text must be blanked after
    // the list is filled, or the first category would appear as this product's.
    cmblb->setEditText(QString());
    for (QLineEdit* e : {txtbh, txttxm, txtspmc, txtggxh, txtzdkc, txtzgkc}) e->clear();
    init_msfspkc();
    for (QLineEdit* e : {txtlsj, txtjhj, txtpfj, txtpfj2, txtpfj3, txtjqsl, txtjqpjj, txtzhjhj}) e->clear();
}

void frmadd::init_msf() { init_grid(msf, kMsfColumns, 1); }
void frmadd::init_msfgys() { init_grid(msfgys, kGysColumns); }
void frmadd::init_msfkh() { init_grid(msfkh, kKhColumns); }
void frmadd::init_msfspkc() { init_grid(msfspkc, kSpkcColumns); }

void frmadd::init_msfkh_his()
{
    init_grid(msfkh_his, kKhHisColumns);
    msfkh_his->setColAlignment(3, platform::flexAlignRightTop);
}

void frmadd::init_msfgys_his()
{
    init_grid(msfgys_his, kGysHisColumns);
    msfgys_his->setColAlignment(3, platform::flexAlignRightTop);
}

// Reads first and shows afterwards. If the read fails or yields no record, the fields on screen
// stay as they were.
void frmadd::get_spxx(const QString& spbh)
{
    // Declared outside the lambda so that the result outlives it and the controls are filled only
    // after the read has ended.
    std::optional<GoodsFile> f;
    // 沙漏只在读的时候：出错的提示显示之前已恢复
    if (!dao::guarded(dao::Reads, [&] {
            platform::WaitCursor wait;
            f = read_goods_file(spbh);
        }))
        return;
    if (f) show_file(*f);
}

// Clearing comes first because it resets the colour of the code box and empties fields that are
// not always refilled; setCodeBoxInUse must therefore come after it.
void frmadd::show_file(const GoodsFile& f)
{
    clear_spxx();
    txtbh->setText(f.spbh);
    txtspmc->setText(f.spmc);
    txttxm->setText(f.txm);
    txtggxh->setText(f.ggxh);
    cmbhjh->setEditText(f.hjh);
    cmblb->setEditText(f.lbmc);
    txtjqsl->setText(f.jqsl);
    txtjqpjj->setText(f.jqpjj);
    txtzhjhj->setText(f.zhjhj);
    setCodeBoxInUse(f.inUse);
    // Without unit data these boxes stay empty from clear_spxx, so prices and limits of the
    // previous product do not linger.
    if (f.hasUnits) {
        for (int u = 0; u < 3; ++u) {
            cmbdw[u]->setEditText(f.dw[u]);
            txtdwhs[u]->setText(f.dwhs[u]);
            txtjhl[u]->setText(f.jhl[u]);
            txtthl[u]->setText(f.thl[u]);
        }
        txtlsj->setText(f.lsj);
        txtjhj->setText(f.jhj);
        txtpfj->setText(f.pfj);
        txtpfj2->setText(f.pfj2);
        txtpfj3->setText(f.pfj3);
        txtzdkc->setText(f.zdkc);
        txtzgkc->setText(f.zgkc);
    }
    // Each grid is set up again before its rows are appended, since clear_spxx does this for the
    // stock grid alone.
    init_msfgys();
    fill_rows(msfgys, f.gysRows);
    init_msfkh();
    fill_rows(msfkh, f.khRows);
    init_msfspkc();
    fill_rows(msfspkc, f.stockRows);
    init_msfkh_his();
    fill_rows(msfkh_his, f.khHisRows);
    init_msfgys_his();
    fill_rows(msfgys_his, f.gysHisRows);
}

// Fills the lookup list with the goods that match text in the field chosen by mode. The list is
// reset before the test for empty text, so an empty search leaves no old hits behind.
void frmadd::load_msf(const QString& text, int mode)
{
    init_msf();
    if (text.isEmpty()) return;
    static const char* const fields[] = {"商品编号", "商品名称", "条形码"};
    const dialogs::PickQuery q =
        dialogs::search_query(QStringLiteral("select [商品编号],[商品名称],[规格型号],[条形码] from [商品信息]"),
                              QString::fromUtf8(fields[mode]), text, QStringLiteral("商品编号"));
    // Switched off and on outside the guarded block, so drawing resumes even when the query fails
    // and guarded returns false.
    msf->setRedraw(false);
    dao::guarded(dao::Reads, [&] {
        platform::WaitCursor wait;
        dao::Database db = openMain();
        int r = 0;
        for (dao::Recordset rs = db.openRecordset(q.sql, dao::dbOpenSnapshot, q.params); !rs.eof(); rs.moveNext()) {
            // The running number goes first and the four fields follow, separated by tabs: the
            // second hit starts with 2, then its code.
            QStringList cells{QString::number(++r)};
            for (int c = 0; c < 4; ++c) cells << rs.field(c).toString();
            msf->addItem(cells.join('\t'));
        }
    });
    msf->setRedraw(true);
}

// Loads the product whose code is in the box. Both the Enter key and msf_DblClick come here, so a
// change affects typing and picking alike.
void frmadd::txtbh_KeyDown(int KeyCode, int)
{
    if (KeyCode != platform::vbKeyReturn) return;
    // Reset before the read, because get_spxx leaves the colour alone when it gets no record and
    // the mark of the last product would remain.
    setCodeBoxInUse(false);
    // The search has to run before get_spxx, which may rewrite the code box through show_file.
    if (!chklock_dispsp->isChecked()) load_msf(txtbh->text(), ByCode);
    get_spxx(txtbh->text());
}

// Takes the code from the chosen row and loads it as if it had been typed. Unless the list is
// locked, it is therefore searched again by that code and the earlier hits are replaced.
void frmadd::msf_DblClick()
{
    const int r = msf->row();
    // mouseRow below 1 means the click was not on a data row, for example on the header; row is
    // also checked against the grid's current size.
    if (msf->mouseRow() < 1 || r < 1 || r >= msf->rows()) return;
    txtbh->setText(msf->textMatrix(r, 1));
    txtbh_KeyDown(platform::vbKeyReturn, 0);
}

void frmadd::cmdgetspbh_Click() { frmgetsp::pick(this, QStringLiteral("档案")); }

// The focus returns to the code box so that the next code can be typed at once.
void frmadd::cmdclear_Click()
{
    loadSteps();
    txtbh->setFocus();
}

// Only an explicit No keeps the window open; any other answer counts as consent.
bool frmadd::confirmClose()
{
    platform::doEvents();
    return ui::msgbox(QStringLiteral("你确认要关闭当前窗口吗？"), ui::vbYesNo, QStringLiteral("提示")) != ui::vbNo;
}

// Sees the events of the child controls before they do. Returning true ends the handling there,
// and a break passes the event on to QDialog.
bool frmadd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const int key = platform::vbKeyCode(k);
        // The function key codes are consecutive, so F1 plus 11 is F12. It is tested first and so
        // works from any control that has the filter.
        if (key == platform::vbKeyF1 + 11) {                 // F12：锁定或放开表格
            chklock_dispsp->setChecked(!chklock_dispsp->isChecked());
            return true;
        }
        if (key != platform::vbKeyReturn) break;
        if (watched == txtbh) {
            txtbh_KeyDown(key, platform::vbShiftState(k));
            return true;
        }
        const bool locked = chklock_dispsp->isChecked();
        // Searches by name only while the code box is empty, so Enter in the name of a loaded
        // record does not replace the list. Enter is consumed either way.
        if (watched == txtspmc) {
            if (txtbh->text().isEmpty() && !txtspmc->text().isEmpty() && !locked) load_msf(txtspmc->text(), ByName);
            return true;
        }
        // A barcode search needs both code and name empty, so the code has priority, then the
        // name, then the barcode.
        if (watched == txttxm) {
            if (!txttxm->text().isEmpty() && txtbh->text().isEmpty() && txtspmc->text().isEmpty() && !locked)
                load_msf(txttxm->text(), ByBarcode);
            return true;
        }
        // 回车当 Tab：单位表、规格、货架号、最低最高库存与五个价格框
        QWidget* w = qobject_cast<QWidget*>(watched);
        // An editable combo box takes its keys in an inner line edit, so watched may be a child of
        // the listed control; isAncestorOf catches that case.
        for (QWidget* tabbing : std::initializer_list<QWidget*>{
                 txtggxh, cmbhjh, txtzdkc, txtzgkc, txtlsj, txtjhj, txtpfj, txtpfj2, txtpfj3, cmbdw[0], cmbdw[1], cmbdw[2],
                 txtdwhs[0], txtdwhs[1], txtdwhs[2], txtjhl[0], txtjhl[1], txtjhl[2], txtthl[0], txtthl[1], txtthl[2]})
            if (w && (w == tabbing || tabbing->isAncestorOf(w))) {
                // Starts from the listed control, not the inner line edit, so the focus leaves the
                // combo box as a whole.
                platform::focusNext(tabbing);
                return true;
            }
        break;
    }
    case QEvent::FocusIn:
        // Delayed until the event loop runs again, because Qt may select the text while it handles
        // the focus change; end(false) then drops the selection and puts the cursor at the end.
        if (watched == txtbh) QTimer::singleShot(0, txtbh, [this] { txtbh->end(false); });
        break;
    case QEvent::FocusOut:
        // Leaving one of the five price boxes rewrites its text through money_from_text. The
        // weighted average and last purchase price are not in this list.
        for (QLineEdit* e : {txtlsj, txtjhj, txtpfj, txtpfj2, txtpfj3})
            if (watched == e) e->setText(money_from_text(e->text()));
        break;
    case QEvent::MouseButtonDblClick:
        // Goes through the button, so a double click and the button open the same picker.
        if (watched == txtbh) {
            cmdgetspbh->click();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
