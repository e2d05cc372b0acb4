// 记帐凭证窗口：新凭证的样子、格内编辑与借贷合计、从会计科目窗口选科目、确认保存后重置、锁定与关闭，
// 查看、复制与红冲的载入
#include "accounting/frmjzpz.h"
#include "accounting/frmkjkmlb.h"
#include "accounting/kjkm_match.h"
#include "print/frmprn.h"
#include "accounting_fixture.h"
#include "common/dateformats.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace platform;

struct VoucherWindow : accounting_test::Chart {
    frmjzpz* w = nullptr;
    void SetUp() override
    {
        Chart::SetUp();
        w = new frmjzpz;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->txtdqgh->setText("ADMIN");
    }
    void TearDown() override
    {
        delete w;
        g_kjkmlb_sc_lbbh.clear();
    }

    // 在一格上按键打开编辑框，写入文字，用 commitKey 提交
    void type(int row, int col, const QString& text, int commitKey = vbKeyReturn)
    {
        w->msf->setRow(row);
        w->msf->setCol(col);
        w->msf_KeyDown(vbKeyReturn);
        w->tt->setText(text);
        w->tt_KeyDown(commitKey);
    }
    // 在总帐科目上回车：会计科目窗口里选中编号为 code 的节点并双击
    void pickAccount(int row, const QString& code)
    {
        ui.answerModal([code](QWidget* win) {
            auto* picker = qobject_cast<frmkjkmlb*>(win);
            EXPECT_EQ(picker->lbfrom->text(), "记帐凭证");
            picker->tv->setCurrentItem(findCodeNode(picker->tv, code));
            picker->tv_pick();
            return 0;
        });
        type(row, 1, w->msf->textMatrix(row, 1));
    }
    // 科目窗口经单位选择给出的回答：应收款合计与客户甲
    void answerCustomer()
    {
        ui.answerModal([this](QWidget*) {
            w->l1->setText("应收款合计");
            w->l2->setText("K1");
            w->l3->setText("客户");
            return 0;
        });
    }
    QPoint cursor() const { return {w->msf->col(), w->msf->row()}; }
};

TEST_F(VoucherWindow, NewVoucherIsEmptyWithTheNextNumber)
{
    EXPECT_EQ(w->txtsj1->text(), long_date_text(QDate::currentDate()));
    EXPECT_EQ(w->txtstdjbh->text(), "0000057");
    EXPECT_EQ(w->msf->rows(), 50);
    EXPECT_EQ(w->msf->cols(), 7);
    EXPECT_EQ(testsupport::gridRow(*w->msf, 0),
              (QStringList{"摘要", "总帐科目", "明细科目", "借方", "贷方", "单位类型", "单位编号"}));
    EXPECT_EQ(w->msf->colWidth(5), 0);
    EXPECT_EQ(w->msf->colWidth(6), 0);
    EXPECT_TRUE(w->txtjfhjje->text().isEmpty());
    EXPECT_TRUE(w->cmbjbr->currentText().isEmpty());
    EXPECT_EQ(w->cmbjbr->count(), g_ygxx.count());
    EXPECT_TRUE(w->lbhc->text().isEmpty());
}

