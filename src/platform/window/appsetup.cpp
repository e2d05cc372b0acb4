#include "platform/window/appsetup.h"
#include "platform/folders.h"
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>

namespace platform {

void setupApplication(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString family = QStringLiteral("WenQuanYi Zen Hei");
    if (QFontDatabase::families().contains(family)) app.setFont(QFont(family, 9));
    const QString folder = qEnvironmentVariable(kProgramFolderVariable);
    if (!folder.isEmpty()) setProgramFolder(folder);
}

} // namespace platform
