/*
 * Fills the databases with one small, fixed set of goods, partners, staff and documents, then
 * loads the cached lists from it, so that document tests start from known numbers. The order
 * matters: rows first, lists after them, the staff number last. Several records point to partners
 * or goods that do not exist, to exercise lookups that find nothing. Expected values in the tests
 * are derived from these rows, so changing an amount, serial number or factor here changes them
 * too.
 */
#include "documents_fixture.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_yg.h"
#include "data/lists_ywy.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "platform/window/staff.h"
#include <QApplication>
#include <QWidget>

namespace docstest {

namespace {

// Adds one wholesale line and its stock movement. c1 to c3 are the quantities in the three units,
// f1 and f2 the first two factors; the third factor is fixed at 1. The amount is stored as given
// and not calculated, so the caller must keep it in line with quantity and price.
void line(long bh, const char* code, const char* ck, double c1, double c2, double c3, double f1, double f2,
          double price, double amount, const char* bz = "")
{
    DocumentsTest::exec(
        QStringLiteral("INSERT INTO [批发明细表] ([批发单编号],[商品编号],[仓库],[单位1],[单位2],[单位3],[单位1换算],"
                       "[单位2换算],[单位3换算],[数量1],[数量2],[数量3],[单价],[金额],[商品备注]) "
                       "VALUES (?,?,?,'个','盒','箱',?,?,1,?,?,?,?,?,?)"),
        {qint64(bh), code, ck, f1, f2, c1, c2, c3, price, amount, bz});
    // The movement carries the amount with its sign reversed, as a sale takes value out of stock:
    // 294 is booked as -294, and the returned line of -5 as 5.
    DocumentsTest::exec(QStringLiteral("INSERT INTO [库存动态表] ([日期],[商品编号],[仓库],[业务],[单据编号],[实际金额]) "
                                       "VALUES ('2024-05-06 00:00:00',?,?,'批发',?,?)"),
                        {code, ck, qint64(bh), -amount});
}

} // namespace

// Joins the first field of the result's rows with commas, which lets a test compare a whole column
// with one string. No rows give an empty string.
QString DocumentsTest::column(const QString& sql)
{
    QStringList out;
    dao::Database db = openMain();
    for (dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot); !rs.eof(); rs.moveNext())
        out << rs.field(0).toString();
    return out.join(',');
}

