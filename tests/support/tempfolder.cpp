#include "support/tempfolder.h"
#include "platform/folders.h"
#include <QDir>

namespace testsupport {

TempFolders::TempFolders()
{
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    platform::setProgramFolder(dir_.path());
}

TempFolders::~TempFolders() { platform::setProgramFolder(QString()); }

QString TempFolders::program() const { return dir_.path(); }
QString TempFolders::data() const { return dir_.path() + QStringLiteral("/data"); }

} // namespace testsupport
