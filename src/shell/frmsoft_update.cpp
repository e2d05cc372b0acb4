/*
 * Shows a window that cannot be closed while an upgrade runs and keeps it painted from inside that
 * work. showPainted comes first and waits for the window to appear; watch then hands out two
 * callbacks, one for the start of a step and one to be called often during it. Both share
 * sincePump_, which limits how often the second processes events.
 */
#include "shell/frmsoft_update.h"
#include "platform/window/controls.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QVersionNumber>
#include <QWindow>

QString soft_version_text()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // Pads the minor number to two digits and the revision to three: 3.2.15 becomes "3.02.015".
    return QStringLiteral("%1.%2.%3")
        .arg(v.majorVersion())
        .arg(v.minorVersion(), 2, 10, QLatin1Char('0'))
        .arg(v.microVersion(), 3, 10, QLatin1Char('0'));
}

frmsoft_update::frmsoft_update(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmsoft_update"));
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(1800));
    auto* label = platform::addControl<QLabel>(this, "Label1", 240, 300, 5520, 480);
    label->setText(QStringLiteral("软件正在升级，请稍侯。。。"));
    label->setAlignment(Qt::AlignCenter);
    lblstep_ = platform::addControl<QLabel>(this, "lblstep", 240, 900, 5520, 720);
    lblstep_->setWordWrap(true);
    lblstep_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWindowTitle(QStringLiteral("新版本：") + soft_version_text());
    sincePump_.start();
}

void frmsoft_update::showPainted()
{
    show();
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    } while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 1000);
    // Paints immediately, even when the wait ended by its time limit and not by the window being
    // exposed.
    repaint();
}

UpgradeWatch frmsoft_update::watch()
{
    // Both callbacks capture this, so the window must outlive the UpgradeWatch. The step callback
    // skips the 50 ms limit, so a new step's name is painted before its work begins.
    return {[this](const QString& step) {
                lblstep_->setText(QStringLiteral("正在做：") + step);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sincePump_.restart();
            },
            [this] { pump(); }};
}

void frmsoft_update::pump()
{
    if (sincePump_.elapsed() < 50) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePump_.restart();
}

void frmsoft_update::closeEvent(QCloseEvent* e) { e->ignore(); }
