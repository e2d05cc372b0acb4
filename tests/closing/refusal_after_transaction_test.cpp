// 保存在事务里发现要拒绝时，先回滚、放掉写锁，再显示拒绝的框：框开着没人回答时，另一台工作站的保存照样成功
#include "closing/back_deldj.h"
#include "closing/ggdjrq.h"
#include "closing/jz_run.h"
#include "fixtures/lockholder.h"
#include "redating_fixture.h"

namespace closingtest {

namespace {

struct RefusedSave {
    const char* name;
    QString box;
    std::function<bool()> save;     // 被拒绝的保存：做成了为真
    bool askedFirst = false;        // 事务之前先问“你确认……吗？”（答“是”）
};

} // namespace

TEST_F(Redating, ARefusalBoxComesOnlyAfterTheSaveEndedItsTransaction)
{
    exec("UPDATE [批发总表] SET [应收款]=5 WHERE [日期] LIKE '2024-02%'");
    const RefusedSave refusals[] = {
        {"更改单据日期：新日期在已结帐的月份里",
         QStringLiteral("时间应选取在:2024年3月\r更改失败.\r出入金记录 1：给的新日期在已结帐的月份里。"),
         [] {
             return closing::save_ggdjrq({{QStringLiteral("出入金记录"), 1, QDateTime(QDate(2024, 2, 25), QTime(0, 0))}})
                 .has_value();
         }},
        {"结帐：结帐记录已被别处改动", QStringLiteral("结帐记录已被其他电脑改动，请重新操作！"),
         [] { return closing::jz_month(2024, 3, false); }},
        {"删除后台单据：期间里有未收完款的批发单", QStringLiteral("在此期间有未完成收款的批发单，删除操作失败。"),
         [] { return closing::back_deldj(closing::kDeldjAll, {}, "2024-02-01", "2024-02-29", kDeleter); }, true},
    };
    int k = 0;
    for (const RefusedSave& r : refusals) {
        SCOPED_TRACE(r.name);
        const QString name = QStringLiteral("另一台%1").arg(++k);
        QString saved;
        if (r.askedFirst) ui.answer(ui::vbYes);
        ui.answerWith([&](const ui::Prompt& p) {
            EXPECT_EQ(p.text, r.box);
            saved = fixtures::otherProcess(mainDbPath(),
                                           {QStringLiteral("UPDATE [员工信息] SET [姓名]='%1' WHERE [工号]='E2'").arg(name),
                                            QStringLiteral("SELECT [姓名] FROM [员工信息] WHERE [工号]='E2'")},
                                           5);
            return ui::Answer{ui::vbOK, {}};
        });
        EXPECT_FALSE(r.save());
        EXPECT_EQ(saved, name);
    }
}

} // namespace closingtest