TEST_F(VoucherWindow, CursorMovesAsTheKeysSay)
{
    struct Case {
        int row, col, key;
        QPoint to;      // (列, 行)
    };
    const Case cases[] = {
        {1, 0, vbKeyReturn, {1, 1}}, {1, 1, vbKeyReturn, {3, 1}}, {1, 3, vbKeyDown, {4, 1}},
        {1, 4, vbKeyReturn, {0, 2}}, {49, 4, vbKeyReturn, {0, 49}}, {1, 0, vbKeyUp, {4, 1}},
        {2, 0, vbKeyUp, {4, 1}},     {1, 3, vbKeyUp, {3, 1}},       {5, 3, 0, {3, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jzpz_next_cell(c.row, c.col, c.key, 49), c.to) << c.row << ',' << c.col << " key " << c.key;
}

TEST_F(VoucherWindow, EntryKeepsRunningTotalsAndSaves)
{
    pickAccount(1, "K-DQJK");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1), (QStringList{"", "负债类", "短期借款", "", "", "", ""}));
    EXPECT_EQ(cursor(), QPoint(3, 1));      // 选完落在借方
    type(1, 3, "100");
    EXPECT_EQ(w->msf->textMatrix(1, 3), "100.00");
    EXPECT_EQ(w->txtjfhjje->text(), "100.00");
    type(1, 3, "60abc", vbKeyDown);          // 开头的数
    EXPECT_EQ(w->txtjfhjje->text(), "60.00");
    type(1, 0, "借款");

    // 应收款：选客户
    answerCustomer();
    type(2, 1, "");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 2), (QStringList{"", "应收款合计", "甲", "", "", "客户", "K1"}));
    type(2, 4, "60");
    EXPECT_EQ(w->txtdfhjje->text(), "60.00");

    // 没有科目的行记不上金额
    type(3, 3, "5");
    EXPECT_EQ(w->msf->textMatrix(3, 3), "");
    EXPECT_EQ(w->txtjfhjje->text(), "60.00");

    // 打在科目格里的字不算数；清空的科目格清掉整行的金额
    type(2, 2, "乱打", vbKeyDown);
    EXPECT_EQ(w->msf->textMatrix(2, 2), "甲");
    type(2, 2, "", vbKeyUp);
    EXPECT_EQ(testsupport::gridRow(*w->msf, 2).mid(1, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(w->txtdfhjje->text(), "0.00");
    answerCustomer();
    type(2, 1, "");
    type(2, 4, "60");

    w->cmbjbr->setEditText("张三");
    ui.clear();
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdok_Click();
    EXPECT_EQ(ui.texts(), (QStringList{"你确认要增加单据吗？", "记帐凭证增加成功！"}));
    EXPECT_EQ(rows("记帐凭证"), 2);
    EXPECT_EQ(scalar("SELECT group_concat([明细科目]) FROM [记帐凭证]").toString(), "K-DQJK,K1");
    EXPECT_EQ(scalar("SELECT [收款金额] FROM [收款单]").toMoney(), m("60"));
    // 重置为新凭证
    EXPECT_EQ(w->txtstdjbh->text(), "0000058");
    EXPECT_TRUE(w->msf->textMatrix(1, 1).isEmpty());
    EXPECT_TRUE(w->txtjfhjje->text().isEmpty());
}

// 别的电脑刚建的客户不在本机的列表里：选了之后明细科目是空的；保存不做，不记到没有的单位上
TEST_F(VoucherWindow, PartnerMadeOnAnotherWorkstationIsNotPostedToNobody)
{
    otherPc("INSERT INTO [客户信息]([客户],[客户编号],[未分配款],[总收款]) VALUES ('戊','K9',0,0)");
    ui.answerModal([this](QWidget*) {
        w->l1->setText("应收款合计");
        w->l2->setText("K9");
        w->l3->setText("客户");
        return 0;
    });
    type(1, 1, "");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1).mid(1), (QStringList{"应收款合计", "", "", "", "客户", "K9"}));
    type(1, 4, "60");
    pickAccount(2, "__现金");
    type(2, 3, "60");
    ui.clear();
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdok_Click();
    EXPECT_EQ(ui.lastText(), "增加失败\r第1行的明细科目在本机找不到，请重新选择！");
    EXPECT_EQ(rows("记帐凭证") + rows("收款单") + rows("付款单"), 0);
    EXPECT_EQ(money("客户信息", "未分配款", "客户编号", "K9"), m("0"));
}

