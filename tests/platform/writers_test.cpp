// 谁能写一个文件：属主、权限位让写的组与其他人、ACL 点名的账号与组（在掩码之内）。真的文件、真的 ACL（setfacl）：
// 能写文件的账号不都能写数据库时说出一个与怎么能写；本程序建的文件取得数据库的写权限，不多给谁
#include "platform/account.h"
#include "platform/writers.h"
#include "support/childreply.h"
#include "support/otheraccount.h"
#include <QCoreApplication>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using Via = platform::Writer::Via;

struct Rights {
    mode_t mode;
    uid_t uid;
    gid_t gid;
    const char* acl = "";
};

// Makes an empty file and gives it the access in r. The ACL goes on after the mode: once a file
// has an ACL mask, chmod's group bits rewrite that mask, so the other order could change a mask
// that the case asked for.
QString laidOut(const QTemporaryDir& dir, const char* name, const Rights& r)
{
    const QString path = dir.filePath(name);
    QFile(path).open(QIODevice::WriteOnly);
    testsupport::setAccess(path, {r.mode, r.uid, r.gid});
    // An empty text leaves the file with its mode bits alone; setfacl entries are applied only
    // when the case lists some.
    if (*r.acl) {
        EXPECT_TRUE(testsupport::setAcl(path, r.acl)) << r.acl;
    }
    return path;
}

