// 下拉框的输入提示、下拉高度、表格编辑键、类别树与往来单位的名称编号检查
#include "common/cattree.h"
#include "common/combo.h"
#include "common/gridkeys.h"
#include "common/partnercheck.h"
#include "data/lists_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "platform/window/tree.h"
#include "support/widgets.h"
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using testsupport::pressKey;

void type(QComboBox* cmb, const QString& text)
{
    for (QChar c : text) pressKey(cmb->lineEdit(), Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, c);
}

TEST(TypeAhead, CompletesFromTheFirstItemThatStartsWithTheTypedText)
{
    g_zdbq_tg = false;
    QWidget w;
    auto* cmb = new QComboBox(&w);
    cmb->addItems({"ABC-1", "abd", "xyz"});
    bind_cmb_auto(cmb);
    cmb->setEditText({});

    type(cmb, "ab");
    EXPECT_EQ(cmb->currentText(), "abC-1");         // 打的字保持原样，补上的部分选中
    EXPECT_EQ(cmb->lineEdit()->selectedText(), "C-1");
    EXPECT_FALSE(g_zdbq_tg);                        // 补全引起的那次改变已经跳过

    pressKey(cmb->lineEdit(), Qt::Key_Backspace);   // 删掉补全，不再补
    EXPECT_EQ(cmb->currentText(), "ab");
    EXPECT_FALSE(g_zdbq_tg);

    type(cmb, "d");                                 // 与项一样长：不补，标志不置
    EXPECT_EQ(cmb->currentText(), "abd");
    EXPECT_FALSE(cmb->lineEdit()->hasSelectedText());
    EXPECT_FALSE(g_zdbq_tg);

    cmb->setEditText({});
    type(cmb, "q");                                 // 没有以它开头的项
    EXPECT_EQ(cmb->currentText(), "q");

    // 标志置着时只清掉它
    g_zdbq_tg = true;
    cmb->setEditText("x");
    EXPECT_EQ(cmb->currentText(), "x");
    EXPECT_FALSE(g_zdbq_tg);
}

TEST(TypeAhead, EnterMovesTheFocusOn)
{
    QWidget w;
    auto* cmb = new QComboBox(&w);
    cmb->setObjectName("cmb");
    cmb->addItems({"ADMIN"});
    auto* next = new QLineEdit(&w);
    bind_cmb_auto(cmb);
    cmb->setEditText({});
    testsupport::activate(&w, "cmb");
    testsupport::typeText("ad");
    testsupport::pressFocusedKey(Qt::Key_Return);   // 像用户那样：键发给有焦点的控件
    EXPECT_TRUE(next->hasFocus());
    testsupport::typeText("zz");
    EXPECT_EQ(cmb->currentText(), "adMIN");
    EXPECT_EQ(next->text(), "zz");
}

TEST(ComboHeight, OnlyCombosOutsideFramesGrow)
{
    QWidget w;
    auto* free = new QComboBox(&w);
    auto* frame = new QGroupBox(&w);
    auto* framed = new QComboBox(frame);
    for (int i = 0; i < 40; ++i) {
        free->addItem(QString::number(i));
        framed->addItem(QString::number(i));
    }
    free->resize(free->width(), 150);
    framed->resize(framed->width(), 150);
    set_cmb_height(&w);
    const int row = free->view()->sizeHintForRow(0);
    EXPECT_EQ(free->maxVisibleItems(), (270 - 150) / row);      // 连同下拉列表 270 像素
    EXPECT_EQ(framed->maxVisibleItems(), 10);                   // 框架里的不变
}

TEST(GridKeys, KeyCodesBecomeTheFirstCharacter)
{
    const std::pair<int, const char*> cases[] = {
        {96, "0"}, {105, "9"}, {106, "*"}, {107, "+"}, {109, "-"}, {110, "."}, {111, "/"},
        {46, ""}, {65, "A"}, {48, "0"}, {57, "9"},
    };
    for (auto [key, text] : cases) EXPECT_EQ(conv_key_char(key), QString::fromLatin1(text)) << key;
}