// 打的科目名：唯一一个可选科目的名字才算选定；别的文字找最接近的节点
TEST_F(VoucherWindow, TypedTextMatchesAnAccountOrTheClosestNode)
{
    QTreeWidget tv;
    fill_kjkm_tv(&tv);
    struct Case {
        const char* typed;
        const char* code;       // 空：没有节点
        bool exact;
    };
    const Case cases[] = {
        {"现金", "__现金", true},
        {" 房租 ", "K-FZ", true},               // 前后空白不算
        {"应收款合计", "__应收款合计", true},   // 选定后再选单位
        {"费用合计", "__费用合计", false},      // 有下级：不能选，打开在它上面
        {"资产类", "__资产类", false},          // 根
        {"房", "K-FW", false},                  // 以它开头的有两个：先序在前的
        {"借款", "K-DQJK", false},              // 含有它
        {"现金帐", "__现金", false},            // 共有两个字
        {"xyz", "", false},
    };
    for (const Case& c : cases) {
        const KjkmMatch m = match_kjkm(&tv, QString::fromUtf8(c.typed));
        EXPECT_EQ(m.node ? nodeCode(m.node) : QString(), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(m.exact, c.exact) << c.typed;
    }
}

// 上次在别处选的是房租：打的“现金”照样记现金，不开科目窗口（没准备模态窗口的回答）
TEST_F(VoucherWindow, TypedAccountIsTakenAndSaved)
{
    g_kjkmlb_sc_lbbh = "K-FZ";
    type(1, 1, "现金");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1), (QStringList{"", "资产类", "现金", "", "", "", ""}));
    EXPECT_EQ(cursor(), QPoint(3, 1));
    type(1, 3, "50");
    type(2, 1, "短期借款");
    type(2, 4, "50");
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdok_Click();
    EXPECT_EQ(ui.lastText(), "记帐凭证增加成功！");
    EXPECT_EQ(scalar("SELECT group_concat([明细科目]) FROM [记帐凭证]").toString(), "__现金,K-DQJK");
    EXPECT_EQ(g_kjkmlb_sc_lbbh, "K-DQJK");
}

