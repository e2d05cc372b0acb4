/*
 * Checks a staff number and password, then does what the window was opened for. The purpose is a
 * text kept as the tag of cmdok: login and ask set it on one shared window, and cmdok_Click reads
 * it to choose the check and the action that follows. authorise_restore uses a separate window
 * that checks against the staff in a backup. Clearing and compacting the data run from here, while
 * other purposes open their own window through openTarget.
 */
#include "shell/frmenter.h"
#include "common/rights.h"
#include "data/dbfile/compact.h"
#include "data/db.h"
#include "data/dbfile/repair_finish.h"
#include "data/dbfile/writerslost.h"
#include "data/lists_yg.h"
#include "data/settings_htxtsz.h"
#include "platform/dao/files.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "platform/window/tag.h"
#include "shell/backup.h"
#include "shell/frmggmm.h"
#include "shell/login.h"
#include "shell/loginboxes.h"
#include "shell/lossreport.h"
#include "shell/restoreoffer.h"
#include "shell/staffdefaults.h"
#include "shell/startup.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {
// Compared as text in cmdok_Click and cmdclose_Click, where it makes a refusal or a cancel end the
// whole program.
const QString kLogin = QStringLiteral("进入系统");

// A QPointer turns null when the window is deleted, so load() then makes a new one.
QPointer<frmenter>& instance()
{
    static QPointer<frmenter> f;
    return f;
}

// 文件操作的运行时错误号

// 整理数据：整理失败时不是就此结束——库坏了就提供用备份恢复；别的原因（别的电脑在用、空间不够）说明后照常用，原库没动。
// 修复丢了行时的说明同启动时的一样存在数据文件夹里，消息框开着时被结束了，下次启动再说
void compact_from_menu()
{
    QString why, lost;
    SjzlOutcome outcome;
    // 运行中遇到过损坏：修复，不压缩（见 SjzlRepair）
    if (make_sjzl(true, [] { return backup_or_confirm(QStringLiteral("整理数据"), IfDamaged::Ask); }, SjzlFailure::Return, &why,
                  &lost, {main_damage_seen(), {}, {}}, &outcome)) {
        note_whole_file_sound();        // 整理（修复）后的库检查过：下次启动不再整个检查
        // A report of lost rows takes precedence; the note about rebuilt parts is shown when
        // nothing was lost.
        if (!lost.isEmpty()) {
            tell_new_loss_report(g_sjk_lj, {{}, lost, false, QDateTime::currentDateTime(), outcome.repairId, true});
        } else if (!outcome.remade.isEmpty()) {
            ui::msgbox(remade_only_message(outcome.remade), ui::vbInformation, ui::kPromptTitle);
        }
        return;
    }
    // No reason text means there is nothing to tell, so it ends quietly.
    if (why.isEmpty()) return;
    // Passing faults are sorted out first, so that a restore is not offered for something that
    // goes away by itself.
    if (sjzl_fault_passes(outcome.fault)) {
        ui::msgbox(QStringLiteral("数据整理失败！") + '\r' + cause_in_words(why) + QStringLiteral("\r\r") + passing_fault_advice(outcome.fault, g_sjk_lj)
                       + QStringLiteral("\r然后再整理数据。"),
                   ui::vbInformation, ui::kPromptTitle);
        return;
    }
    // What remains with a fault set leads to the restore offer; without one, the reason alone is
    // shown below.
    if (outcome.fault != SjzlFault::None) {
        offer_backup_restore(why, DamageMet::Running);
        return;
    }
    ui::msgbox(QStringLiteral("数据整理失败！") + '\r' + cause_in_words(why), ui::vbInformation, ui::kPromptTitle);
}

} // namespace

// Maps a purpose to the name of the window it opens. Purposes handled inside cmdok_Click, such as
// login, give an empty name.
QString frmenter_target(const QString& purpose)
{
    if (purpose == QStringLiteral("系统设置")) return QStringLiteral("frmset");
    if (purpose == QStringLiteral("销售收款")) return QStringLiteral("frmxssk");
    if (purpose == QStringLiteral("采购付款")) return QStringLiteral("frmcgfk");
    if (purpose == QStringLiteral("删除后台单据")) return QStringLiteral("frmback_deldj");
    return {};
}

