/*
 * Lists the bank accounts of g_yhzh in a grid and adds, changes, deletes or prints them. A click
 * on a grid row copies the account into the boxes and keeps its code in loaded_, which tells
 * change and delete their target. The list can be reloaded while a question is open, so the
 * position is found again from that code instead of being remembered. Once a save or delete has
 * run its course, the grid is refilled from the list.
 */
#include "masterdata/frmyhzh.h"
#include "data/lists_yhzh.h"
#include "data/settings_htxtsz.h"
#include "masterdata/masterdata_print.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/partner_rows.h"
#include "masterdata/yhzh_rows.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace masterdata;

frmyhzh::frmyhzh()
{
    setObjectName(QStringLiteral("frmyhzh"));
    setWindowTitle(QStringLiteral("银行帐户"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(9900), platform::twipsToPixels(6300));
    centre_on_screen(this);
    lbmain = title_label(this, QStringLiteral("银行帐户"), 240, 150, 4000);
    txtdqgh = platform::addControl<QLabel>(this, "txtdqgh", 7800, 240, 1800, 300);
    platform::addControl<QLabel>(this, "Label1", 240, 780, 2000, 270)->setText(QStringLiteral("银行帐户列表："));
    msfyhzh = platform::addControl<platform::FlexGrid>(this, "msfyhzh", 240, 1080, 9420, 2880);

    auto label = [this](const char* text, int left, int top) {
        platform::addControl<QLabel>(this, "", left, top + 30, 1000, 270)->setText(QString::fromUtf8(text));
    };
    label("帐户编号：", 240, 4140);
    txtbh = platform::addControl<QLineEdit>(this, "txtbh", 1260, 4140, 1800, 300);
    label("帐户名称：", 3300, 4140);
    txtmc = platform::addControl<QLineEdit>(this, "txtmc", 4320, 4140, 2400, 300);
    label("帐户余额：", 6960, 4140);
    txtje = platform::addControl<QLineEdit>(this, "txtje", 7980, 4140, 1680, 300);
    // The balance is only displayed; neither add nor change reads this box.
    txtje->setReadOnly(true);
    txtje->setEnabled(false);
    label("帐户备注：", 240, 4620);
    txtbz = platform::addControl<QLineEdit>(this, "txtbz", 1260, 4620, 5460, 300);
    chkmrskzh = platform::addControl<QCheckBox>(this, "chkmrskzh", 6900, 4620, 1480, 300);
    chkmrskzh->setText(QStringLiteral("默认收款帐户"));
    chkmrfkzh = platform::addControl<QCheckBox>(this, "chkmrfkzh", 8400, 4620, 1480, 300);
    chkmrfkzh->setText(QStringLiteral("默认付款帐户"));

    int left = 240;
    for (auto [target, name, caption, width] :
         {std::tuple{&cmdyhzhadd, "cmdyhzhadd", "&A增 加", 1215}, std::tuple{&cmdyhzhchg, "cmdyhzhchg", "&G更 改", 1215},
          std::tuple{&cmdyhzhdel, "cmdyhzhdel", "&D删 除", 1215},
          std::tuple{&cmdyhzhprn, "cmdyhzhprn", "&P打印、导出为文件", 2200},
          std::tuple{&cmdclose, "cmdclose", "&C关 闭", 1215}}) {
        *target = platform::addControl<QPushButton>(this, name, left, 5340, width, 375);
        (*target)->setText(QString::fromUtf8(caption));
        (*target)->setAutoDefault(false);
        left += width + 180;
    }
    connect(cmdyhzhadd, &QPushButton::clicked, this, &frmyhzh::cmdyhzhadd_Click);
    connect(cmdyhzhchg, &QPushButton::clicked, this, &frmyhzh::cmdyhzhchg_Click);
    connect(cmdyhzhdel, &QPushButton::clicked, this, &frmyhzh::cmdyhzhdel_Click);
    connect(cmdyhzhprn, &QPushButton::clicked, this, &frmyhzh::cmdyhzhprn_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmyhzh::reject);
    connect(msfyhzh, &platform::FlexGrid::clicked, this, &frmyhzh::msfyhzh_Click);
    enter_moves_on({txtbh, txtmc, txtbz});

    // Columns and headings are set up before the rows are filled, because load_msfyhzh writes only
    // the account rows.
    init_msfyhzh();
    load_msfyhzh();
}

void frmyhzh::init_msfyhzh() { init_grid(msfyhzh, yhzh_columns(), 1); }

void frmyhzh::load_msfyhzh()
{
    // Row 0 holds the headings, so account r of the list, which counts from 1, sits in grid row r;
    // three accounts need four rows.
    msfyhzh->setRows(g_yhzh.count() + 1);
    // Suspends painting while cells are written one by one. It has to be switched on again at the
    // end, or the grid would stay stale.
    msfyhzh->setRedraw(false);
    for (int r = 1; r <= g_yhzh.count(); ++r) {
        // The cells follow the order of yhzh_columns(). Column 1 must remain the code, because
        // msfyhzh_Click reads it from there.
        const QStringList cells = yhzh_row(r, g_yhzh.at(r));
        for (int c = 0; c < cells.size(); ++c) msfyhzh->setTextMatrix(r, c, cells[c]);
    }
    msfyhzh->setRedraw(true);
}

// Rebuilds only the grid; loaded_ and the boxes stay as they are, so the loaded account remains
// the target.
void frmyhzh::refill()
{
    init_msfyhzh();
    load_msfyhzh();
}

// 保存被拒之后（列表已重新载入）说明原因：改编号或删除时余额不为零，否则是已有收付款
static QString refusal(const QString& code, bool keyGoes, const QString& keyAction, const QString& nameAction)
{
    // keyGoes says that the old code would vanish, by renaming or deletion. With a balance of 50
    // that yields the balance message; with a zero balance, or an account no longer listed, it
    // yields the one about existing receipts and payments.
    const int i = g_yhzh.find(&Yhzh::bh, code);
    if (keyGoes && i && !g_yhzh_je(i).isZero())
        return QStringLiteral("帐户余额不为零，") + keyAction;
    return QStringLiteral("帐户已有收付款记录，") + nameAction;
}

static int findAccount(const QString& code) { return g_yhzh.find(&Yhzh::bh, code); }

// An empty loaded_ means no account and gives 0 without a search, so it cannot match a row whose
// code is empty.
int frmyhzh::loadedAccount() const { return loaded_.isEmpty() ? 0 : findAccount(loaded_); }

void frmyhzh::clearBoxes()
{
    for (QLineEdit* box : {txtbh, txtmc, txtje, txtbz}) box->clear();
    chkmrskzh->setChecked(false);
    chkmrfkzh->setChecked(false);
    // Undoes the lock that msfyhzh_Click puts on accounts with a balance; without this a new
    // account could not be typed in afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{txtbh, txtmc, cmdyhzhdel}) w->setEnabled(true);
}

// Drops the code together with the boxes, so that a later change or delete cannot aim at an
// account that is gone.
void frmyhzh::forgetAccount()
{
    loaded_.clear();
    clearBoxes();
}

// 问着的时候帐户在别处删掉了（已说过）：格换成现在的列表
void frmyhzh::refillIfGone(const platform::Alive& alive)
{
    // Called when there is nothing to go on with. If the question was merely declined, the account
    // is still found and the typed text is kept. alive is tested first because loadedAccount reads
    // a member.
    if (!alive || loadedAccount()) return;
    forgetAccount();
    refill();
}

void frmyhzh::msfyhzh_Click()
{
    // 按格里的编号找帐户：列表可能已重新载入过（别的窗口存了科目），格还是原来的样子；帐户已不在列表里时
    // 格换成现在的列表，框里不放它
    const int r = msfyhzh->row();
    // Ignores the heading row and positions outside the grid.
    if (r < 1 || r >= msfyhzh->rows()) return;
    const int i = g_yhzh.find(&Yhzh::bh, msfyhzh->textMatrix(r, 1));
    if (!i) return refill();
    const Yhzh& e = g_yhzh.at(i);
    loaded_ = e.bh;
    txtbh->setText(e.bh);
    txtmc->setText(e.mc);
    txtbz->setText(e.bz);
    chkmrskzh->setChecked(e.mrsk == 1);
    chkmrfkzh->setChecked(e.mrfk == 1);
    txtje->setText(platform::formatNumber(e.je.value(), g_dj_xsd));
    // A non-zero balance locks the code, the name and the delete button. The remark and the two
    // default marks can still be changed.
    const bool free = e.je.value().isZero();
    for (QWidget* w : std::initializer_list<QWidget*>{txtbh, txtmc, cmdyhzhdel}) w->setEnabled(free);
}

void frmyhzh::cmdyhzhadd_Click()
{
    if (txtbh->text().isEmpty() || txtmc->text().isEmpty())
        return refuse(txtmc, QStringLiteral("编号与名称不能为空！\r增加失败！"));
    const QString code = txtbh->text().toUpper(), name = txtmc->text().toUpper();
    for (const Yhzh& e : g_yhzh) {
        if (e.bh.toUpper() == code) return refuse(txtbh, QStringLiteral("编号已存在！\r增加失败！"));
        if (e.mc == name) return refuse(txtmc, QStringLiteral("名称已存在！\r增加失败！"));
    }
    // Checked before the question, since a full list cannot take another account.
    if (g_yhzh.count() >= g_yhzh.bound()) {
        g_yhzh.refuseAppend();
        return;
    }
    if (!confirmed(this, QStringLiteral("你确认要增加此银行帐户吗？"))) return;
    // je is not set from the form, so a new account starts with the default balance.
    Yhzh e{};
    e.bh = code;
    e.mc = name;
    e.bz = txtbz->text().toUpper();
    e.mrsk = chkmrskzh->isChecked() ? 1 : 0;
    e.mrfk = chkmrfkzh->isChecked() ? 1 : 0;
    const platform::Alive alive(this);      // 保存出错时有提示
    const RowSave saved = save_row(g_yhzh, yhzh_rows(), 0, e);
    if (!alive) return;
    // The save can meet a duplicate that the loop over the cached list did not see; the boxes keep
    // their text for correction.
    if (saved == RowSave::Taken) return refuse(txtbh, QStringLiteral("编号或名称已存在！\r增加失败！"));
    refill();
    clearBoxes();
    txtmc->setFocus();
}

void frmyhzh::cmdyhzhchg_Click()
{
    const QString missing = QStringLiteral("银行帐户不存在或已被删除，更改失败！");
    // Three outcomes follow: nothing was ever loaded, the loaded account has left the list, or i
    // is its current position.
    const int i = loadedAccount();
    if (!i && loaded_.isEmpty()) return refuse(msfyhzh, QStringLiteral("请先在银行帐户列表里单击要更改的帐户！"));
    if (!i) {                           // 列表重新载入过，框里的帐户已不在
        const platform::Alive alive(this);
        info(missing);
        return refillIfGone(alive);
    }
    if (txtmc->text().isEmpty()) return refuse(txtmc, QStringLiteral("名称不能为空！\r更改失败！"));
    if (txtbh->text().isEmpty())        // 编号空的帐户存不进表：不许改成空
        return refuse(txtbh, QStringLiteral("编号不能为空！\r更改失败！"));
    const QString code = txtbh->text().toUpper(), name = txtmc->text().toUpper();
    for (int j = 1; j <= g_yhzh.count(); ++j) {
        if (j == i) continue;
        // A null string means no clash. The boxes were checked to be non-empty, so a clash always
        // yields a non-null text, which also opens the message. The code is tested before the
        // name.
        const QString clash = g_yhzh_bh(j).toUpper() == code ? txtbh->text()
                              : g_yhzh_mc(j) == name         ? txtmc->text()
                                                             : QString();
        if (!clash.isNull()) return refuse(txtmc, clash + QStringLiteral("已存在！\r更改失败！"));
    }
    const platform::Alive alive(this);      // 下面的提示开着时窗口可能被关掉
    // 问的时候列表可能重新载入过：按编号找回问的那个帐户
    const int again = confirmedRow(this, QStringLiteral("你确认要更改此") + txtmc->text() + QStringLiteral("信息吗？"), loaded_,
                                   findAccount, missing);
    if (!again) return refillIfGone(alive);
    // Starts from a copy of the current row, so that fields the form does not edit, such as the
    // balance, keep their values.
    Yhzh e = g_yhzh.at(again);
    e.bh = code;
    e.mc = name;
    e.bz = txtbz->text().toUpper();
    e.mrsk = chkmrskzh->isChecked() ? 1 : 0;
    e.mrfk = chkmrfkzh->isChecked() ? 1 : 0;
    switch (save_row(g_yhzh, yhzh_rows(), again, e)) {
    // After renaming B1 to B2 the target must follow, or the next change or delete would look for
    // B1 and report it missing.
    case RowSave::Saved: loaded_ = code; break;
    case RowSave::Missing:
        info(missing);
        forgetAccount();
        break;
    case RowSave::Taken: info(txtbh->text() + QStringLiteral("已存在！\r更改失败！")); break;
    case RowSave::Kept:
        // e.bh is the new code and loaded_ the old one. A difference in case alone does not count
        // as a new code, so the message then speaks of the name.
        info(refusal(loaded_, QString::compare(e.bh, loaded_, Qt::CaseInsensitive) != 0,
                     QStringLiteral("不能更改编号！"), QStringLiteral("不能更改名称！")) +
             QStringLiteral("\r更改失败！"));
        break;
    case RowSave::Failed: break;
    }
    if (!alive) return;
    refill();
    txtbh->setFocus();
}

void frmyhzh::cmdyhzhdel_Click()
{
    if (txtbh->text().isEmpty()) return;
    const int i = loadedAccount();
    // Tests the balance in the current list, because the button was enabled from the state at the
    // time of the click and the list may have been reloaded since.
    if (!i || !g_yhzh.at(i).je.value().isZero()) return;
    const QString gone = QStringLiteral("此银行帐户已不存在，没有删除。");
    const platform::Alive alive(this);      // 下面的提示开着时窗口可能被关掉
    const int again = confirmedRow(this, QStringLiteral("你确认要删除此银行帐户吗？"), loaded_, findAccount, gone);
    if (!again) return refillIfGone(alive);
    switch (delete_row(g_yhzh, yhzh_rows(), again)) {
    case RowSave::Missing:
        info(gone);
        forgetAccount();
        break;
    case RowSave::Kept:
        // Deleting always removes the code, hence true; a balance is then named as the reason
        // ahead of existing records.
        info(refusal(loaded_, true, QStringLiteral("不能删除！"), QStringLiteral("不能删除！")) + QStringLiteral("\r删除失败！"));
        break;
    case RowSave::Failed: break;
    // After a successful deletion the boxes must not keep an account that no longer exists.
    default: forgetAccount(); break;
    }
    if (!alive) return;
    refill();
    txtbh->setFocus();
}

// Prints the grid as it stands, not a fresh copy of the list.
void frmyhzh::cmdyhzhprn_Click() { print_grid(msfyhzh, QStringLiteral("银行帐户")); }

bool frmyhzh::confirmClose() { return ui::msgbox(QStringLiteral("你确认要退出当前窗口吗？"), ui::vbYesNo) != ui::vbNo; }

void frmyhzh::keyPressEvent(QKeyEvent* e)
{
    // Esc acts as a click on the close button; other keys go to QDialog.
    if (!escape_clicks(e, cmdclose)) QDialog::keyPressEvent(e);
}
