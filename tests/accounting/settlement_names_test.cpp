// 单据收款、单据付款：用户最后键入的那个框（编号框或名称框）说的是哪一个往来单位，另一个框只显示它。
// 别的电脑在键入之后把 1 号改了名、把名称给了别的行，或删掉了它。读取单据前与保存的事务里都再认一次：
// 键入的编号列出、结算它的单据；键入的名称说的是编号框显示的那一行，它已不叫这个名称时不读、不存，
// 提示已在别处改动（读取时编号框随即清空，再读取时认现在叫它的那一行）；认不出时提示认不出，什么也不存。
#include "accounting/frmxssk.h"
#include "accounting_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "fixtures/lockholder.h"
#include "support/widgets.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

using namespace testsupport;

// One value holds all that differs between customers and suppliers: table and column names go into
// the SQL text, box names into the widget lookup, messages into the expected boxes. Each test body
// can thus run unchanged for both kinds.
struct Partner {
    const char* name;
    SettleKind kind;
    const char *table, *nameField, *codeField;          // 往来单位表
    const char *docs, *docKey, *docPartner, *docOpen;   // 单据表
    const char *typed, *nameBox, *codeBox;
    // moved belongs to reading and movedAtSave to saving; the two texts differ, so a test can tell
    // which step refused.
    const char *done, *unknown, *moved, *movedAtSave;     // unknown：认不出时提示的开头
};

const Partner kPartners[] = {
    {"customer", SettleKind::Xssk, "客户信息", "客户", "客户编号", "批发总表", "批发单编号", "客户编号", "应收款", "甲", "cmbkh",
     "cmbkhbh", "收款成功！", "客户资料里没有“", "输入的客户已在别处改动，请重新核对。",
     "输入的客户已在别处改动，没有保存，请重新核对。"},
    {"supplier", SettleKind::Cgfk, "供应商信息", "供应商", "供应商编号", "进货总表", "进货单编号", "供应商编号", "应付款", "丙",
     "cmbgys", "cmbgysbh", "单据付款成功！", "供应商资料里没有“", "输入的供应商已在别处改动，请重新核对。",
     "输入的供应商已在别处改动，没有保存，请重新核对。"},
};

// Runs each test once per Partner. The starting money is partner 1 with 600 against document 101
// and partner 2 with 300 against document 201, both documents over 500. One can therefore be paid
// in full with 100 over, the other in part with 200 still open.
struct SettlementNames : accounting_test::Chart, ::testing::WithParamInterface<Partner> {
    const Partner& p = GetParam();
    std::unique_ptr<frmxssk> w;

