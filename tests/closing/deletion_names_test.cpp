// 删除单据（客户、供应商、其它往来单位）：名称框里打的名称在本机列表里认出编号之后，别的电脑把那一行改了名、
// 另加了同名的一行，或删掉了它。删除的事务里再认一次名称：删表里现在叫这个名称的单位的单据；谁也不叫它时
// 提示认不出，什么也不删、不记。
#include "closing/back_deldj.h"
#include "closing/frmback_deldj.h"
#include "closing_fixture.h"
#include "data/lists_wldw.h"
#include "fixtures/lockholder.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLabel>
#include <memory>

namespace {

using closingtest::Closing;
using closingtest::kDeleter;
using namespace testsupport;

struct Partner {
    const char* name;
    int kind;
    const char *table, *nameField, *codeField;
    const char* typed;
    const char* dwlx;       // 收款单的单位类型
    const char* prefix;     // 编号的字头
    const char* unknown;
};

const Partner kPartners[] = {
    {"customer", closing::kDeldjKh, "客户信息", "客户", "客户编号", "甲", "客户", "K", "输入的客户有误，请查对！"},
    {"supplier", closing::kDeldjGys, "供应商信息", "供应商", "供应商编号", "乙", "供应商", "G", "输入的供应商有误，请查对！"},
    {"other", closing::kDeldjWldw, "往来单位信息", "往来单位", "往来单位编号", "丙", "往来单位", "W", "输入的往来单位有误，请查对！"},
};

struct DeletionNames : Closing, ::testing::WithParamInterface<Partner> {
    const Partner& p = GetParam();
    std::unique_ptr<frmback_deldj> w;

    void SetUp() override
    {
        Closing::SetUp();
        ASSERT_TRUE(close(2024, 2, false));
        exec("UPDATE [批发总表] SET [应收款]=0");
        ASSERT_TRUE(load_wldwxx());
        receiptOf(1);
        w = std::make_unique<frmback_deldj>();
        w->txtdqgh->setText(kDeleter);
        w->show();
        choose(w.get(), "cmbdelitem", closing::deldj_kinds().at(p.kind));
        w->txtsj1->setText("2024-02-01");
        w->txtsj2->setText("2024-02-29");
    }
    static QString u(const char* s) { return QString::fromUtf8(s); }
    QString code(int n) const { return u(p.prefix) + QString::number(n); }
    void receiptOf(int n) const { receipt("2024-02-20 00:00:00", "现金", "10", "应收款", p.dwlx, code(n).toUtf8().constData()); }
    // 二月有收款的编号
    QString received() const
    {
        return scalar("SELECT group_concat([单位编号]) FROM (SELECT [单位编号] FROM [收款单] WHERE [单位类型]=? AND [日期] LIKE "
                      "'2024-02%' ORDER BY [单位编号])",
                      {u(p.dwlx)})
            .toString();
    }
    // 像用户那样在名称框里打名称，Tab 离开：编号框按本机的列表填上
    void typeName()
    {
        activate(w.get(), "cmbdwmc");
        pressFocusedKey(Qt::Key_A, Qt::ControlModifier);
        typeText(u(p.typed));
        pressFocusedKey(Qt::Key_Tab);
        ASSERT_EQ(w->cmbdwbh->currentText(), code(1));
    }
};

TEST_P(DeletionNames, TheDocumentsOfTheRowNowNamedSoAreDeletedAndANameNoRowHoldsIsRefused)
{
    typeName();
    // 别的电脑：1 号改名为戊，新加的 3 号叫原来的名称，二月也有收款
    fixtures::otherProcess(mainDbPath(),
                           {QStringLiteral("UPDATE [%1] SET [%2]='戊' WHERE [%3]='%4'").arg(u(p.table), u(p.nameField), u(p.codeField), code(1)),
                            QStringLiteral("INSERT INTO [%1]([%2],[%3]) VALUES ('%4','%5')")
                                .arg(u(p.table), u(p.nameField), u(p.codeField), u(p.typed), code(3))});
    receiptOf(3);
    ASSERT_EQ(received(), code(1) + ',' + code(3));
    ui.answer(ui::vbYes).expectBox("删除操作成功！");
    click(w.get(), "cmddel");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(received(), code(1));
    EXPECT_EQ(w->cmbdwbh->currentText(), code(3));
    EXPECT_EQ(rows("删除记录"), 1);

    // 再收一笔之后别的电脑删掉了 3 号：谁也不叫这个名称，什么也不删、不记
    receiptOf(3);
    fixtures::otherProcess(mainDbPath(),
                           {QStringLiteral("DELETE FROM [%1] WHERE [%2]='%3'").arg(u(p.table), u(p.codeField), code(3))});
    const QStringList before = everything();
    ui.answer(ui::vbYes).expectBox(p.unknown);
    click(w.get(), "cmddel");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeletionNames, ::testing::ValuesIn(kPartners),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
