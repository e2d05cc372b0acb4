// 新建的系统库、主库与使用标记模板带着各处读写的每个字段，类型类别也对（表见 required_fields.h）
#include "data/db.h"
#include "data/newdb.h"
#include "data/required_fields.h"
#include "fixtures/databases.h"
#include <gtest/gtest.h>

TEST(SchemaRequired, NewFilesHoldEveryRequiredFieldWithItsType)
{
    // This must come first, because the template's path is taken from its folders.
    fixtures::Databases dbs;
    const QString usePath = dbs.dirs().file(QStringLiteral("korvi_use.use"));
    newdb::createUse(usePath);
    dao::Database use = dao::DBEngine().openDatabase(usePath, false, true, dao::Engine::defaultConnect());

    // An empty list means that no field is missing or of the wrong type; each of the three files
    // is checked against its own set.
    EXPECT_EQ(required_fields::problems("main", openMain().raw()), QStringList());
    EXPECT_EQ(required_fields::problems("sys", openSys().raw()), QStringList());
    EXPECT_EQ(required_fields::problems("use", use.raw()), QStringList());
}
