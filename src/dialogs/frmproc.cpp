/*
 * Shows the progress of a loading process and turns a confirmed cancel into a flag that the
 * process can poll. The cancel button's Tag is the shared state: cmdcancel_Click waits for an open
 * transaction, askCancel hides the window and asks, and a yes sets the Tag to "1". The event
 * filter on the button sees the Tag change and refreshes cancelled_. An accepted close deletes the
 * window, hence the guarded pointers around the wait and the question.
 */
#include "dialogs/frmproc.h"
#include "platform/dao/dao.h"
#include "platform/grid/gridtable.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/tag.h"
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

// Changing window flags hides a widget that is already visible, so call this before show, as the
// constructor does.
void set_form_top(QWidget* form)
{
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

frmproc::frmproc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmproc"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("请稍后"));
    // 固定边框，没有控制框与最小化、最大化按钮
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsToPixels(6225), platform::twipsToPixels(1065));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::vbColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);

    lbcur = platform::addControl<QLabel>(this, "lbcur", 180, 135, 3000, 240);
    lbcur->setText(QStringLiteral("当前记录数：12345"));
    lbtotal = platform::addControl<QLabel>(this, "lbtotal", 180, 405, 3000, 240);
    lbtotal->setText(QStringLiteral("总记录数：12345"));
    pb = platform::addControl<QProgressBar>(this, "pb", 180, 675, 5910, 330);
    pb->setTextVisible(false);
    cmdcancel = platform::addControl<QPushButton>(this, "cmdcancel", 5400, 315, 690, 330);
    cmdcancel->setText(QStringLiteral("&C取消"));
    cmdcancel->setAutoDefault(false);
    // Starts hidden; a process that can be cancelled has to show it, and reject tests this state.
    cmdcancel->hide();
    connect(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    // Installed before the Tag is first set, so the starting "0" passes through the filter as
    // well.
    cmdcancel->installEventFilter(this);

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // 载入
    set_form_top(this);
    platform::setTag(cmdcancel, QStringLiteral("0"));
}

bool frmproc::eventFilter(QObject* watched, QEvent* e)
{
    // The number is rounded before the test, so a value of 0.8 also counts as 1.
    if (watched == cmdcancel && e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "Tag")
        cancelled_ = std::nearbyint(platform::leadingNumber(platform::tagOf(cmdcancel))) == 1;
    return QDialog::eventFilter(watched, e);
}

void frmproc::cmdcancel_Click()
{
    // 过程开着事务时（备份复制一个库时持着它的读锁）等这个事务结束再问：问话等人回答时别的电脑保存不了
    cmdcancel->setEnabled(false);
    const QPointer<frmproc> self(this);
    dao::DBEngine().afterTransaction([self] {
        if (self) self->askCancel();
    });
}

void frmproc::askCancel()
{
    hide();
    // 问的时候事件照常运行：过程可能做完了，已经卸载了这个窗口
    const QPointer<frmproc> self(this);
    const int answer = ui::msgbox(QStringLiteral("你确认要终止当前的操作吗？"), ui::vbYesNo | ui::vbInformation,
                                  QStringLiteral("进度"));
    if (!self) return;
    // After a yes the window stays hidden, but the button is usable again if the process shows it.
    cmdcancel->setEnabled(true);
    if (answer == ui::vbYes) {
        platform::setTag(cmdcancel, QStringLiteral("1"));
        return;
    }
    show();
}

void frmproc::reject()
{
    // click() does nothing on a disabled button, so Esc is also ignored while a question is
    // waiting.
    if (!cmdcancel->isHidden()) cmdcancel->click();
}

void frmproc::closeEvent(QCloseEvent* e)
{
    // 没有关闭框：只由加载过程卸载
    if (e->spontaneous()) e->ignore();
    else QDialog::closeEvent(e);
}
