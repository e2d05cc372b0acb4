// 类别的子树与报表的筛选条件
#include "common/subtree.h"
#include "data/lists_fixture.h"

namespace {

// Storage order and depth together form the tree: a subtree is the run of deeper rows after its
// head. The customer rows lie inside the goods run of A1, so a walk that ignored [项目] would stop
// at the customer A (depth 1) before reaching A11.
struct Subtree : liststest::ListsTest {
    void SetUp() override
    {
        // 商品类别的先序：A(1) A1(2) A11(3) A111(4) A12(3) A2(2) B(1) B1(2)；客户类别里也有一个 A
        exec("INSERT INTO [类别]([类别],[类别编号],[类别层次],[项目]) VALUES "
             "('甲','A',1,'商品'),('甲一','A1',2,'商品'),('客甲','A',1,'客户'),('客甲一','KA1',2,'客户'),"
             "('甲一一','A11',3,'商品'),('甲一一一','A111',4,'商品'),('甲一二','A12',3,'商品'),"
             "('甲二','A2',2,'商品'),('乙','B',1,'商品'),('乙一','B1',2,'商品')");
    }
};

TEST_F(Subtree, CollectsEveryDepthInStorageOrder)
{
    struct Case {
        const char* code;
        const char* kind;
        QStringList sons;
    };
    const Case cases[] = {
        {"A", "商品", {"A1", "A11", "A111", "A12", "A2"}},
        {"a1", "商品", {"A11", "A111", "A12"}},        // 代码不分大小写
        {"A11", "商品", {"A111"}},                       // 出了子树就停，后面更深的行不算
        {"A111", "商品", {}},
        {"B", "商品", {"B1"}},
        {"没有", "商品", {}},
        {"A", "客户", {"KA1"}},                          // 只走这一种的树
        {"A", "供应商", {}},
    };
    for (const Case& c : cases) {
        // The leftover entry shows that the list is replaced, also where no descendant is found
        // and the result is empty.
        QStringList sons{"旧的"};
        ASSERT_TRUE(get_lbbh_son(QString::fromUtf8(c.code), sons, QString::fromUtf8(c.kind)));
        EXPECT_EQ(sons, c.sons) << c.code << ' ' << c.kind;
    }
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Subtree, FilterPutsTheCategoryFirstAndBindsEveryCode)
{
    QStringList sons;
    ASSERT_TRUE(get_lbbh_son("A1", sons, "商品"));
    dao::Params params{QStringLiteral("前面的参数")};
    lbbh_filter("A1", sons, params);
    // A1 and its three descendants travel in one bound value, appended behind the parameter
    // already there.
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].toString(), "前面的参数");

    exec("INSERT INTO [商品信息]([商品编号],[类别]) VALUES ('P1','A1'),('P2','A111'),('P3','A2'),('P4','a12')");
    params.clear();
    // P1, P2 and P4 match, P4 because a12 equals A12 without regard to case; P3 belongs to A2.
    EXPECT_EQ(scalar("SELECT count(*) FROM [商品信息] WHERE 1=1 and" + lbbh_filter("A1", sons, params), params).toLong(), 3);

    // 几千个子类别：不受表达式深度的限制
    QStringList many;
    for (int i = 0; i < 5000; ++i) many << QString("B%1").arg(i);
    many << "A2";
    params.clear();
    // A1 finds P1 and the added A2 finds P3; the B codes match no goods.
    EXPECT_EQ(scalar("SELECT count(*) FROM [商品信息] WHERE 1=1 and" + lbbh_filter("A1", many, params), params).toLong(), 2);
}

} // namespace