frmenter::frmenter(const QString& restoreBackup) : restoreBackup_(restoreBackup)
{
    setObjectName(QStringLiteral("frmenter"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("柘岚销售管理系统—财务管理 [权限验证]"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsToPixels(5100), platform::twipsToPixels(2850));

    auto label = [this](const char* name, const QString& text, int top) {
        auto* l = platform::addControl<QLabel>(this, name, 480, top, 3960, 300);
        l->setText(text);
        return l;
    };
    // 载入时重读员工列表（启动后改过的密码与权限也算数），工号列表取自它；恢复前的登录取能读的那个员工表
    if (restoreBackup_.isEmpty()) load_ygxx();
    label("Label2", QStringLiteral("登录工号："), 390);
    txtgh = addStaffNumberBox(this, "txtgh", 1620, 360, 2880, 330);
    // For a restore the list is replaced by the numbers found in the backup, and none is
    // preselected.
    if (!restoreBackup_.isEmpty()) {
        txtgh->clear();
        txtgh->addItems(restore_staff_numbers(restoreBackup_));
        txtgh->setCurrentIndex(-1);
    }
    label("Label3", QStringLiteral("登录密码："), 900);
    txtmm = addPasswordBox(this, "txtmm", 1620, 870, 2880, 330);
    // 初始密码是设置，不显示出来
    // 从备份放回（权限或整个库）时登录的是备份里的员工，说出来
    lbfirst = label("lbfirst", restoreBackup_.isEmpty() ? QStringLiteral("初始默认密码：由系统管理员告知")
                                                        : QStringLiteral("用备份里的工号与密码登录"), 1380);
    lbfirst->hide();

    auto button = [this](const char* name, const QString& text, int left) {
        auto* b = platform::addControl<QPushButton>(this, name, left, 1950, 1320, 480);
        b->setText(text);
        b->setAutoDefault(false);
        return b;
    };
    // The three buttons are spaced evenly: 420 + 1320 + 150 = 1890, 1890 + 1320 + 150 = 3360, and
    // 3360 + 1320 = 4680 leaves 420 of the 5100 on the right.
    cmdok = button("cmdok", QStringLiteral("&Y进 入"), 420);
    cmdggmm = button("cmdggmm", QStringLiteral("&G更改密码"), 1890);
    cmdclose = button("cmdclose", QStringLiteral("&X退 出"), 3360);
    connect(cmdok, &QPushButton::clicked, this, &frmenter::cmdok_Click);
    connect(cmdggmm, &QPushButton::clicked, this, &frmenter::cmdggmm_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmenter::cmdclose_Click);
    // Installed once both boxes exist, because leaving txtgh can fill in txtmm.
    txtgh->installEventFilter(this);
    txtmm->installEventFilter(this);
    lbfirst->show();
}

// Hands out the one shared window. A caller that sets a purpose on it replaces the purpose of a
// window still open.
frmenter* frmenter::load()
{
    if (!instance()) instance() = new frmenter;
    return instance();
}

bool frmenter::login()
{
    frmenter* f = load();
    f->setPurpose(kLogin);
    // Emptied first, so that a number found after the modal run can only come from this login.
    platform::setMainStaffNumber(QString());
    // The window deletes itself on closing, possibly before showModal returns, so it is closed
    // below only if it still exists.
    QPointer<frmenter> guard = f;
    ui::showModal(f);
    if (guard) guard->close();
    return !platform::mainStaffNumber().isEmpty();
}

frmenter* frmenter::ask(const QString& purpose, bool raise)
{
    frmenter* f = load();
    f->setPurpose(purpose);
    platform::showWindow(f, raise ? platform::Raise::Yes : platform::Raise::No);
    return f;
}

QString frmenter::authorise_restore(const QString& backup)
{
    // Kept out of instance(), so a shared window with another purpose is not disturbed.
    std::unique_ptr<frmenter> f(new frmenter(backup));
    // The unique_ptr owns this window; deleting itself on close would free it twice and make
    // authorised_ unreadable below.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->setPurpose(kRestoreRight);
    ui::showModal(f.get());
    // Empty unless the login succeeded, since cmdok_Click fills it just before closing.
    return f->authorised_;
}

QString frmenter::purpose() const { return platform::tagOf(cmdok); }

void frmenter::setPurpose(const QString& purpose) { platform::setTag(cmdok, purpose); }

bool frmenter::eventFilter(QObject* watched, QEvent* e)
{
    // Enter is offered to the shared helper first; what it handles goes no further. Opening the
    // drop-down list also takes the focus away, and the reason test below keeps that from counting
    // as leaving the box.
    if (enterMovesOn(watched, e)) return true;
    if (e->type() == QEvent::FocusOut && watched == txtgh
               && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        txtgh_LostFocus();
    }
    return QDialog::eventFilter(watched, e);
}

void frmenter::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // Qt deletes a window closed this way later, not at once. Forgetting it now keeps load() from
    // handing out one that is about to go.
    if (e->isAccepted() && instance() == this) instance() = nullptr;
}

void frmenter::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) cmdclose->click();   // “退 出”是取消按钮
    else QDialog::keyPressEvent(e);
}

