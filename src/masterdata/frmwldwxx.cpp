/*
 * Looks up, adds, changes and deletes one partner row of the global list g_wldwxx. Enter in the
 * name or code box loads a row through get_wldwxx, which keeps the loaded code in the tag of the
 * code box; a change aims at that tag, while add and delete go by the text in the boxes. The three
 * actions settle the category with categoryLeft first, then check the cached list, ask for
 * confirmation, and call save_row or delete_row. The hidden label lblbbh carries the category code
 * that entry() stores, so it has to match the visible category name before a save.
 */
#include "masterdata/frmwldwxx.h"
#include "common/combo.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/settings_htxtsz.h"
#include "dialogs/frmgetwldw.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/partner_rows.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/keys.h"
#include "platform/window/leaving.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace masterdata;

namespace {

// Layout is in twips on a two-column grid: row r starts at 840 + r * 390, so row 5 sits at 2790,
// and a box 300 high leaves a gap of 90 before the next row.
constexpr int kWldwLabelLeft[2] = {240, 4680};
constexpr int kWldwBoxLeft[2] = {1320, 5760};
constexpr int kWldwLabelWidth = 1050, kWldwBoxWidth = 2760, kWldwRowHeight = 390, kWldwTop = 840, kWldwHeight = 300;

} // namespace

