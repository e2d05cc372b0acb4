#include "data/newdb.h"
#include "data/schema.h"
#include "data/staffpassword.h"
#include <QFile>

namespace newdb {

namespace {

const char* const kRights[] = {"进入系统", "销售收款", "采购付款", "系统设置",
                               "清除使用标记", "删除后台单据", "超级用户", "隐藏利润"};

// 建库、建表与 then() 在一层事务里；任何失败都删掉新文件
template <typename Then>
void createWithSchema(const QString& path, const QString& database, Then then)
{
    dao::Engine& engine = dao::DBEngine();
    bool created = false;
    engine.beginTrans();
    try {
        {
            dao::Database db = engine.createDatabase(path, dao::Engine::defaultConnect());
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

QString allRights()
{
    QString s = QStringLiteral(":");
    for (const char* r : kRights) s += QString::fromUtf8(r) + ':';
    return s;
}

void createSys(const QString& path)
{
    createWithSchema(path, QStringLiteral("sys"), [] {});
}

void createUse(const QString& path)
{
    createWithSchema(path, QStringLiteral("use"), [] {});
}

void createMain(const QString& path, const QString& gh, const QString& name, const QString& password)
{
    createWithSchema(path, QStringLiteral("main"), [&] { addStaff(path, gh, name, password, allRights()); });
}

void addStaff(const QString& mainPath, const QString& gh, const QString& name, const QString& password,
              const QString& rights)
{
    if (gh.trimmed().isEmpty() || name.trimmed().isEmpty() || password.isEmpty())
        throw dao::DaoError(dao::err::NullNotAllowed, QStringLiteral("工号、姓名与密码都不能为空。"));
    QString hash = hash_staff_password(password);
    if (hash.isEmpty()) throw dao::DaoError(dao::err::NotSupported, QStringLiteral("无法生成密码散列。"));
    dao::Database db = dao::DBEngine().openDatabase(mainPath, false, false, dao::Engine::defaultConnect());
    db.execute(QStringLiteral("INSERT INTO [员工信息] ([工号], [姓名], [密码], [权限]) VALUES (?, ?, ?, ?)"),
               {gh.toUpper(), name, hash, rights});
}

} // namespace newdb