// 演示工号：它的密码仍是初始密码时替用户填上
void frmenter::txtgh_LostFocus()
{
    const QString demo = demo_staff_number();
    // The comparison ignores the case typed; the box then gets the demo number in its stored form.
    if (demo.isEmpty() || txtgh->currentText().toUpper() != demo) return;
    txtgh->setEditText(demo);
    // find_staff gives 0 when there is no such number.
    const int i = find_staff(demo);
    if (!i) {
        ui::msgbox(QStringLiteral("输入工号有误，你不能进行此项操作！"), ui::vbCritical, ui::kPromptTitle);
        return;
    }
    const QString initial = initial_password();
    // Fills the password in just while it is still the initial one; once changed, the box is left
    // alone.
    if (!initial.isEmpty() && staff_password_is(i, initial)) txtmm->setText(initial);
}

void frmenter::cmdok_Click()
{
    // Staff numbers are matched in capitals, so the box is rewritten before it is read.
    txtgh->setEditText(txtgh->currentText().toUpper());
    const QString gh = txtgh->currentText();
    // Copied now, because the branches below close the window that holds the tag.
    const QString why = purpose();
    const LoginCheck check = restoreBackup_.isEmpty() ? check_login(gh, txtmm->text(), why)
                                                      : check_restore_login(gh, txtmm->text(), restoreBackup_);
    switch (check) {
    case LoginCheck::NoStaff:
        ui::msgbox(QStringLiteral("输入工号有误，你不能进行此项操作！"), ui::vbCritical, ui::kPromptTitle);
        txtgh->setFocus();
        return;
    case LoginCheck::BadPassword:
        ui::msgbox(QStringLiteral("输入密码有误，你不能进行此项操作！"), ui::vbCritical, ui::kPromptTitle);
        txtmm->selectAll();
        txtmm->setFocus();
        return;
    case LoginCheck::NoRight:
        ui::msgbox(kNoRightMessage, ui::vbOKOnly, ui::kPromptTitle);
        // Without the right to log in there is nothing left to do, so the program ends. For other
        // purposes the window stays open and another number can be tried.
        if (why == kLogin) {
            ui::endProgram(0);
            close();
        }
        return;
    case LoginCheck::Unreadable:    // 读不出的原因已经说了：窗口留着，去掉原因后可以再试
        return;
    case LoginCheck::Ok:
        break;
    }
    if (!restoreBackup_.isEmpty()) {
        // Must be set before close(), which lets authorise_restore go on and read it.
        authorised_ = gh;
        close();
    } else if (why == kLogin) {
        // login() judges success by this number, so it is stored before the window closes.
        platform::setMainStaffNumber(gh);
        close();
    } else if (why == QStringLiteral("清空数据")) {
        clear_all_data();
        close();
    } else if (why == QStringLiteral("整理数据")) {
        compact_from_menu();
        close();
    } else {
        openTarget(frmenter_target(why), gh);
    }
}

// 授权成功：目标窗口载入，工号是这里输入的（授权人的），本窗口卸载，目标显示并前置
void frmenter::openTarget(const QString& window, const QString& gh)
{
    // Loaded before this window closes, but shown after it, so the target already carries the
    // authorising number when it appears.
    QWidget* w = platform::loadWindow(window);
    if (auto* label = w ? w->findChild<QLabel*>(QStringLiteral("txtdqgh")) : nullptr) label->setText(gh);
    close();
    if (w) platform::showWindow(w, platform::Raise::Yes);
}

void frmenter::cmdclose_Click()
{
    // Cancelling the login ends the program; cancelling another purpose just closes the window.
    if (purpose() == kLogin) ui::endProgram(0);
    close();
}