frmwldwxx::frmwldwxx()
{
    setObjectName(QStringLiteral("frmwldwxx"));
    setWindowTitle(QStringLiteral("其它往来单位"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lbmain = title_label(this, QStringLiteral("其它往来单位信息"), 240, 150, 4000);
    txtdqgh = platform::addControl<QLabel>(this, "txtdqgh", kWldwBoxLeft[1], 240, kWldwBoxWidth, 300);
    lblbbh = new QLabel(this);
    lblbbh->setObjectName(QStringLiteral("lblbbh"));
    lblbbh->hide();

    // 控件按 Tab 次序建；row、col 是摆放的格
    auto label = [this](const char* text, int row, int col) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        platform::placeAt(l, kWldwLabelLeft[col], kWldwTop + row * kWldwRowHeight + 30, kWldwLabelWidth, kWldwHeight);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    auto edit = [&](const char* name, const char* text, int row, int col, int width = kWldwBoxWidth) {
        label(text, row, col);
        return platform::addControl<QLineEdit>(this, name, kWldwBoxLeft[col], kWldwTop + row * kWldwRowHeight, width, kWldwHeight);
    };
    auto combo = [&](const char* name, const char* text, int row, int col, int width = kWldwBoxWidth) {
        label(text, row, col);
        auto* c = platform::addControl<QComboBox>(this, name, kWldwBoxLeft[col], kWldwTop + row * kWldwRowHeight, width, kWldwHeight);
        c->setEditable(true);
        // setEditable gives the combo box a default completer that fills in typed text from its
        // items. Removing it keeps a new name exactly as typed, even if it begins like an existing
        // item; it has to come after setEditable, which creates the completer.
        c->setCompleter(nullptr);
        return c;
    };
    auto small = [&](const char* name, int row, int col) {
        // Right-aligned in the box column, which is why boxes with such a button are 330 narrower:
        // in column 0 the box spans 1320 to 3750 and the button 3780 to 4080.
        auto* b = platform::addControl<QPushButton>(this, name, kWldwBoxLeft[col] + kWldwBoxWidth - 300,
                                                    kWldwTop + row * kWldwRowHeight, 300, kWldwHeight);
        b->setText(QStringLiteral("…"));
        return b;
    };
    txtwldwwldwmc = edit("txtwldwwldwmc", "单位名称：", 0, 0, kWldwBoxWidth - 330);
    txtwldwwldwbh = edit("txtwldwwldwbh", "单位编号：", 0, 1);
    cmbwldwlb = combo("cmbwldwlb", "类  别：", 1, 0, kWldwBoxWidth - 330);
    txtwldwlxr = edit("txtwldwlxr", "联系人：", 1, 1);
    txtwldwdh = edit("txtwldwdh", "电  话：", 2, 0);
    txtwldwsj = edit("txtwldwsj", "手  机：", 2, 1);
    txtwldwcz = edit("txtwldwcz", "传  真：", 3, 0);
    txtwldwemail = edit("txtwldwemail", "E_mail：", 3, 1);
    txtwldwhttp = edit("txtwldwhttp", "Http：//", 4, 0);
    txtwldwyb = edit("txtwldwyb", "邮  编：", 4, 1);
    txtwldwdz = edit("txtwldwdz", "地  址：", 5, 0);
    for (int k = 0; k < 4; ++k) {
        // Each pair shares the index k: control names end in k + 1 (1 to 4) and the rows are 6 to
        // 9. The temporary byte array lives until the end of the statement, so its pointer may be
        // used for this call but not kept in a variable.
        cmbwldwkhh[k] = combo(QStringLiteral("cmbwldwkhh%1").arg(k + 1).toUtf8().constData(), "开户行：", 6 + k, 0);
        txtwldwzh[k] = edit(QStringLiteral("txtwldwzh%1").arg(k + 1).toUtf8().constData(), "帐  号：", 6 + k, 1);
    }
    // Created after the bank rows although it is placed in row 5, so Tab reaches it after the
    // fourth account box instead of after the address.
    txtwldwsh = edit("txtwldwsh", "税  号：", 5, 1);
    txtwldwsr = edit("txtwldwsr", "总收入：", 10, 0);
    txtwldwzc = edit("txtwldwzc", "总支出：", 10, 1);
    txtwldwysk = edit("txtwldwysk", "应收款：", 11, 0);
    // Display only: get_wldwxx fills these three and entry() does not read them, so their text
    // never flows back into a save.
    for (QLineEdit* e : {txtwldwsr, txtwldwzc, txtwldwysk}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    }
    // 名称框、类别框旁的选择按钮排在框之后：框里按 Tab、回车到下一个框
    cmdgetwldw = small("cmdgetwldw", 0, 0);
    cmdgetlb = small("cmdgetlb", 1, 0);

    // Rows 0 to 11 are in use, so the buttons start below twelve rows: 840 + 12 * 390 + 120 =
    // 5640.
    const int buttonsTop = kWldwTop + 12 * kWldwRowHeight + 120;
    int left = 1200;
    for (auto [target, name, caption] :
         {std::tuple{&cmdwldwadd, "cmdwldwadd", "&A增 加"}, std::tuple{&cmdwldwchg, "cmdwldwchg", "&G更 改"},
          std::tuple{&cmdwldwdel, "cmdwldwdel", "&D删 除"}, std::tuple{&cmdclear, "cmdclear", "&S清 空"},
          std::tuple{&cmdclose, "cmdclose", "&C关 闭"}}) {
        *target = platform::addControl<QPushButton>(this, name, left, buttonsTop, 1215, 375);
        (*target)->setText(QString::fromUtf8(caption));
        left += 1380;
    }
    // 焦点移到按钮上时类别框不查：增加、更改、删除与两个选择按钮自己先查（关闭、清空不查）
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        platform::skipsLeavingChecks(b);
    }
    setFixedSize(platform::twipsToPixels(kWldwBoxLeft[1] + kWldwBoxWidth + 300), platform::twipsToPixels(buttonsTop + 700));
    centre_on_screen(this);

    connect(cmdwldwadd, &QPushButton::clicked, this, &frmwldwxx::cmdwldwadd_Click);
    connect(cmdwldwchg, &QPushButton::clicked, this, &frmwldwxx::cmdwldwchg_Click);
    connect(cmdwldwdel, &QPushButton::clicked, this, &frmwldwxx::cmdwldwdel_Click);
    connect(cmdclear, &QPushButton::clicked, this, &frmwldwxx::clear_wldwxx);
    connect(cmdclose, &QPushButton::clicked, this, &frmwldwxx::reject);
    connect(cmdgetlb, &QPushButton::clicked, this, &frmwldwxx::cmdgetlb_Click);
    connect(cmdgetwldw, &QPushButton::clicked, this, [this] {
        if (categoryLeft(false)) frmgetwldw::pick(this, QStringLiteral("查询"));
    });

    // 回车：名称框与编号框先查找；类别框见 categoryLeft；其余只移到下一个控件
    for (QLineEdit* e : {txtwldwwldwmc, txtwldwwldwbh}) e->installEventFilter(this);
    bind_cmb_auto(cmbwldwlb);
    // Qt calls the most recently installed filter first, so this dialog sees the events of the
    // category box ahead of a filter installed on it earlier. The inner line edit is watched as
    // well, and eventFilter treats both as the same box.
    cmbwldwlb->installEventFilter(this);
    cmbwldwlb->lineEdit()->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtwldwlxr, txtwldwdh, txtwldwsj, txtwldwcz, txtwldwemail,
                                                      txtwldwhttp, txtwldwyb, txtwldwdz, txtwldwsh})
        enter_moves_on({w});
    for (int k = 0; k < 4; ++k) enter_moves_on({cmbwldwkhh[k], txtwldwzh[k]});

    // 载入
    for (QComboBox* c : cmbwldwkhh) fill_bank_box(c);
    fillCategories();
    // Runs last so that the form starts empty whatever text filling the combo boxes left in their
    // edit fields.
    clear_wldwxx();
}

