/*
 * Builds the product database that the goods tests start from and clears away the windows they
 * leave open. The constructor first resets two process-wide settings, then writes its rows with
 * literal SQL and the small insert helpers, and calls loadLists at the end, because the lists are
 * filled from rows that must already be there. The destructor body runs before the members are
 * destroyed, so leftover windows go while the databases still exist.
 */
#include "goods_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "dialogs/frmgetsp.h"
#include <QApplication>

namespace goodstest {

// Values are bound, so a code with a quote in it goes in unescaped, and a default dao::Value as mc
// stores Null. The product always gets 使用 0.
void GoodsTest::goods(const QString& bh, const dao::Value& mc, const QString& lb, const QString& ywy, bool units)
{
    exec(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别],[条形码],[规格型号],[业务员],[使用]) "
                        "VALUES (?,?,?,?,?,?,0)"),
         {bh, mc, lb, QStringLiteral("69") + bh, QStringLiteral("规格") + bh, ywy});
    // Without this row a product has prices but no unit, which is how the price list is tested for
    // leaving it out. The conversions are 0, so its packing shows as 0个.
    if (units)
        exec(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位1换算],[单位2换算],[单位3换算],"
                            "[数量1],[数量2],[数量3]) VALUES (?,'个',0,0,0,1,0,0)"),
             {bh});
}

// Table and column names cannot be bound as SQL parameters, so they are put into the text in
// brackets, while the values stay bound.
void GoodsTest::price(const char* table, const char* partnerField, const QString& spbh, const QString& partner,
                      double price)
{
    exec(QStringLiteral("INSERT INTO [%1] ([商品编号],[%2],[单价]) VALUES (?,?,?)")
             .arg(QString::fromUtf8(table), QString::fromUtf8(partnerField)),
         {spbh, partner, price});
}

GoodsTest::GoodsTest()
{
    g_getsp_sc_lbbh.clear();
    // Two decimals for prices: expected texts such as 2.40 and 25.00 in the tests depend on it.
    g_dj_xsd = QStringLiteral("0.00");
    // 商品类别：SA 水果 > SA1 进口水果 > SA11 车厘子类，SB 饮料
    exec(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
                        "('水果','SA',1,1,'商品'),('进口水果','SA1',1,2,'商品'),('车厘子类','SA11',1,3,'商品'),"
                        "('饮料','SB',1,1,'商品')"));
    exec(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商]) VALUES "
                        "('S001','供一'),('S002','供二'),('S003','供三'),('S004','供四')"));
    exec(QStringLiteral("INSERT INTO [客户信息] ([客户编号],[客户],[客户业务员],[客户联系人]) VALUES "
                        "('K001','甲公司','Y01','张三'),('K002','乙商店','Y01',NULL),('K003','丙商行','Y02','赵六'),"
                        "('K004','丁记',NULL,NULL)"));
    exec(QStringLiteral("INSERT INTO [业务员信息] ([业务员编号],[业务员],[业务员电话]) VALUES "
                        "('Y02','王五','139'),('Y01','李四','138')"));

    // G001：三种单位（12 个一盒，10 盒一箱），两个仓库，全部价格与历史
    exec(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[条形码],[规格型号],[货架号],[类别],[加权数量],"
                        "[加权平均价],[最后进货价],[使用],[业务员]) VALUES "
                        "('G001','苹果','6901','500g','A-01','SA',36,2.5,2.4,1,'Y01')"));
    // The packing text 1箱x10盒x12个 comes from the conversions 12, 10 and 1. Some prices and the
    // minimum stock are Null on purpose of coverage, beside filled neighbours.
    exec(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],"
                        "[数量1],[数量2],[数量3],[零售价1],[进货价1],[批发价1],[批发价2],[批发价3],[最低库存1],"
                        "[最高库存1],[进货量1],[进货量2],[进货量3],[提货量1],[提货量2],[提货量3]) VALUES "
                        "('G001','个','盒','箱',12,10,1,5,3,1,12.5,2.4,3,NULL,2.8,NULL,500,24,2,0,12,1,0.5)"));
    exec(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES "
                        "('G001','CK01',17,0,0),('G001','CK02',0,11,0)"));
    // S002 goes in before S001, so a listing by partner code cannot pass by insertion order. The
    // three prices average (2.4 + 2.3 + 2.5) / 3 = 2.40.
    price("kv进货单价", "供应商编号", "G001", "S002", 2.4);
    price("kv进货单价", "供应商编号", "G001", "S001", 2.3);
    price("kv进货单价", "供应商编号", "G001", "S009", 2.5);     // 不在供应商列表里
    exec(QStringLiteral("INSERT INTO [kv批发单价] ([商品编号],[客户编号],[单价],[客户商品编号]) VALUES "
                        "('G001','K002',3.1,'KG-1'),('G001','K001',3,NULL)"));
    exec(QStringLiteral("INSERT INTO [客户历史价格] ([商品编号],[客户编号],[日期],[单价],[备注]) VALUES "
                        "('G001','K002','2021-03-01 00:00:00',3.2,'调价'),('G001','K001','2021-05-01 00:00:00',3,''),"
                        "('G001','K001','2020-01-15 00:00:00',2.9,NULL)"));
    exec(QStringLiteral("INSERT INTO [供应商历史价格] ([商品编号],[供应商编号],[日期],[单价],[备注]) VALUES "
                        "('G001','S001','2021-01-01 00:00:00',2.2,'首批')"));

    goods("G002", QStringLiteral("车厘子"), "SA1", "Y01");
    // Runs backwards through the suppliers: s = 1 gives S004 at 10, s = 4 gives S001 at 40. The
    // average is 25.
    for (int s = 1; s <= 4; ++s) price("kv进货单价", "供应商编号", "G002", QStringLiteral("S00%1").arg(5 - s), 10.0 * s);
    goods("G003", QStringLiteral("橙汁"), "SB", "Y02");
    price("kv批发单价", "客户编号", "G003", "K001", 5);
    goods(kOddCode, QStringLiteral("5*%装_'甲"), "SB");
    price("kv进货单价", "供应商编号", kOddCode, "S001", 1);
    goods("G005", QStringLiteral("深层"), "SA11", "Y01", false);
    price("kv进货单价", "供应商编号", "G005", "S001", 9);
    goods("G006", dao::Value(), "SB", "Y01");
    loadLists();
}

GoodsTest::~GoodsTest()
{
    // 测试打开的窗口（单实例窗口在登记里是弱指针，删了下一个测试重新载入）
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) w->deleteLater();
    // No event loop is running here to carry out deleteLater, so the pending deletions are sent by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A separate void function because ASSERT_TRUE returns from its function and cannot stand in a
// constructor. A failure here still keeps the test body from running.
void GoodsTest::loadLists()
{
    ASSERT_TRUE(load_splb() && load_khxx() && load_gysxx() && load_ywyxx());
}

} // namespace goodstest