    void SetUp() override
    {
        Chart::SetUp();
        exec(doc(101, code(1)));
        // There is no WHERE, so this has to run before partner 2 is inserted; the other way round
        // it would turn his 300 into 600.
        exec(QStringLiteral("UPDATE [%1] SET [未分配款]=600").arg(u(p.table)));
        // 2 号叫己，有 300 元未分配款与一张单据 201
        exec(QStringLiteral("INSERT INTO [%1]([%2],[%3],[未分配款]) VALUES ('己',?,300)").arg(u(p.table), u(p.nameField), u(p.codeField)),
             {code(2)});
        exec(doc(201, code(2)));
        // The lists are loaded after both partners exist and before the window is built. Changes
        // made later by the other process do not reach them, and that stale state is what the
        // tests work with.
        ASSERT_TRUE(load_khxx() && load_gysxx());
        // Both branches end in a pointer to frmxssk, which works because frmcgfk derives from it;
        // the tests then drive either window through the same members.
        w = p.kind == SettleKind::Xssk ? std::make_unique<frmxssk>() : std::make_unique<frmcgfk>();
        w->show();
    }
    static QString u(const char* s) { return QString::fromUtf8(s); }
    // 编号 code 的一张未结清的单据 bh（500 元）
    QString doc(int bh, const QString& code) const
    {
        // The first arg() call takes four values and fills %1 to %4 together, which leaves %5 for
        // the number and %6 for the partner code.
        return QStringLiteral("INSERT INTO [%1]([%2],[%3],[日期],[合计金额],[%4],[状态]) VALUES (%5,'%6','2006年01月03日',500,500,'有效')")
            .arg(u(p.docs), u(p.docKey), u(p.docPartner), u(p.docOpen))
            .arg(bh)
            .arg(code);
    }
    // 别的电脑：1 号改名为戊，新加的 3 号叫原来的名称，有 300 元未分配款与一张单据 301
    void renamedElsewhere() const
    {
        // The rename stands before the insert, so the old name is free when row 3 takes it.
        fixtures::otherProcess(mainDbPath(),
                               {QStringLiteral("UPDATE [%1] SET [%2]='戊' WHERE [%3]='%4'").arg(u(p.table), u(p.nameField), u(p.codeField), code(1)),
                                QStringLiteral("INSERT INTO [%1]([%2],[%3],[未分配款]) VALUES ('%4','%5',300)")
                                    .arg(u(p.table), u(p.nameField), u(p.codeField), u(p.typed), code(3)),
                                doc(301, code(3))});
    }
    // 别的电脑：1 号改名为戊，1 号原来的名称给了 2 号
    void swappedElsewhere() const
    {
        // Three values fill %1 to %3, and %4 and %5 stay open for the new name and the code. For
        // customers the first finished statement is UPDATE [客户信息] SET [客户]='戊' WHERE [客户编号]='K1'.
        const QString set = QStringLiteral("UPDATE [%1] SET [%2]='%4' WHERE [%3]='%5'").arg(u(p.table), u(p.nameField), u(p.codeField));
        fixtures::otherProcess(mainDbPath(), {set.arg("戊", code(1)), set.arg(u(p.typed), code(2))});
    }
    // 像用户那样在编号框里打编号（QTest 的键），Tab 离开：名称框按本机的列表填上
    void typeCode()
    {
        // Leaves the code box as the one typed last. Call it before the other process changes
        // names: the closing assertion expects the old name from the local list.
        activate(w.get(), u(p.codeBox));
        systemType(code(1));
        pressSystemKey(w.get(), Qt::Key_Tab);
        ASSERT_EQ(textOf(w.get(), u(p.nameBox)), u(p.typed));
    }
    void press(QPushButton* b) { systemClick(b, b->rect().center()); }
    QComboBox* combo(const char* name) const { return w->findChild<QComboBox*>(u(name)); }
    // 单据的未收（付）款、往来单位的未分配款、去零记录的行数
    QString state() const
    {
        // The inner ORDER BY gives group_concat a steady order, so two results can be compared as
        // plain text. Open amounts, unallocated money and the number of rounding records are
        // joined with spaces.
        return scalar(QStringLiteral("SELECT group_concat(v) FROM (SELECT [%1] AS v FROM [%2] ORDER BY [%3])").arg(u(p.docOpen), u(p.docs), u(p.docKey)))
                   .toString() +
               ' ' +
               scalar(QStringLiteral("SELECT group_concat(v) FROM (SELECT [未分配款] AS v FROM [%1] ORDER BY [%2])").arg(u(p.table), u(p.codeField)))
                   .toString() +
               ' ' + scalar("SELECT count(*) FROM [去零记录]").toString();
    }
    // 单据都未收（付），1 号 600、2 号 300 元未分配款；两个框空着
    void resetMoney()
    {
        // The paid column has no field in Partner and is chosen by kind here.
        const QString paid = p.kind == SettleKind::Xssk ? "已收款" : "已付款";
        exec(QStringLiteral("UPDATE [%1] SET [%2]=500,[%3]=0,[去零]=0").arg(u(p.docs), u(p.docOpen), paid));
        exec(QStringLiteral("UPDATE [%1] SET [未分配款]=CASE [%2] WHEN ? THEN 600 ELSE 300 END").arg(u(p.table), u(p.codeField)), {code(1)});
        ASSERT_TRUE(load_khxx() && load_gysxx());
        // Both boxes are emptied so that typeName() starts without text or a code left over from
        // the previous round.
        for (const char* b : {p.codeBox, p.nameBox}) combo(b)->setEditText(QString());
    }
    QStringList boxes() const { return {textOf(w.get(), u(p.codeBox)), textOf(w.get(), u(p.nameBox))}; }
    QString code(int n) const { return QString(p.kind == SettleKind::Xssk ? 'K' : 'G') + QString::number(n); }
    // 像用户那样在名称框里打名称，Tab 离开：编号框按本机的列表填上
    void typeName()
    {
        // Leaves the name box as the one typed last, which makes reading and saving go by the
        // name. The assertion makes sure the local list still ties that name to partner 1.
        activate(w.get(), u(p.nameBox));
        typeText(u(p.typed));
        pressFocusedKey(Qt::Key_Tab);
        ASSERT_EQ(textOf(w.get(), u(p.codeBox)), code(1));
    }
    dao::Money open(int bh) const
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=?").arg(u(p.docOpen), u(p.docs), u(p.docKey)), {bh}).toMoney();
    }
    dao::Money wfpk(int n) const { return money(p.table, "未分配款", p.codeField, code(n).toUtf8().constData()); }
    // A grid of two rows or fewer counts as empty and gives an empty string. Otherwise the number
    // of the first document is taken from row 1, column 11.
    QString listed() const { return w->msf->rows() > 2 ? w->msf->textMatrix(1, 11) : QString(); }
    void markFirstAndSave()
    {
        // The click in column 9 marks the first document, which takes as much unallocated money as
        // it can. The date has to be filled in before the save, as a settlement without one is
        // refused.
        clickCell(*w->msf, 1, 9);
        w->txtsj1->setText("2006年02月01日");
        click(w.get(), "cmdok");
    }
};