// The order is a contract: get_wldwxx and entry() pair the k-th box with the k-th member of their
// own arrays of eleven fields. A box added or moved here needs the same change in both arrays, or
// values land in the wrong field.
QList<QLineEdit*> frmwldwxx::textBoxes() const
{
    return {txtwldwwldwmc, txtwldwwldwbh, txtwldwlxr, txtwldwdh,   txtwldwsj, txtwldwcz,
            txtwldwemail,  txtwldwhttp,   txtwldwyb,  txtwldwdz,   txtwldwsh};
}

// Rebuilds the items from g_wldwlb without losing what the user typed: clearing empties the edit
// field and the first addItem selects that item, so the text is saved before and put back after.
// Signals are blocked so that these passing states are not announced as changes.
void frmwldwxx::fillCategories()
{
    const QString text = cmbwldwlb->currentText();
    const QSignalBlocker block(cmbwldwlb);
    cmbwldwlb->clear();
    for (const Lb& c : g_wldwlb) cmbwldwlb->addItem(c.mc);
    cmbwldwlb->setEditText(text);
}

void frmwldwxx::clear_wldwxx()
{
    for (QLineEdit* e : textBoxes()) e->clear();
    for (QLineEdit* e : txtwldwzh) e->clear();
    for (QComboBox* c : cmbwldwkhh) c->setEditText(QString());
    for (QLineEdit* e : {txtwldwsr, txtwldwzc, txtwldwysk}) e->clear();
    {
        const QSignalBlocker block(cmbwldwlb);
        cmbwldwlb->setEditText(QString());
    }
    lblbbh->clear();
    // Forgets the loaded row; after this the change button reports that no partner is selected
    // until another lookup succeeds.
    platform::setTag(txtwldwwldwbh, QString());
}