DocumentsTest::DocumentsTest()
{
    // Display defaults for the windows: prices with two decimals and quantities split over three
    // units. A test that needs another mode sets it before it loads a document.
    g_dj_xsd = QStringLiteral("0.00");
    g_dw_xsgs = 3;
    exec(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[规格型号],[条形码],[类别]) VALUES "
                        "('G001','苹果','500g','6901','SA'),('G002','橙汁','1L','6902','SA')"));
    // The factors of G001 make one 盒 12 个 and one 箱 10 盒, hence 120 个. G002 has a single unit,
    // with null names and zero factors for the others.
    exec(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],[单位3换算],"
                        "[数量1],[数量2],[数量3]) VALUES ('G001','个','盒','箱',12,10,1,0,0,2),"
                        "('G002','瓶',NULL,NULL,0,0,0,0,0,0)"));
    exec(QStringLiteral("INSERT INTO [kv仓库] ([商品编号],[仓库],[数量1],[数量2],[数量3]) VALUES "
                        "('G001','CK01',0,10,0),('G002','CK01',0,0,0)"));
    exec(QStringLiteral("INSERT INTO [kv批发单价] ([商品编号],[客户编号],[单价],[客户商品编号]) VALUES "
                        "('G001','K001',2,'KG-1'),('G002','K002',5,'X')"));
    exec(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
                        "('水果','SA',1,1,'商品')"));
    exec(QStringLiteral("INSERT INTO [客户信息] ([客户编号],[客户],[总金额],[总收款],[总去零金额]) VALUES "
                        "('K001','甲公司',1000,300,0.5)"));
    exec(QStringLiteral("INSERT INTO [业务员信息] ([业务员编号],[业务员]) VALUES ('Y01','李四'),('Y02','王五')"));
    exec(QStringLiteral("INSERT INTO [员工信息] ([工号],[姓名],[密码],[权限]) VALUES ('B01','乙','x',':进入系统:')"));

    // Document 1 is the complete one: its lines add up to 294 - 5 + 48 = 337, and 337 less 50 paid
    // leaves 287. Document 2 is void, has no lines and names a customer who is not in the customer
    // table. The doubled quote in the remark is SQL for one quote, so the stored text contains
    // one.
    exec(QStringLiteral(
        "INSERT INTO [批发总表] ([批发单编号],[客户编号],[客户流水号],[当日流水号],[日期],[收款期限],[工号],[备注],"
        "[机器编号],[业务员],[合计金额],[已收款],[去零],[应收款],[退货],[状态],[单据类型],[银行帐户]) VALUES "
        "(1,'K001',12,3,'2024-05-06 00:00:00','30','ADMIN','备''注','02','Y01',337,50,0,287,0,'有效','销售','现金'),"
        "(2,'K999',5,2,'2024-05-07 00:00:00','0','B01','','01','',100,40,5,55,1,'作废','调价',''),"
        "(3,'K001',1,1,'2024-05-08 00:00:00','0','B01','','01','Y02',10,0,0,10,0,'有效','销售','')"));
    // 3 + 2 x 12 + 1 x 120 = 147 个 at price 2 give the amount 294.
    line(1, "G001", "CK01", 3, 2, 1, 12, 10, 2, 294, "赠品");
    line(1, "G002", "CK01", -1, 0, 0, 0, 0, 5, -5);
    line(1, "G001", "CK02", 0, 2, 0, 12, 10, 2, 48);
    // Matches the first line of document 1, with 147 pieces and 294; its other two lines have no
    // salesman record.
    exec(QStringLiteral("INSERT INTO [业务员商品记录] ([业务员],[商品编号],[销售数量],[销售金额],[业务类型],[单据编号],[时间]) "
                        "VALUES ('Y01','G001',147,294,'批发',1,'2024-05-06 00:00:00')"));
    line(3, "G002", "CK01", 2, 0, 0, 0, 0, 5, 10);
    // G404 is missing from the goods table and stands between two lines of G002, so a failed
    // lookup can be told apart from the lines around it.
    line(3, "G404", "CK01", 1, 0, 0, 0, 0, 1, 1);
    line(3, "G002", "CK01", 1, 0, 0, 0, 0, 5, 5);

    // 进货单：1 供应商编号小写、两行；2 退货、作废、调价，没有行
    exec(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商]) VALUES ('S001','供一')"));
    exec(QStringLiteral(
        "INSERT INTO [进货总表] ([进货单编号],[供应商编号],[供应商流水号],[当日流水号],[日期],[付款期限],[工号],[备注],"
        "[机器编号],[合计金额],[已付款],[去零],[应付款],[退货],[状态],[单据类型],[银行帐户]) VALUES "
        "(1,'s001',5,2,'2024-05-06 00:00:00','15','ADMIN','进货','02',300,100,0,200,0,'有效','进货','现金'),"
        "(2,'S404',6,1,'2024-05-07 00:00:00','0','B01','','01',100,40,5,55,1,'作废','调价','')"));
    // The first line has the same quantities and factors as the first wholesale line. The second
    // is a negative quantity in another warehouse, with null unit names and a null remark.
    exec(QStringLiteral(
        "INSERT INTO [进货明细表] ([进货单编号],[商品编号],[分发仓库],[单位1],[单位2],[单位3],[单位1换算],[单位2换算],"
        "[单位3换算],[数量1],[数量2],[数量3],[单价],[金额],[商品备注]) VALUES "
        "(1,'G001','CK01','个','盒','箱',12,10,1,3,2,1,2,294,'样品'),"
        "(1,'G002','CK02','瓶',NULL,NULL,0,0,0,-2,0,0,3,-6,NULL)"));
    // 转仓单：1 四行；2 一行；3 商品 G404 不在商品信息里
    exec(QStringLiteral(
        "INSERT INTO [转仓单] ([转仓单编号],[时间],[工号],[备注],[仓库],[转仓仓库],[商品编号],[转仓数量1],[转仓数量2],"
        "[转仓数量3],[已转数量1],[已转数量2],[已转数量3],[商品备注]) VALUES "
        "(1,'2024-05-09 00:00:00','ADMIN','调货','CK01','CK02','G001',2,1,0,0,0,0,'急'),"
        "(1,'2024-05-09 00:00:00','ADMIN','调货','CK01','CK02','G001',0,1,2,0,1,0,NULL),"
        "(1,'2024-05-09 00:00:00','ADMIN','调货','CK02','CK01','G002',1,0,0,1,0,0,NULL),"
        "(1,'2024-05-09 00:00:00','ADMIN','调货','CK02','CK01','G002',1,0,0,4,0,0,NULL),"
        "(2,'2024-05-10 00:00:00','B01',NULL,'CK01','CK02','G002',5,0,0,0,0,0,NULL),"
        "(3,'2024-05-10 00:00:00','B01',NULL,'CK01','CK02','G404',5,0,0,0,0,0,NULL)"));
    // The lists are read from the database, so this must follow the inserts. The chain stops at
    // the first load that fails, and the expectation then reports it.
    EXPECT_TRUE(load_splb() && load_khxx() && load_gysxx() && load_ywyxx() && load_ygxx());
    platform::setMainStaffNumber(fixtures::kStaffNo);
}

DocumentsTest::~DocumentsTest()
{
    platform::setMainStaffNumber({});
    // Only windows without a parent are scheduled, since a parent deletes its children itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) w->deleteLater();
    // No event loop runs between tests, so the deferred deletions are carried out here. The
    // windows are thus gone before the fixture's members and base are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace docstest