// 不是科目名的文字：科目窗口打开在最接近的科目上，不是上次选的；都不沾时什么也不选
TEST_F(VoucherWindow, OtherTextOpensTheChartOnTheClosestAccount)
{
    struct Case {
        const char* typed;
        const char* selected;   // 空：没有选中的
        QStringList line;       // 在窗口里回车之后的总帐科目、明细科目
    };
    const Case cases[] = {{"借款", "K-DQJK", {"负债类", "短期借款"}},
                          {"费用合计", "__费用合计", {"", ""}},       // 有下级：回车不选，关掉窗口
                          {"xyz", "", {"", ""}}};
    for (const Case& c : cases) {
        g_kjkmlb_sc_lbbh = "K-FZ";
        QString selected = "?";
        ui.answerModal([&selected](QWidget* win) {
            auto* picker = qobject_cast<frmkjkmlb*>(win);
            QTreeWidgetItem* n = picker->tv->currentItem();
            selected = n ? nodeCode(n) : QString();
            picker->tv_pick();
            return 0;
        });
        type(1, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(selected, QString::fromUtf8(c.selected)) << c.typed;
        EXPECT_EQ(testsupport::gridRow(*w->msf, 1).mid(1, 2), c.line) << c.typed;
    }
}

TEST_F(VoucherWindow, PickerClosedWithoutChoiceEmptiesTheLine)
{
    pickAccount(1, "K-DQJK");
    type(1, 3, "100");
    ui.answerModal([](QWidget*) { return 0; });
    type(1, 1, "负债类");
    EXPECT_EQ(testsupport::gridRow(*w->msf, 1).mid(1), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(w->txtjfhjje->text(), "0.00");
}

TEST_F(VoucherWindow, PrintHandsTheGridWithTitles)
{
    w->txtdjh->setText("D-9");
    w->cmbjbr->setEditText("张三");
    ui.answerModal([](QWidget* win) {
        auto* f = qobject_cast<frmprn*>(win);
        EXPECT_EQ(f->txtmaintitle->text(), "记帐凭证(系统单据号：0000057)");
        EXPECT_EQ(f->txtsectitle->text(), QStringLiteral("日期：%1     经办人：张三     单据号：D-9     ")
                                              .arg(long_date_text(QDate::currentDate())));
        return 0;
    });
    w->cmdprn_Click();
    EXPECT_EQ(ui.pending(), 0);
}

TEST_F(VoucherWindow, UnbalancedVoucherIsRefusedAndClosingAsks)
{
    pickAccount(1, "K-DQJK");
    type(1, 3, "100");
    ui.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdok_Click();
    EXPECT_EQ(ui.lastText(), "借方与贷方合计金额未能等同，请查对！");
    EXPECT_EQ(rows("记帐凭证"), 0);
    ui.answer(ui::vbNo);
    w->cmdcancel_Click();
    EXPECT_EQ(ui.lastText(), "单据尚未保存，你确认要退出吗？");
}

TEST_F(VoucherWindow, ViewCopyAndReversalLoadTheSavedVoucher)
{
    Jzpz v;
    v.rq = "2006年01月05日";
    v.jbr = "张三";
    v.djh = "D-1";
    v.bz = "房租";
    v.lines = {{"付房租", "费用合计", "房租", m("80"), m("0"), ""}, {"现金", "资产类", "现金", m("0"), m("80"), ""}};
    ASSERT_EQ(save_jzpz(v), 57);

    frmjzpz view;
    view.msf_load(57);
    view.lock_all();
    EXPECT_EQ(view.txtstdjbh->text(), "0000057");
    EXPECT_EQ(view.msf->rows(), 3);
    EXPECT_EQ(testsupport::gridRow(*view.msf, 1), (QStringList{"付房租", "费用合计", "房租", "80.00", "0.00", "", ""}));
    EXPECT_EQ(view.cmbjbr->currentText(), "张三");
    EXPECT_EQ(view.txtsj1->text(), "2006年01月05日");
    view.msf->setRow(1);
    view.msf->setCol(0);
    view.msf_KeyDown(vbKeyReturn);
    EXPECT_FALSE(view.tt->isVisibleTo(&view));     // 锁定的凭证不开编辑框

    frmjzpz copy;
    copy.copy_load(57);
    EXPECT_EQ(copy.txtstdjbh->text(), "0000058");
    EXPECT_EQ(copy.msf->rows(), 53);
    EXPECT_TRUE(copy.lbhc->text().isEmpty());

    // 综合查询的红冲：hc_load，再设标记、Tag 与备注
    frmjzpz hc;
    hc.txtdqgh->setText("ADMIN");
    hc.hc_load(57);
    hc.lbhc->setText(kHcMark);
    hc.lbhc->setProperty("Tag", "57");
    hc.txtbz->setText(hc.txtbz->text() + "红冲:0000057");
    EXPECT_EQ(hc.msf->rows(), 3);
    EXPECT_EQ(testsupport::gridRow(*hc.msf, 1), (QStringList{"付房租", "费用合计", "房租", "0.00", "80.00", "", ""}));
    ui.answer(ui::vbYes).answer(ui::vbOK);
    hc.cmdok_Click();
    EXPECT_EQ(ui.lastText(), "记帐凭证增加成功！");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=57").toString(), "房租:红冲:");
    EXPECT_EQ(scalar("SELECT group_concat(DISTINCT [备注]) FROM [记帐凭证] WHERE [系统单据号]=58").toString(),
              "房租红冲:0000057:红冲:");
    EXPECT_EQ(money("银行帐户", "金额", "名称", "现金"), m("100"));     // 付出 80 又收回 80

    // 被红冲的凭证查看时：备注照旧，标记在标签上
    frmjzpz again;
    again.msf_load(57);
    EXPECT_EQ(again.txtbz->text(), "房租");
    EXPECT_EQ(again.lbhc->text(), kHcMark);
}

} // namespace