struct Partners : liststest::ListsTest {
    QWidget w;
    QComboBox* name = new QComboBox(&w);
    QComboBox* code = new QComboBox(&w);
    void SetUp() override
    {
        exec("INSERT INTO [客户信息]([客户],[客户编号]) VALUES ('Acme','K1'),('acme','K2'),('乙','K3')");
        exec("INSERT INTO [供应商信息]([供应商],[供应商编号]) VALUES ('丙','G1')");
        ASSERT_TRUE(load_khxx() && load_gysxx());
        name->setEditable(true);
        code->setEditable(true);
    }
};

TEST_F(Partners, NameAndCodeFillEachOther)
{
    name->setEditText("ACME");                       // 大小写不同也对得上，第一个胜出
    check_khmc(name, code);
    EXPECT_EQ(code->currentText(), "K1");
    EXPECT_EQ(name->currentText(), "ACME");
    code->setEditText("k3");
    check_khbh(name, code);
    EXPECT_EQ(name->currentText(), "乙");
    code->setEditText("G1");
    check_gysbh(name, code);
    EXPECT_EQ(name->currentText(), "丙");
    name->setEditText("丙");
    code->clear();
    check_gysmc(name, code);
    EXPECT_EQ(code->currentText(), "G1");
    EXPECT_TRUE(ui.shown().isEmpty());

    name->setEditText({});                           // 空框：什么也不做
    check_khmc(name, code);
    EXPECT_EQ(code->currentText(), "G1");
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Partners, WrongEntryWarnsAndKeepsBothBoxes)
{
    struct Case {
        void (*check)(QComboBox*, QComboBox*);
        bool readsName;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {&check_khmc, true, " 乙", "客户资料里没有“ 乙”，请查对！"},        // 前后的空格不去掉
        {&check_khbh, false, "K9", "客户资料里没有“K9”，请查对！"},
        {&check_gysmc, true, "乙", "供应商资料里没有“乙”，请查对！"},
        {&check_gysbh, false, "K1", "供应商资料里没有“K1”，请查对！"},
    };
    w.show();
    QApplication::setActiveWindow(&w);
    for (const Case& c : cases) {
        ui.clear();
        name->setEditText("原名称");
        code->setEditText("原编号");
        QComboBox* read = c.readsName ? name : code;
        read->setEditText(QString::fromUtf8(c.text));
        c.check(name, code);
        ASSERT_EQ(ui.shown().size(), 1);
        EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui.shown().first().style, ui::vbOKOnly);
        EXPECT_EQ(read->currentText(), QString::fromUtf8(c.text));
        EXPECT_EQ((c.readsName ? code : name)->currentText(), c.readsName ? "原编号" : "原名称");
        EXPECT_TRUE(read->hasFocus()) << c.message;
        (c.readsName ? code : name)->setFocus();
    }
}

TEST_F(Partners, CategoryTreesComeFromTheCachedLists)
{
    exec("INSERT INTO [类别]([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
         "('客甲','KA',0,1,'客户'),('客甲一','KA1',1,2,'客户'),('供甲','GA',0,1,'供应商'),('商甲','SA',0,1,'商品')");
    ASSERT_TRUE(load_khlb() && load_gyslb() && load_splb());
    QTreeWidget tv;
    fill_tv_khlb(&tv);
    ASSERT_EQ(tv.topLevelItemCount(), 1);
    EXPECT_EQ(platform::nodeKey(tv.topLevelItem(0)), "=KA");      // 在用的子类别让上级也在用
    EXPECT_EQ(platform::nodeKey(tv.topLevelItem(0)->child(0)), "=KA1");
    fill_tv_gyslb(&tv);
    EXPECT_EQ(platform::nodeKey(tv.topLevelItem(0)), "_GA");
    fill_tv_splb(&tv);
    EXPECT_EQ(tv.topLevelItem(0)->text(0), "商甲");
}

} // namespace