TEST_P(SettlementNames, ANameGivenToAnotherRowAfterTypingIsRefusedAtLoadThenTheRowNowNamedSoIsRead)
{
    typeName();
    renamedElsewhere();
    // The code box still shows partner 1 while the typed name now belongs to row 3, so the two
    // boxes contradict each other and the read must stop instead of choosing one.
    ui.expectBox(p.moved);
    click(w.get(), "cmdload");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(boxes(), (QStringList{"", u(p.typed)}));
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(textOf(w.get(), "txtkyzje"), "");

    // 编号框空着：再读取时认现在叫它的那一行，并显示它
    click(w.get(), "cmdload");
    EXPECT_EQ(textOf(w.get(), u(p.codeBox)), code(3));
    EXPECT_EQ(listed(), "301");
    EXPECT_EQ(textOf(w.get(), "txtkyzje"), "300.00");

    ui.expectBox(p.done);
    markFirstAndSave();
    EXPECT_EQ(ui.pending(), 0);
    // Partner 3 has 300 for a document over 500, so 200 stays open and his unallocated money drops
    // to zero. Document 101 and the 600 of partner 1 must not move, although he had that name when
    // it was typed.
    EXPECT_EQ(open(301), m("200"));
    EXPECT_EQ(open(101), m("500"));
    EXPECT_EQ(wfpk(3), dao::Money());
    EXPECT_EQ(wfpk(1), m("600"));
}

