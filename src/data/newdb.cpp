/*
 * Creates new database files with schema, first employee and starting rows, and leaves nothing
 * half made behind. createWithSchema wraps one file in an engine transaction; createSys, createUse
 * and createMain call it with their schema name. createFolder checks its inputs, builds the full
 * set in a temporary folder, and moves the files into place at the end. addStaff serves createMain
 * but also works alone on an existing main database.
 */
#include "data/newdb.h"
#include "data/kjkm_builtin.h"
#include "data/lists_yg.h"
#include "data/schema.h"
#include "data/staffpassword.h"
#include "platform/folders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace newdb {

namespace {


// 建库、建表与 then() 在一层事务里；任何失败都删掉新文件
template <typename Then>
void createWithSchema(const QString& path, const QString& database, Then then, dao::NewDatabase made = dao::NewDatabase::Shared)
{
    dao::Engine& engine = dao::DBEngine();
    // Set once createDatabase has succeeded. If that call itself fails, for example because the
    // path is taken, the flag stays false and the file already there is not deleted.
    bool created = false;
    engine.beginTrans();
    try {
        {
            // The inner block destroys the connection before the commit, and on an exception
            // before the handler removes the file.
            dao::Database db = engine.createDatabase(path, dao::Engine::defaultConnect(), made);
            created = true;
            schema::create(db, database);
            then();
        }
        engine.commitTrans();
    } catch (...) {
        engine.rollback();
        if (created) QFile::remove(path);
        throw;
    }
}

} // namespace

QString ownerRights()
{
    QString s = QStringLiteral(":");
    // Starting from ":" and adding a name plus ":" each time gives ":进入系统:销售收款:" after two rights,
    // the form holds_right expects.
    for (const QString& r : staff_rights())
        if (r != kHideProfitRight) s += r + ':';
    return s;
}

void createSys(const QString& path, dao::NewDatabase made)
{
    createWithSchema(path, QStringLiteral("sys"), [] {}, made);
}

void createUse(const QString& path)
{
    createWithSchema(path, QStringLiteral("use"), [] {});
}

void createMain(const QString& path, const QString& gh, const QString& name, const QString& password)
{
    // addStaff opens the same path again while the transaction is still open, so a rejected
    // employee also undoes the new database.
    createWithSchema(path, QStringLiteral("main"), [&] { addStaff(path, gh, name, password, ownerRights()); });
}

QStringList folderFiles()
{
    // The order is fixed: createFolder addresses these names by index, 0 for the system database,
    // 1 for the main one, 2 for its empty copy and 3 for the template.
    return {QStringLiteral("korviback_sys.mdb"), QStringLiteral("korvi_back.mdb"), QStringLiteral("korvi_back_EMP.mdb"),
            QStringLiteral("korvi_use.use")};
}

QStringList createFolder(const QString& folder, const QString& gh, const QString& name, const QString& password)
{
    // addStaff checks this too, but testing here fails before anything is created.
    if (const QString why = staff_password_too_long(password); !why.isEmpty())
        throw dao::DaoError(dao::err::NotSupported, why);
    if (!QFileInfo(folder).isDir())
        throw dao::DaoError(dao::err::PathNotFound, QStringLiteral("'%1' 不是一个有效的路径。").arg(folder));
    QStringList present;
    for (const QString& f : folderFiles()) {
        const QFileInfo fi(platform::joinPath(folder, f));
        // exists() follows links and is false for a dangling one, so links are tested separately.
        // Names are collected first so that the message can list them together.
        if (fi.exists() || fi.isSymLink()) present << f;
    }
    if (!present.isEmpty())
        throw dao::DaoError(dao::err::ObjectExists,
                            QStringLiteral("文件夹 '%1' 里已有 %2，不会覆盖：请换一个空的文件夹，或先把这些文件移走。")
                                .arg(folder, present.join(QStringLiteral("、"))));

    // Lies inside the target folder, so the final renames stay on the same file system; its
    // destructor removes whatever is left in it.
    QTemporaryDir work(platform::joinPath(folder, QStringLiteral(".korviback-mkdb-XXXXXX")));
    if (!work.isValid())
        throw dao::DaoError(dao::err::ReadOnly, QStringLiteral("不能在 '%1' 里建文件：%2").arg(folder, work.errorString()));
    const auto inWork = [&](int i) { return platform::joinPath(work.path(), folderFiles()[i]); };
    createSys(inWork(0));
    createMain(inWork(1), gh, name, password);
    {   // 新的一套数据带上现金帐户（程序按名称“现金”认出现金，前台零售收款、现金费用都记在它上面）
        // 与内建的会计科目
        dao::Database db = dao::DBEngine().openDatabase(inWork(1), false, false, dao::Engine::defaultConnect());
        db.execute(QStringLiteral("INSERT INTO [银行帐户] ([编号],[名称],[默认收款帐户],[默认付款帐户],[金额]) "
                                  "VALUES ('01','现金',1,1,0)"));
        add_builtin_kjkm(db);
    }
    // Comes after the block above has closed its connection, so the copy includes the cash account
    // and the built-in accounts.
    if (!QFile::copy(inWork(1), inWork(2)))   // 空主数据库与主数据库一样，带同一个员工
        throw dao::DaoError(dao::err::ReadOnly, QStringLiteral("不能建立 '%1'。").arg(inWork(2)));
    createUse(inWork(3));

    // 全部建好才移进去；移到一半失败时把已移进去的移回临时文件夹（随它删掉）
    QStringList moved;
    for (int i = 0; i < folderFiles().size(); ++i) {
        const QString target = platform::joinPath(folder, folderFiles()[i]);
        // QFile::rename does not overwrite, so a file that appeared under this name in the
        // meantime makes the move fail and stays untouched.
        if (!QFile::rename(inWork(i), target)) {
            // moved fills in index order, so moved[j] came from inWork(j). If the third move
            // fails, entries 0 and 1 go back.
            for (int j = 0; j < moved.size(); ++j) QFile::rename(moved[j], inWork(j));
            throw dao::DaoError(dao::err::ReadOnly, QStringLiteral("不能把新建的文件移到 '%1'。").arg(target));
        }
        moved << target;
    }
    return moved;
}

void addStaff(const QString& mainPath, const QString& gh, const QString& name, const QString& password,
              const QString& rights)
{
    // Blanks alone count as empty for number and name; the password is tested without trimming,
    // because blanks are part of it.
    if (gh.trimmed().isEmpty() || name.trimmed().isEmpty() || password.isEmpty())
        throw dao::DaoError(dao::err::NullNotAllowed, QStringLiteral("工号、姓名与密码都不能为空。"));
    if (const QString why = staff_password_too_long(password); !why.isEmpty()) throw dao::DaoError(dao::err::NotSupported, why);
    QString hash = hash_staff_password(password);
    if (hash.isEmpty()) throw dao::DaoError(dao::err::NotSupported, QStringLiteral("无法生成密码散列。"));
    dao::Database db = dao::DBEngine().openDatabase(mainPath, false, false, dao::Engine::defaultConnect());
    db.execute(QStringLiteral("INSERT INTO [员工信息] ([工号], [姓名], [密码], [权限]) VALUES (?, ?, ?, ?)"),
               {gh.toUpper(), name, hash, rights});
}

} // namespace newdb
