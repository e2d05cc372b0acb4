/*
 * Fills the test databases with a small set of categories, customers, suppliers, goods and
 * accounts, then loads the cached lists from them. The constructor does this for each test: it
 * clears the remembered categories, inserts the rows through the helpers and exec, and calls
 * loadLists last. That order matters, because the lists are read from the tables; a test that adds
 * rows later has to load them again before the lists can hold them.
 */
#include "dialogs_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yhzh.h"
#include "data/lists_ywy.h"
#include "dialogs/categorypicker.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetsp.h"
#include "dialogs/frmgetwldw.h"

namespace dialogstest {

// The values follow the column list, not the parameter order. `sy` and `cc` are both int, so
// swapping them would compile and quietly store the level as the use flag.
void DialogsTest::category(const QString& xm, const QString& bh, const QString& mc, int cc, int sy)
{
    exec(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,?,?)"),
         {mc, bh, sy, cc, xm});
}

void DialogsTest::customer(const QString& bh, const QString& mc, const QString& lb, const QString& lxr)
{
    // An empty contact is passed as a default-constructed Value instead of an empty string, so the
    // tests also meet customers with no contact set.
    exec(QStringLiteral("INSERT INTO [客户信息] ([客户编号],[客户],[类别],[客户联系人]) VALUES (?,?,?,?)"),
         {bh, mc, lb, lxr.isEmpty() ? dao::Value() : dao::Value(lxr)});
}

void DialogsTest::goods(const QString& bh, const QString& mc, const QString& lb, const QString& barcode, double stock,
                        const QString& unit, const QString& ywy)
{
    // Specification and price are not parameters: the first is derived from the code, so G001 gets
    // 规格G001, and the last purchase price is 2.5 for all goods.
    exec(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别],[条形码],[规格型号],[最后进货价],[业务员]) "
                        "VALUES (?,?,?,?,?,?,?)"),
         {bh, mc, lb, barcode, QStringLiteral("规格") + bh, 2.5, ywy});
    // Without a unit no quantity row is written at all, which is the case of G003. Otherwise the
    // whole stock goes into 数量1, with 0 in the other two quantities.
    if (!unit.isEmpty())
        exec(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位1换算],[单位2换算],[数量1],[数量2],[数量3]) "
                            "VALUES (?,?,1,1,?,0,0)"),
             {bh, unit, stock});
}

DialogsTest::DialogsTest()
{
    // These globals outlive a single test. Left uncleared, a category chosen in one test would be
    // preselected in the windows of the next.
    g_getkh_sc_lbbh.clear();
    g_getgys_sc_lbbh.clear();
    g_getsp_sc_lbbh.clear();
    g_getwldw_sc_lbbh.clear();
    g_lb_sc_lbbh.clear();

    // 客户类别：KA > KA1 > KA11，KB
    category(QStringLiteral("客户"), QStringLiteral("KA"), QStringLiteral("批发客户"), 1);
    category(QStringLiteral("客户"), QStringLiteral("KA1"), QStringLiteral("本市"), 2);
    category(QStringLiteral("客户"), QStringLiteral("KA11"), QStringLiteral("城东"), 3);
    // The explicit 0 sets the use flag of this category; the others rely on the default argument.
    category(QStringLiteral("客户"), QStringLiteral("KB"), QStringLiteral("零售客户"), 1, 0);
    // The names contain `*`, `%`, `_`, `'` and `[ ]`, which have a meaning in search patterns or
    // SQL strings, so a search that fails to treat them as plain text can return wrong rows.
    customer(QStringLiteral("K001"), QStringLiteral("甲*公司"), QStringLiteral("KA"), QStringLiteral("张三"));
    customer(QStringLiteral("K002"), QStringLiteral("乙%商店"), QStringLiteral("KA1"));
    customer(QStringLiteral("K003"), QStringLiteral("丙_商行"), QStringLiteral("KA11"));
    customer(QStringLiteral("K004"), QStringLiteral("丁'记[1]"), QStringLiteral("KB"));
    customer(QStringLiteral("K005"), QStringLiteral("ABC商贸"), QString());
    exec(QStringLiteral("UPDATE [客户信息] SET [总金额]=1000,[总收款]=300,[总去零金额]=0.5,[欠款期限]=30,"
                        "[欠款上限]=5000 WHERE [客户编号]='K001'"));

    // 供应商
    category(QStringLiteral("供应商"), QStringLiteral("GA"), QStringLiteral("厂家"), 1);
    // S10 has a shorter code and a Null category, so it belongs to no node of the tree.
    exec(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商],[类别]) VALUES ('S001','供一','GA'),"
                        "('S002','供二','GA'),('S10','另一家',NULL)"));

    // 往来单位类别：WA > WA1
    category(QStringLiteral("往来单位"), QStringLiteral("WA"), QStringLiteral("房东"), 1);
    category(QStringLiteral("往来单位"), QStringLiteral("WA1"), QStringLiteral("物业"), 2);
    exec(QStringLiteral("INSERT INTO [往来单位信息] ([往来单位编号],[往来单位],[类别],[收入],[支出]) VALUES "
                        "('W001','大楼房东','WA',300,500),('W002','物业公司','WA1',0,0)"));

    // 商品类别：SA > SA1，SB
    category(QStringLiteral("商品"), QStringLiteral("SA"), QStringLiteral("水果"), 1);
    category(QStringLiteral("商品"), QStringLiteral("SA1"), QStringLiteral("进口水果"), 2);
    category(QStringLiteral("商品"), QStringLiteral("SB"), QStringLiteral("饮料"), 1);
    goods(QStringLiteral("G001"), QStringLiteral("苹果"), QStringLiteral("SA"), QStringLiteral("6901"), 25,
          QStringLiteral("个"), QStringLiteral("Y01"));
    goods(QStringLiteral("G002"), QStringLiteral("车厘子"), QStringLiteral("SA1"), QStringLiteral("6902"), 10.5,
          QStringLiteral("斤"));
    goods(QStringLiteral("G003"), QStringLiteral("橙汁"), QStringLiteral("SB"), QStringLiteral("7701"), 0, {});
    exec(QStringLiteral("INSERT INTO [业务员信息] ([业务员编号],[业务员]) VALUES ('Y01','李四')"));

    // The first account is the default for both receipts and payments, the second for neither.
    exec(QStringLiteral("INSERT INTO [银行帐户] ([编号],[名称],[备注],[默认收款帐户],[默认付款帐户],[金额]) VALUES "
                        "('01','现金','',1,1,100),('02','工行','基本户',0,0,2500.5)"));
    loadLists();
}

void DialogsTest::loadLists()
{
    // ASSERT_TRUE needs a function that returns void and cannot stand in a constructor, hence the
    // separate method. The chain stops at the first list that fails, leaving the later ones
    // unloaded; when called from the constructor, the fatal failure also keeps gtest from running
    // the test body.
    ASSERT_TRUE(load_khlb() && load_gyslb() && load_splb() && load_wldwlb() && load_khxx() && load_gysxx() &&
                load_wldwxx() && load_ywyxx() && load_yhzh());
}

} // namespace dialogstest
