#include "shell/frmcheckdb.h"
#include "platform/window/controls.h"
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

frmcheckdb::frmcheckdb(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmcheckdb"));
    setWindowTitle(QStringLiteral("正在检查数据库…"));
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(1800));
    auto* reason = platform::addControl<QLabel>(this, "lblreason", 240, 240, 5520, 720);
    reason->setText(QStringLiteral("上次本系统没有正常结束（被结束、死机或断电），现在检查整个数据库，请稍候。"));
    reason->setWordWrap(true);
    bar_ = platform::addControl<QProgressBar>(this, "pbcheck", 240, 1080, 5520, 360);
    bar_->setRange(0, 100);
    bar_->setValue(0);
}

void frmcheckdb::setProgress(int percent)
{
    bar_->setValue(percent);
    pump_();
}

void frmcheckdb::closeEvent(QCloseEvent* e) { e->ignore(); }
