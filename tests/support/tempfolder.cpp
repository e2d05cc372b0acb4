/*
 * Two scoped helpers that redirect global state to temporary folders: one the program folder, the
 * other the process's TMPDIR and runtime folder. Both undo this in the destructor body, before the
 * QTemporaryDir member deletes the files.
 */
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
    // The setter covers this process; the variable is inherited by children.
    qputenv(platform::kProgramFolderVariable, dir_.path().toUtf8());
}

TempFolders::~TempFolders()
{
    platform::setProgramFolder(QString());
    qunsetenv(platform::kProgramFolderVariable);
}

// The old values are saved, and dir_ is created under the old temp path, before TMPDIR changes.
ProcessTempRoot::ProcessTempRoot(const QString& name)
    : tmpdir_(qgetenv("TMPDIR")), hadTmpdir_(qEnvironmentVariableIsSet("TMPDIR")),
      hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), dir_(QDir::tempPath() + '/' + name + "-XXXXXX")
{
    if (!dir_.isValid()) return;
    qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    if (hadRuntime_) return;
    const QString runtime = dir_.filePath(QStringLiteral("runtime"));
    QDir().mkdir(runtime);
    // Qt expects a runtime folder that only its owner can access.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

ProcessTempRoot::~ProcessTempRoot()
{
    if (hadTmpdir_) qputenv("TMPDIR", tmpdir_);
    else qunsetenv("TMPDIR");
    if (!hadRuntime_) qunsetenv("XDG_RUNTIME_DIR");
}

QString TempFolders::program() const { return dir_.path(); }
QString TempFolders::data() const { return dir_.path() + QStringLiteral("/data"); }

} // namespace testsupport