void frmenter::cmdggmm_Click()
{
    frmggmm f(this);
    f.txtgh->setEditText(txtgh->currentText());
    ui::showModal(&f);
}

// Replaces the main database with the empty template and puts the software number back into it.
// The old file is kept aside until the new one has been opened and updated, so a failure in
// between can be undone. Returns before the exclusive opening leave the program running; after it,
// success and failure both end the program.
void frmenter::clear_all_data()
{
    platform::doEvents();
    if (!load_htxtsz()) return;   // 没有软件编号不清空；读不出的原因已显示
    const QString empty = platform::programFile(QStringLiteral("korvi_back_EMP.mdb"));
    if (!QFileInfo::exists(empty)) {
        ui::msgbox(QStringLiteral("在指定的路径下不能找到空数据库，操作失败！"), ui::vbInformation, ui::kPromptTitle);
        return;
    }
    if (ui::msgbox(QStringLiteral("你确认要清空所有数据吗？\r\r  请在清空前关闭其它窗口;\r\r  清空完成后需重新进入系统."),
                   ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, ui::kPromptTitle) != ui::vbYes)
        return;

    const QString mdb = mainDbPath();
    // Asked before the first file is touched, so declining changes nothing.
    if (!writers_kept_or_agreed(mdb, QStringLiteral("清空"))) return;
    const QString setAside = platform::joinPath(g_sjk_lj, QStringLiteral("korvi_back.rrr"));
    const QString incoming = mdb + QStringLiteral(".part");
    // Tells the handler whether the swap was completed and the old file has to be put back.
    bool movedAside = false;
    platform::WaitCursor hourglass;
    try {
        // Answering no to this question goes on without a backup. Once one is wanted, a failed
        // backup must be confirmed, and a damaged database stops the clearing.
        if (ui::msgbox(QStringLiteral("你现在要备份数据吗？"), ui::vbYesNo, ui::kPromptTitle) == ui::vbYes
            && !backup_or_confirm(QStringLiteral("清空数据"), IfDamaged::Stop))
            return;
        {
            // 独占打开：别的电脑开着它时在这里失败，数据文件不动
            dao::Database held = openMainAlone();
            QFile::remove(incoming);        // 上次留下的（链接只删链接本身）
            // The template is copied under a temporary name next to the database. A full disk or a
            // read error therefore hits the copy while the real file is still in place.
            platform::NewFile copy(incoming, platform::kOwnerOnly);      // 换上时才取得主库的写的人
            if (!copy.ok() || !copy.copyFrom(empty) || !copy.keep())
                throw dao::DaoError(dao::err::FileAccess, QStringLiteral("不能复制 '%1'：%2").arg(empty, copy.why()));
            dao::putInPlace(incoming, mdb, setAside);
            // Set after putInPlace has returned; if it throws, the handler leaves the database
            // file alone.
            movedAside = true;
        }
        {
            dao::Database db = openMain();
            dao::Recordset rs = db.openRecordset(QStringLiteral("后台系统设置"), dao::dbOpenTable);
            // The template brings its own settings row; the first one is edited and no row is
            // added.
            rs.moveFirst();
            rs.edit();
            // g_rj_bh still holds the number in memory, though the database it belonged to has
            // been set aside.
            rs.setField(QStringLiteral("软件编号"), g_rj_bh);
            rs.update();
        }
        // Failing to remove the old data counts as a failed clearing: the throw leads to the
        // handler, which puts the old database back.
        if (!QFile::remove(setAside))
            throw dao::notRemoved(setAside);
        hourglass.release();
        ui::msgbox(QStringLiteral("数据清空成功,系统将自动终止，请重新进入！"), ui::vbInformation, ui::kPromptTitle);
        ui::endProgram(0);
    } catch (const dao::DaoError& e) {
        // Gives the normal cursor back before the message box waits for the user.
        hourglass.release();
        ui::msgbox(QStringLiteral("数据清空失败,系统将自动终止，请重新进入！") + '\r' + QString::number(e.number()) + '\r'
                       + e.description(),
                   ui::vbInformation, ui::kPromptTitle);
        QFile::remove(incoming);
        if (movedAside) {
            // QFile::rename does not overwrite an existing file, so the new database has to go
            // before the old one can take its name again.
            if (QFileInfo::exists(mdb)) QFile::remove(mdb);
            QFile::rename(setAside, mdb);
        }
        ui::endProgram(1);
    }
}