void frmwldwxx::get_wldwxx(const QString& wldwbh, const QString& s)
{
    // The list counts from 1 and find returns 0 for no match. Any s other than the name keyword
    // searches by code.
    const int i = g_wldwxx.find(s == QStringLiteral("名称") ? &Wldw::mc : &Wldw::bh, wldwbh);
    // Cleared before the result is known: after a failed lookup the typed text stays in the boxes,
    // ready to be added, but a change can no longer hit the row loaded earlier.
    platform::setTag(txtwldwwldwbh, QString());
    if (!i) return;
    const Wldw& e = g_wldwxx.at(i);
    // Same order as textBoxes(); the loop below relies on both having the same length.
    const QString texts[] = {e.mc, e.bh, e.lxr, e.dh, e.sj, e.cz, e.email, e.wz, e.yb, e.dz, e.sh};
    const QList<QLineEdit*> boxes = textBoxes();
    for (int k = 0; k < boxes.size(); ++k) boxes[k]->setText(texts[k]);
    const QString* banks[4][2] = {{&e.khh1, &e.zh1}, {&e.khh2, &e.zh2}, {&e.khh3, &e.zh3}, {&e.khh4, &e.zh4}};
    for (int k = 0; k < 4; ++k) {
        cmbwldwkhh[k]->setEditText(*banks[k][0]);
        txtwldwzh[k]->setText(*banks[k][1]);
    }
    {
        const QSignalBlocker block(cmbwldwlb);
        cmbwldwlb->setEditText(get_wldwlbmc(e.lb));
    }
    // The code comes straight from the row here. categoryLeft later derives it again from the
    // visible name, so a changed name replaces this value before a save.
    lblbbh->setText(e.lb);
    txtwldwsr->setText(platform::formatNumber(e.sr.value(), g_dj_xsd));
    txtwldwzc->setText(platform::formatNumber(e.zc.value(), g_dj_xsd));
    // Computed from the stored values, not from the two formatted texts: 1000 received and 350
    // paid gives 650, and the result is negative when more was paid than received.
    txtwldwysk->setText(platform::formatNumber(e.sr.value() - e.zc.value(), g_dj_xsd));
    // The tag takes the code as stored in the row, also when the lookup was by name, so that a
    // change finds this row even after the code box has been edited.
    platform::setTag(txtwldwwldwbh, e.bh);
    // When Enter started the lookup, eventFilter moves the focus on right afterwards, so this
    // position holds only for other callers.
    txtwldwwldwmc->setFocus();
}

// Gathers the boxes into a row in upper case, the form in which takenByOther compares them.
// Members without a box keep the value they get from the empty initialisation.
Wldw frmwldwxx::entry() const
{
    Wldw e{};
    QString* texts[] = {&e.mc, &e.bh, &e.lxr, &e.dh, &e.sj, &e.cz, &e.email, &e.wz, &e.yb, &e.dz, &e.sh};
    const QList<QLineEdit*> boxes = textBoxes();
    for (int k = 0; k < boxes.size(); ++k) *texts[k] = boxes[k]->text().toUpper();
    QString* banks[4][2] = {{&e.khh1, &e.zh1}, {&e.khh2, &e.zh2}, {&e.khh3, &e.zh3}, {&e.khh4, &e.zh4}};
    for (int k = 0; k < 4; ++k) {
        *banks[k][0] = cmbwldwkhh[k]->currentText().toUpper();
        *banks[k][1] = txtwldwzh[k]->text().toUpper();
    }
    // Taken from the hidden label, not from the category box: call categoryLeft before entry(), or
    // the code may belong to an earlier name.
    e.lb = lblbbh->text().toUpper();
    return e;
}

// Returns the position in the list, or 0. It is also handed to confirmedRow, which uses it to find
// the row again by code after the question.
static int findWldw(const QString& code) { return g_wldwxx.find(&Wldw::bh, code); }

// 缓存里除第 own 条以外有没有同名或同编号的往来单位
bool frmwldwxx::takenByOther(int own) const
{
    // Either match is enough, and both sides are upper-cased: typing a01 clashes with a stored A01
    // even under a new name. Rows count from 1, so own = 0 excludes none, as an add needs. Callers
    // reject empty boxes first, since an empty text would match a row whose field is empty.
    const QString name = txtwldwwldwmc->text().toUpper(), code = txtwldwwldwbh->text().toUpper();
    for (int j = 1; j <= g_wldwxx.count(); ++j)
        if (j != own && (g_wldw_mc(j).toUpper() == name || g_wldw_bh(j).toUpper() == code)) return true;
    return false;
}

