#include "support/tempfolder.h"
#include "platform/folders.h"
#include "platform/window/appsetup.h"
#include <QDir>
#include <QFile>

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

ProcessTempRoot::ProcessTempRoot() : previous_(qgetenv("TMPDIR")), hadPrevious_(qEnvironmentVariableIsSet("TMPDIR"))
{
    if (dir_.isValid()) qputenv("TMPDIR", QFile::encodeName(dir_.path()));
}

ProcessTempRoot::~ProcessTempRoot()
{
    if (hadPrevious_) qputenv("TMPDIR", previous_);
    else qunsetenv("TMPDIR");
}

QString TempFolders::program() const { return dir_.path(); }
QString TempFolders::data() const { return dir_.path() + QStringLiteral("/data"); }

} // namespace testsupport
