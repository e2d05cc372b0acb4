#include "shell/frmsoft_update.h"
#include "platform/window/controls.h"
#include <QCoreApplication>
#include <QLabel>
#include <QVersionNumber>

QString soft_version_text()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3")
        .arg(v.majorVersion())
        .arg(v.minorVersion(), 2, 10, QLatin1Char('0'))
        .arg(v.microVersion(), 3, 10, QLatin1Char('0'));
}

frmsoft_update::frmsoft_update(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmsoft_update"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(platform::twipsToPixels(4800), platform::twipsToPixels(1200));
    auto* label = platform::addControl<QLabel>(this, "Label1", 240, 360, 4320, 480);
    label->setText(QStringLiteral("软件正在升级，请稍侯。。。"));
    label->setAlignment(Qt::AlignCenter);
    setWindowTitle(QStringLiteral("新版本：") + soft_version_text());
}