void frmwldwxx::cmdwldwadd_Click()
{
    // Lets queued events run before the boxes are read.
    platform::doEvents();
    // Must come before entry(), because it sets the category code. False means the user still has
    // to deal with the category, so nothing is saved.
    if (!categoryLeft(false, QStringLiteral("增加"))) return;
    const QString taken = QStringLiteral("往来单位名称或往来单位编号已存在！\r增加失败！");
    if (txtwldwwldwmc->text().isEmpty() || txtwldwwldwbh->text().isEmpty())
        return refuse(txtwldwwldwmc, QStringLiteral("往来单位名称与往来单位编号不能为空！\r增加失败！"));
    if (takenByOther(0)) return refuse(txtwldwwldwmc, taken);
    // The list has a fixed upper limit; testing it here avoids asking for a confirmation that
    // could not be carried out.
    if (g_wldwxx.count() >= g_wldwxx.bound()) {
        g_wldwxx.refuseAppend();
        return;
    }
    if (!confirmed(this, QStringLiteral("你确认要增加此往来单位信息吗？"))) return;
    const Wldw e = entry();
    const platform::Alive alive(this);      // 保存出错时有提示
    // Position 0 stands for a new row. The callback marks the category as used in the database,
    // and note_wldwlb_used follows only after a successful save.
    const RowSave r = save_row(g_wldwxx, wldw_rows(), 0, e, [&](dao::Database& db) { mark_wldwlb_used(db, e.lb); });
    if (r == RowSave::Saved) note_wldwlb_used(e.lb);
    // The window may have been closed while save_row showed a message. The line above uses only
    // the local e, but everything below touches controls and needs the window.
    if (!alive) return;
    // save_row can still find a duplicate that the cached list did not show. The boxes keep their
    // text so that it can be corrected.
    if (r == RowSave::Taken) return refuse(txtwldwwldwmc, taken);
    clear_wldwxx();
    txtwldwwldwmc->setFocus();
}

void frmwldwxx::cmdwldwchg_Click()
{
    platform::doEvents();
    if (!categoryLeft(false, QStringLiteral("更改"))) return;
    // The target is the loaded code, not the text in the code box. Load A01, type A02 and confirm:
    // row A01 is the one that becomes A02.
    const QString loaded = platform::tagOf(txtwldwwldwbh);
    if (loaded.isEmpty()) {
        info(QStringLiteral("更改失败！\r未选中往来单位"));
        return;
    }
    if (txtwldwwldwmc->text().isEmpty() || txtwldwwldwbh->text().isEmpty())
        return refuse(txtwldwwldwmc, QStringLiteral("往来单位编号与往来单位名称不能为空！\r更改失败！"));
    // A partner in use may change its other fields but not its code. The comparison ignores case,
    // so a01 typed over A01 does not count as a new code.
    if (check_wldw_sy(loaded) == 1 && txtwldwwldwbh->text().toUpper() != loaded.toUpper()) {
        ui::msgbox(QStringLiteral("往来单位已经被使用，操作失败！"), ui::vbOKOnly, ui::kPromptTitle);
        return;
    }
    const QString taken = QStringLiteral("往来单位名称或往来单位编号已存在！\r更改失败！");
    // The row's own position is left out, otherwise an unchanged name or code would clash with
    // itself.
    if (takenByOther(findWldw(loaded))) return refuse(txtwldwwldwmc, taken);
    const QString missing = QStringLiteral("往来单位不存在或已被删除，更改失败！");
    // 问的时候列表可能重新载入过：按载入的编号找回问的那一行
    const int i = confirmedRow(this, QStringLiteral("你确认要更改此") + txtwldwwldwmc->text() + QStringLiteral("信息吗？"), loaded,
                               findWldw, missing);
    // Zero means there is no row to go on with, be it a declined question or a partner that has
    // disappeared.
    if (!i) return;
    const Wldw e = entry();
    const platform::Alive alive(this);      // 保存出错时有提示
    // Missing, Taken and Kept return with the text still in the boxes; the other results go on to
    // clear the form.
    switch (save_row(g_wldwxx, wldw_rows(), i, e, [&](dao::Database& db) { mark_wldwlb_used(db, e.lb); })) {
    case RowSave::Missing: ui::msgbox(missing, ui::vbOKOnly); return;
    case RowSave::Taken: return refuse(txtwldwwldwmc, taken);
    case RowSave::Saved: note_wldwlb_used(e.lb); break;
    case RowSave::Kept:      // 别处刚标记为在用
        ui::msgbox(QStringLiteral("往来单位已经被使用，操作失败！"), ui::vbOKOnly, ui::kPromptTitle);
        return;
    case RowSave::Failed: break;
    }
    if (!alive) return;
    clear_wldwxx();
    txtwldwwldwmc->setFocus();
}

