#include "support/tempfolder.h"
#include "platform/folders.h"
#include "platform/window/appsetup.h"
#include <QDir>

namespace testsupport {

TempFolders::TempFolders()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    platform::setProgramFolder(dir_.path());
    qputenv(platform::kProgramFolderVariable, dir_.path().toUtf8());
}

TempFolders::~TempFolders()
{
    platform::setProgramFolder(QString());
    qunsetenv(platform::kProgramFolderVariable);
}

QString TempFolders::program() const { return dir_.path(); }
QString TempFolders::data() const { return dir_.path() + QStringLiteral("/data"); }

} // namespace testsupport