TEST(Writers, AFileCountsOnlyWhenEveryAccountThatMayWriteItMayWriteTheDatabase)
{
    const auto other = testsupport::otherAccount();
    // Giving files to another owner and naming it in ACLs needs a second account on the machine,
    // so the test is skipped where there is none.
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    const uid_t nobody = other->uid;
    const gid_t nogroup = other->gid;     // 组里还有别的账号（它们都写不了 root 的库）
    const struct {
        const char* name;
        Rights file, db;
        // The expected ways in, in the order writersBeyond returns them, because the vectors are
        // compared element by element. Empty means that whoever may write the file may write the
        // database too.
        std::vector<Via> beyond;
    } cases[] = {
        {"both root's, owner only", {0644, 0, 0}, {0644, 0, 0}, {}},
        {"another account's file beside a database it may not write", {0644, nobody, nogroup}, {0644, 0, 0}, {Via::Owner}},
        {"that account named in the database's ACL", {0644, nobody, nogroup}, {0644, 0, 0, "u:nobody:rw"}, {}},
        {"named in the ACL, outside its mask", {0644, nobody, nogroup}, {0644, 0, 0, "u:nobody:rw,m::r"}, {Via::Owner}},
        {"the file's group may write it, not the database", {0664, 0, nogroup}, {0644, 0, 0}, {Via::Group}},
        {"the database lets that group write too", {0664, 0, nogroup}, {0664, 0, nogroup}, {}},
        {"the database lets the group write but names a member without write", {0664, 0, nogroup}, {0664, 0, nogroup, "u:nobody:r"},
         {Via::Group}},
        {"every account may write the file", {0666, 0, 0}, {0644, 0, 0}, {Via::Everyone}},
        {"every account may write both", {0666, 0, 0}, {0666, 0, 0}, {}},
        {"an account named in the file's ACL only", {0644, 0, 0, "u:nobody:rw"}, {0644, 0, 0}, {Via::AclUser}},
        {"a group named in the file's ACL only", {0644, 0, 0, "g:nogroup:rw"}, {0644, 0, 0}, {Via::AclGroup}},
        {"a group named in both ACLs", {0644, 0, 0, "g:nogroup:rw"}, {0644, 0, 0, "g:nogroup:rw"}, {}},
        {"a group named in the file's ACL outside its mask", {0644, 0, 0, "g:nogroup:rw,m::r"}, {0644, 0, 0}, {}},
        {"every way at once", {0666, nobody, nogroup, "u:daemon:rw,g:nogroup:rw"}, {0644, 0, 0},
         {Via::Owner, Via::AclUser, Via::Group, Via::AclGroup, Via::Everyone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the mode and ACL of the case before can't linger
        // on a file of the same name.
        QTemporaryDir dir;
        const auto file = platform::WriteRights::of(laidOut(dir, "file", c.file));
        const auto db = platform::WriteRights::of(laidOut(dir, "db", c.db));
        // Both results are tested before they are dereferenced; a file whose rights can't be read
        // ends the test here.
        ASSERT_TRUE(file && db);
        // With a file of 0664 in group nogroup and root's database at 0644, the group's members
        // may write the first but not the second, which gives one Writer by Group. A database of
        // 0664 in the same group empties the list, until u:nobody:r singles out a member: a named
        // user's entry applies to it instead of the group's.
        const std::vector<platform::Writer> beyond = platform::writersBeyond(*file, *db);
        std::vector<Via> vias;
        for (const platform::Writer& w : beyond) vias.push_back(w.via);
        EXPECT_EQ(vias, c.beyond);
        // 一次说出每一种，每个写不了库的账号都点名（谁都能写时不举哪个账号作例子）
        const QString said = platform::beyondText(beyond, *file, *db);
        for (const platform::Writer& w : beyond) {
            EXPECT_EQ(w.accounts.empty(), w.via == Via::Everyone);
            for (const uid_t a : w.accounts) {
                // An account given as an example has to be one that really can't write the
                // database, and its name has to reach the text shown to the user.
                EXPECT_FALSE(db->lets(a));
                EXPECT_TRUE(said.contains(platform::accountName(a))) << said.toStdString();
            }
        }
    }
}

// 这个账号（root）新建的文件（0666）取得数据库的写的人：属主、组、权限与 ACL 都与数据库的一样（ACL 点名的另一个账号、
// 掩码限着的条目、谁都能写、另一个账号的库），能写一个的账号都能写另一个；文件夹的缺省 ACL 给新文件带来的条目不留
TEST(Writers, ANewFileTakesTheDatabasesWritersAndNoMore)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    const Rights dbs[] = {{0644, 0, 0},          {0644, 0, 0, "u:nobody:rw"}, {0644, 0, 0, "u:nobody:rw,m::r"}, {0666, 0, 0},
                          {0660, 0, other->gid}, {0660, 0, 0},                {0644, 1, 1, "u:nobody:rw"}};
    for (const char* folderDefault : {"", "d:u:nobody:rw"}) {
        for (const Rights& r : dbs) {
            SCOPED_TRACE(QString("%1 %2 folder %3").arg(QString::number(r.mode, 8), r.acl, folderDefault).toStdString());
            QTemporaryDir dir;
            const QString db = laidOut(dir, "db", r);
            // The default ACL goes on the folder after the database is laid out, so only the new
            // file inherits nobody's entry. The database stays as r states, and an inherited entry
            // left on the new file would show up as a difference.
            if (*folderDefault) {
                ASSERT_TRUE(testsupport::setAcl(dir.path(), folderDefault));
            }
            // The umask can strip bits from the mode given to open, so the fchmod that follows
            // sets 0666 outright. The file therefore starts out wider than most of the databases,
            // and taking the rights has to narrow it as well as add entries.
            const int fd = ::open(QFile::encodeName(dir.filePath("mark")).constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
            ASSERT_GE(fd, 0);
            ::fchmod(fd, 0666);
            ASSERT_TRUE(platform::takeDatabaseRights(fd, db));
            const auto mark = platform::WriteRights::of(fd);
            const auto rights = platform::WriteRights::of(db);
            ::close(fd);
            EXPECT_TRUE(platform::sameRights(*mark, *rights)) << platform::modeText(*mark).toStdString();
            // The first direction finds writers the new file gained, the second those it lost;
            // both lists must be empty for the two sets of writers to be equal.
            EXPECT_TRUE(platform::writersBeyond(*mark, *rights).empty());
            EXPECT_TRUE(platform::writersBeyond(*rights, *mark).empty());
        }
    }
}

// 子进程（另一个账号下）：KORVI_TEST_TAKE 是“新文件 数据库”（一行一个），只有这个账号能读写地建新文件，取得数据库的写的人
TEST(WritersChild, DISABLED_NewFileTakesTheDatabasesRights)
{
    // Without the variable the split yields a single empty string, so a plain run with disabled
    // tests switched on ends in a skip instead of creating files.
    const QStringList paths = qEnvironmentVariable("KORVI_TEST_TAKE").split('\n');
    if (paths.size() != 2) GTEST_SKIP() << "runs only as another account's program";
    const int fd = ::open(QFile::encodeName(paths[0]).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    // Rights are taken only if the open succeeded. Either outcome is reported as a line ending in
    // "taken", which is what the parent waits for.
    testsupport::reply(fd >= 0 && platform::takeDatabaseRights(fd, paths[1]) ? "taken" : "not taken");
}

// 不是数据库属主的账号（nobody）建的文件取得数据库的写的人：属主与组给不了（不是 root，不在数据库的组里），ACL 点名数据库的
// 属主与组照它们原来的权限，文件的组（nobody 的组）只得到数据库给它的——能写一个的账号都能写另一个
TEST(Writers, AnotherAccountsNewFileKeepsTheOwnerAndGroupAsWriters)
{
    const auto other = testsupport::otherAccount();
    if (!other) GTEST_SKIP() << testsupport::kNoOtherAccount;
    const Rights dbs[] = {
        {0644, 1, 1, "u:nobody:rw"},                // 点名给它
        {0640, 1, 1, "u:nobody:rw,g::rw,m::rw"},    // 组也能写，其他人什么也没有
        {0644, 1, 1, "g:nogroup:rw"},               // 点名给它的组
        {0664, 1, other->gid},                      // 它的组就是数据库的组
        {0666, 1, 1},                               // 谁都能写
    };
    for (const Rights& r : dbs) {
        SCOPED_TRACE(QString("%1 %2").arg(QString::number(r.mode, 8), r.acl).toStdString());
        QTemporaryDir dir;
        // A QTemporaryDir is open to its owner alone, so the folder has to be shared before the
        // child, under another account, can create a file in it.
        testsupport::shareWithOtherAccount(dir.path());
        const QString db = laidOut(dir, "db", r), made = dir.filePath("made");
        QProcess p;
        // The process environment replaces the inherited one as a whole, so the variable is added
        // to a copy of the current environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVI_TEST_TAKE", made + '\n' + db);
        p.setProcessEnvironment(env);
        // The child is this same test binary, narrowed to one test. Its name starts with
        // DISABLED_, so the second flag is needed for it to run, and renaming that test means
        // changing the filter here.
        testsupport::startAs(testsupport::Account::Other, p, QCoreApplication::applicationFilePath(),
                             {"--gtest_filter=WritersChild.DISABLED_NewFileTakesTheDatabasesRights", "--gtest_also_run_disabled_tests"}, dir.path());
        // The condition accepts both "taken" and "not taken", so a child that fails is seen at
        // once by the comparison and not only after a timeout.
        ASSERT_EQ(testsupport::nextReply(p, [](const QString& l) { return l.endsWith("taken"); }), "taken");
        p.waitForFinished(testsupport::kReplyWaitMs);
        const auto file = platform::WriteRights::of(made);
        const auto rights = platform::WriteRights::of(db);
        ASSERT_TRUE(file && rights);
        // Shows that the file really was created under the other account and that ownership didn't
        // move to the database's owner.
        EXPECT_EQ(file->st().st_uid, other->uid);
        const auto beyond = platform::writersBeyond(*file, *rights);
        EXPECT_TRUE(beyond.empty()) << platform::beyondText(beyond, *file, *rights).toStdString();
        // The reverse direction matters most here: the database's owner isn't the new file's
        // owner, so without an entry of its own it could lose the right to write.
        const auto lost = platform::writersBeyond(*rights, *file);
        EXPECT_TRUE(lost.empty()) << "a writer of the database may not write the new file: " << platform::beyondText(lost, *rights, *file).toStdString();
    }
}

} // namespace
