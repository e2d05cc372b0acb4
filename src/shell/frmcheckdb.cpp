/*
 * Shows a progress window during a whole-database check and words the messages around it. The
 * three text functions turn the run mark's state, or the owner of a rollback journal, into what
 * the user reads. The window itself processes events while the check runs, but holds back keyboard
 * and mouse input so that nothing else can be started.
 */
#include "shell/frmcheckdb.h"
#include "platform/account.h"
#include "platform/window/controls.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>

namespace {

// A blocked place whose mark could still be read is not counted here; the ordinary reason then
// applies.
bool blockedWithoutWord(const runmark::Found& mark) { return !mark.blocked.isEmpty() && !mark.said; }

} // namespace

QString whole_check_reason(const runmark::Found& mark)
{
    if (blockedWithoutWord(mark))
        return QStringLiteral("运行记号 '%1' 不是本系统能用的文件（也许是别的账号建的文件夹），看不出上次是否正常结束，"
                              "现在检查整个数据库，请稍候。")
            .arg(QDir::toNativeSeparators(mark.blocked));
    // A mark with no content read is passed on as an empty text.
    return runmark::reason(mark.said.value_or(QByteArray()));
}

QString rolled_back_reason(uid_t owner)
{
    return QStringLiteral("本系统按数据库旁边账号 %1 的回滚日志回滚了数据库：这个日志不是这个账号独自写的，也许不是本店没做完的修改。"
                          "现在检查整个数据库，损坏的再修复，请稍候。")
        .arg(platform::accountName(owner));
}

QString blocked_mark_message(const runmark::Found& mark)
{
    if (!blockedWithoutWord(mark)) return {};
    const QString text = QStringLiteral("运行记号 '%1' 不是本系统能用的文件（也许是别的账号建的文件夹），本系统不能删除它，"
                                        "所以这次检查了整个数据库。请删除它（文件夹也删除）。")
                             .arg(QDir::toNativeSeparators(mark.blocked));
    // kept decides the ending: with a spare mark written elsewhere the next start is spared this
    // check, otherwise each start repeats it.
    if (mark.kept)
        return text + QStringLiteral("\r\r在它被删除之前，本系统把运行记号记在 '%1'，下次启动不再因此检查。")
                          .arg(QDir::toNativeSeparators(runmark::sparePath()));
    return text + QStringLiteral("\r\r旁边也记不下运行记号：在它被删除之前，每次启动都要检查整个数据库。");
}

frmcheckdb::frmcheckdb(const QString& reason, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmcheckdb"));
    setWindowTitle(QStringLiteral("正在检查数据库…"));
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(2160));
    auto* lblreason = platform::addControl<QLabel>(this, "lblreason", 240, 240, 5520, 1080);
    lblreason->setText(reason);
    lblreason->setWordWrap(true);
    lblreason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bar_ = platform::addControl<QProgressBar>(this, "pbcheck", 240, 1440, 5520, 360);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    sincePump_.start();
}

void frmcheckdb::setProgress(int percent)
{
    bar_->setValue(percent);
    // The bar already has its new value, so skipping here delays the drawing and loses no
    // progress. With calls 10 ms apart, about one in five processes events.
    if (sincePump_.elapsed() < 50) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePump_.restart();
}

void frmcheckdb::showPainted()
{
    show();
    QElapsedTimer waited;
    waited.start();
    // The window system may take a while to show the window, and painting before that would be
    // lost. The wait gives up after one second, so a window that is never exposed cannot hold up
    // the check.
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // Paints at once instead of queuing a paint event that the long step ahead would not process.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Refuses a close request; together with the empty reject() this leaves hiding or destroying the
// window to the code that made it.
void frmcheckdb::closeEvent(QCloseEvent* e) { e->ignore(); }