void frmwldwxx::cmdwldwdel_Click()
{
    platform::doEvents();
    if (!categoryLeft(false, QStringLiteral("删除"))) return;
    if (txtwldwwldwbh->text().isEmpty() || txtwldwwldwmc->text().isEmpty()) return;
    // Deletes by the code now in the box, so a row need not have been loaded first. The name only
    // has to be filled in; it is not compared with the row.
    const QString code = txtwldwwldwbh->text().toUpper();
    if (check_wldw_sy(code) == 1) {
        ui::msgbox(QStringLiteral("往来单位已被使用，操作失败。"), ui::vbOKOnly);
        return;
    }
    const QString gone = QStringLiteral("往来单位不存在，操作失败。");
    const int i = confirmedRow(this, QStringLiteral("你确认要删除此往来单位信息吗？"), code, findWldw, gone);
    if (!i) return;
    const platform::Alive alive(this);      // 删除出错时有提示
    switch (delete_row(g_wldwxx, wldw_rows(), i)) {
    case RowSave::Kept:     // 别处刚标记为在用
        ui::msgbox(QStringLiteral("往来单位已被使用，操作失败。"), ui::vbOKOnly);
        return;
    // The row is gone either way, so after the message the form is cleared as it is after a
    // deletion.
    case RowSave::Missing: ui::msgbox(gone, ui::vbOKOnly); break;
    default: break;
    }
    if (!alive) return;
    clear_wldwxx();
    txtwldwwldwmc->setFocus();
}

bool frmwldwxx::confirmClose() { return ui::msgbox(QStringLiteral("你确认要退出当前窗口吗？"), ui::vbYesNo) != ui::vbNo; }

// 类别窗口：单个窗口。已经开着（主窗口的菜单开的）时不能再模态显示，改为前置它并让它写回这里
static frmwldwlb* categoryWindow(frmwldwxx* caller, const QString& context, bool& alreadyOpen)
{
    auto* w = platform::loadWindow<frmwldwlb>(QStringLiteral("frmwldwlb"));
    // alreadyOpen is left untouched on this path, so callers initialise it to false.
    if (!w) return nullptr;
    alreadyOpen = w->isVisible();
    w->lbfrom->setText(context);
    w->txtdqgh->setText(caller->txtdqgh->text());
    w->GET_FRM(caller);
    return w;
}

void frmwldwxx::cmdgetlb_Click()
{
    // If a new name was typed and the user agreed to add it, the category window has already been
    // opened inside this call. The false result keeps it from being opened a second time.
    if (!categoryLeft(false)) return;
    bool open = false;
    frmwldwlb* w = categoryWindow(this, QStringLiteral("往来单位信息"), open);
    if (!w) return;
    if (open) {
        w->raise();
        w->activateWindow();
        return;
    }
    ui::showModal(w);
}

bool frmwldwxx::check_wldwlbmc(const QString& then)
{
    const QString text = cmbwldwlb->currentText();
    // An empty box is allowed, since a partner may have no category; a known name needs no
    // question.
    if (text.isEmpty() || g_wldwlb.find(&Lb::mc, text)) return true;
    const QString no = QStringLiteral("否：不增加这个类别，类别框清空（往来单位不带类别）") +
                       (then.isEmpty() ? QString() : QStringLiteral("，照样") + then + QStringLiteral("往来单位")) + QStringLiteral("。");
    // 问的时候（或类别窗口开着时）这个窗口被关掉了：答什么都不再碰它，不开类别窗口，按钮也不往下做
    const platform::Alive alive(this);
    const bool add = info(QStringLiteral("此类别为新类别，你确认要增加此类别吗？\r\r") + no, ui::vbYesNo) != ui::vbNo;
    if (!alive) return false;
    if (!add) {
        // 不增加这个类别：框里不留它，存的就是框里看到的（没有类别）
        const QSignalBlocker block(cmbwldwlb);
        cmbwldwlb->setEditText(QString());
        return true;
    }
    bool open = false;
    if (frmwldwlb* w = categoryWindow(this, QString(), open)) {
        // raise returns at once, so the refill below does not wait for a window that was already
        // open. In the other case showModal returns only after the window is closed.
        if (open) {
            w->raise();
        } else {
            ui::showModal(w);
        }
    }
    if (!alive) return false;
    // Picks up categories added meanwhile and keeps the edit text, including a name that
    // setCategory has just written.
    fillCategories();
    cmbwldwlb->setFocus();
    // False even if the category now exists: the pending button action stops, and the user presses
    // the button again after checking the box.
    return false;
}