// One window goes through a chain of refusals: a save after the rename, a read after the rename,
// then a save and a read after the partner was deleted. Each step builds on the boxes and the grid
// the one before left behind.
TEST_P(SettlementNames, ASaveAfterARenameOrADeletionIsRefused)
{
    typeName();
    click(w.get(), "cmdload");
    ASSERT_EQ(listed(), "101");
    // 读取之后改名：不存，单据留在窗口里；读取时说已在别处改动，再读取时是表里现在叫这个名称的单位
    renamedElsewhere();
    ui.expectBox(p.movedAtSave);
    markFirstAndSave();
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(open(101), m("500"));
    EXPECT_EQ(wfpk(1), m("600"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [去零记录]").toLong(), 0);
    // A refused save leaves the code in its box, unlike a refused read, so the window still shows
    // the partner whose documents it lists.
    EXPECT_EQ(boxes(), (QStringList{code(1), u(p.typed)}));
    EXPECT_EQ(listed(), "101");
    // One box is expected for two reads: the first refuses and empties the code box, the second
    // goes by the name alone and finds row 3 without a message.
    ui.expectBox(p.moved);
    click(w.get(), "cmdload");
    click(w.get(), "cmdload");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(textOf(w.get(), u(p.codeBox)), code(3));
    EXPECT_EQ(listed(), "301");

    // 之后别的电脑删掉了它：不存；再读取时编号框清空，什么也不列
    fixtures::otherProcess(mainDbPath(),
                           {QStringLiteral("DELETE FROM [%1] WHERE [%2]='%3'").arg(u(p.table), u(p.codeField), code(3))});
    // The grid still lists 301 from the last read, so it can be marked and dated as usual; the
    // save finds that nobody has the typed name any more.
    ui.expectBox(p.unknown);
    markFirstAndSave();
    EXPECT_EQ(open(301), m("500"));
    ui.expectBox(p.unknown);
    click(w.get(), "cmdload");
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(textOf(w.get(), u(p.codeBox)), "");
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(textOf(w.get(), "txtkyzje"), "");
}

// The counterpart to the name tests: with the code typed last, the row is found by its code, and a
// changed name is no reason to refuse.
TEST_P(SettlementNames, ATypedCodeListsAndSettlesItsRowWhateverItIsNowCalled)
{
    typeCode();
    swappedElsewhere();
    press(w->cmdload);
    // The name box now shows 戊, so the read took the name from the table and not from the local
    // list, which still has the old one.
    EXPECT_EQ(boxes(), (QStringList{code(1), "戊"}));
    EXPECT_EQ(listed(), "101");
    EXPECT_EQ(textOf(w.get(), "txtkyzje"), "600.00");

    ui.expectBox(p.done);
    clickCell(*w->msf, 1, 9);
    w->txtsj1->setText("2006年02月01日");
    press(w->cmdok);
    EXPECT_EQ(ui.pending(), 0);
    // 600 covers the 500 in full and leaves 100. Partner 2, who now carries the name seen while
    // typing, keeps his open 500 and his 300.
    EXPECT_EQ(open(101), dao::Money());
    EXPECT_EQ(wfpk(1), m("100"));
    EXPECT_EQ(open(201), m("500"));
    EXPECT_EQ(wfpk(2), m("300"));
    EXPECT_EQ(boxes(), (QStringList{code(1), "戊"}));
}

TEST_P(SettlementNames, ATypedCodeGoneIsRefusedAtSaveAndAtLoad)
{
    typeCode();
    press(w->cmdload);
    ASSERT_EQ(listed(), "101");
    fixtures::otherProcess(mainDbPath(),
                           {QStringLiteral("DELETE FROM [%1] WHERE [%2]='%3'").arg(u(p.table), u(p.codeField), code(1))});
    // The documents stay in the window after the partner is gone, so marking still works and the
    // refusal has to come from the save itself.
    ui.expectBox(p.unknown);
    clickCell(*w->msf, 1, 9);
    w->txtsj1->setText("2006年02月01日");
    press(w->cmdok);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(open(101), m("500"));
    EXPECT_EQ(scalar("SELECT count(*) FROM [去零记录]").toLong(), 0);

    ui.expectBox(p.unknown);
    press(w->cmdload);
    EXPECT_EQ(ui.pending(), 0);
    EXPECT_EQ(listed(), "");
    // The typed code stays for the user to correct and the name shown for it is cleared. With a
    // typed name it is the code box that is emptied.
    EXPECT_EQ(boxes(), (QStringList{code(1), ""}));
}

// 读取单据之后在框里换了往来单位（不离开框就按 Alt+A 自动分配，再按 Alt+Y）：表格里还是读取时那一个的单据，
// 不存，说请重新读取，什么也不改；重新读取后照存。框里说的仍是它（重打名称、打它的编号）时照存
TEST_P(SettlementNames, APartnerTypedOverAfterReadingIsRefusedUntilReadAgain)
{
    struct Case {
        const char* name;
        bool codeBox;       // 打在编号框里
        int partner;        // 打的是几号的（名称或编号）
    };
    const Case cases[] = {
        {"another name typed over", false, 2},
        {"another code typed over", true, 2},
        {"the same name typed again", false, 1},
        {"its code typed into the code box", true, 1},
    };
    const QString kind = p.kind == SettleKind::Xssk ? "客户" : "供应商";
    const QString reread = "表格里是" + kind + "“" + u(p.typed) + "”的单据，不是框里的" + kind + "，请重新读取单据！";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rounds save for real, so each one needs the money and the empty boxes put back
        // first.
        resetMoney();
        typeName();
        click(w.get(), "cmdload");
        ASSERT_EQ(listed(), "101");
        QComboBox* box = combo(c.codeBox ? p.codeBox : p.nameBox);
        activate(w.get(), box->objectName());
        // The whole text is selected so that typing replaces it instead of adding to it.
        box->lineEdit()->selectAll();
        typeText(c.codeBox ? code(c.partner) : c.partner == 1 ? u(p.typed) : QStringLiteral("己"));
        // The focus is still in the edited box when Alt+A is pressed. The next check shows that
        // the other box has nevertheless caught up with what was typed.
        pressAccessKey(w.get(), Qt::Key_A);
        EXPECT_EQ(textOf(w.get(), u(p.codeBox)), code(c.partner));
        // The allocation went to document 101, 500 out of the 600 of partner 1, even when the
        // boxes already name partner 2. Saving in this state would settle the documents of one
        // partner under the name of another.
        EXPECT_EQ(w->settlement().docs.at(0).bc, m("500"));
        w->txtsj1->setText("2006年02月01日");
        const QString before = state();
        ui.clear();
        pressAccessKey(w.get(), Qt::Key_Y);
        // value(0) gives an empty text when no box appeared, so a missing message fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(ui.texts().value(0), c.partner == 1 ? u(p.done) : reread);
        if (c.partner == 1) {
            EXPECT_EQ(open(101), dao::Money());
            EXPECT_EQ(wfpk(1), m("100"));
            continue;
        }
        EXPECT_EQ(ui.texts().size(), 1);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(listed(), "101");         // 单据留在窗口里

        // 重新读取：框里的那一个的单据，照存
        click(w.get(), "cmdload");
        EXPECT_EQ(listed(), "201");
        ui.expectBox(p.done);
        markFirstAndSave();
        EXPECT_EQ(ui.pending(), 0);
        // 300 against 500 leaves 200 open, and document 101 of partner 1 stays at its 500.
        EXPECT_EQ(open(201), m("200"));
        EXPECT_EQ(wfpk(2), dao::Money());
        EXPECT_EQ(open(101), m("500"));
    }
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SettlementNames, ::testing::ValuesIn(kPartners),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