bool frmwldwxx::categoryLeft(bool moveOn, const QString& then)
{
    // The question and the category window run their own event loops, in which focus changes or
    // clicks can lead back here. The flag makes those calls return false instead of asking twice.
    if (asking_) return false;
    const QString text = cmbwldwlb->currentText();
    lblbbh->setText(text.isEmpty() ? QString() : get_wldwlbbh(text));
    if (lblbbh->text().isEmpty() && !text.isEmpty()) {
        const platform::Alive alive(this);
        asking_ = true;
        const bool goOn = check_wldwlbmc(then);
        asking_ = false;
        if (!alive) return false;
        // Looked up again because the text may have changed: a No has emptied the box, and the
        // category window may have written another name.
        lblbbh->setText(get_wldwlbbh(cmbwldwlb->currentText()));
        return goOn;
    }
    if (moveOn) platform::focusNext(focus_chain_end(cmbwldwlb));
    return true;
}

// The list is rebuilt first because the chosen category may be new. fillCategories puts the old
// text back, so the name has to be set after it.
void frmwldwxx::setCategory(const QString& code, const QString& name)
{
    fillCategories();
    {
        const QSignalBlocker block(cmbwldwlb);
        cmbwldwlb->setEditText(name);
    }
    lblbbh->setText(code);
    cmbwldwlb->setFocus();
}

void frmwldwxx::add_new(const QString& code, const QString& name)
{
    auto* w = platform::loadWindow<frmwldwxx>(QStringLiteral("frmwldwxx"));
    if (!w) return;
    platform::copyStaffNumber(w);
    // Writes the boxes directly without setting the tag of the code box: the partner is meant to
    // be added, not changed.
    w->txtwldwwldwbh->setText(code);
    w->txtwldwwldwmc->setText(name);
    ui::showModal(w);
}

bool frmwldwxx::eventFilter(QObject* watched, QEvent* e)
{
    const bool category = watched == cmbwldwlb || watched == cmbwldwlb->lineEdit();
    if (e->type() == QEvent::KeyPress && platform::vbKeyCode(static_cast<QKeyEvent*>(e)) == platform::vbKeyReturn) {
        if (watched == txtwldwwldwmc || watched == txtwldwwldwbh) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Runs the lookup on the box's own text. The focus moves on whether or not a row was
            // found, and returning true keeps Enter from reaching the dialog.
            get_wldwxx(box->text(), box == txtwldwwldwmc ? QStringLiteral("名称") : QStringLiteral("编号"));
            platform::focusNext(box);
            return true;
        }
        if (category) {
            categoryLeft(true);
            return true;
        }
    }
    // Checks only when the focus stays inside this window. The event is not swallowed, so the box
    // still does its own handling of the lost focus.
    if (category && e->type() == QEvent::FocusOut && platform::leavesWithinWindow(cmbwldwlb, static_cast<QFocusEvent*>(e)))
        categoryLeft(false);
    return QDialog::eventFilter(watched, e);
}

void frmwldwxx::keyPressEvent(QKeyEvent* e)
{
    // Esc goes through the close button, so it takes the same path as a click there.
    if (!escape_clicks(e, cmdclose)) QDialog::keyPressEvent(e);
}
