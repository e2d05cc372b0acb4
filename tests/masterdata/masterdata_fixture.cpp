/*
 * Fills a database with customers, suppliers, other partners, bank accounts and warehouses, and
 * gives tests the means to read it back, answer a picker and write through a second SQLite
 * connection. The constructor sets the process-wide settings and registers the windows, then
 * inserts the rows and loads the lists from them. The destructor closes whatever windows are left
 * and takes the staff number back.
 */
#include "masterdata_fixture.h"
#include "data/lists_ck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/lists_wldw.h"
#include "data/lists_wldwlb.h"
#include "data/lists_yhzh.h"
#include "data/settings_htxtsz.h"
#include "dialogs/recordpicker.h"
#include "masterdata/frmwldwlb.h"
#include "masterdata/masterdata_windows.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/askingdialog.h"
#include "platform/window/staff.h"
#include <QApplication>
#include <sqlite3.h>

namespace masterdatatest {

OtherWorkstation::OtherWorkstation(const QString& file)
{
    sqlite3_open(file.toUtf8().constData(), &db_);
    // Waits up to two seconds for a lock held by the program's connection instead of failing at
    // once with a busy error.
    sqlite3_busy_timeout(db_, 2000);
}

OtherWorkstation::~OtherWorkstation() { sqlite3_close(db_); }

// A failing statement is recorded as a non-fatal failure, so the test goes on. The message is
// allocated by SQLite and has to be released with sqlite3_free; it can be null, hence the question
// mark.
void OtherWorkstation::exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "other workstation: " << (err ? err : "?");
        sqlite3_free(err);
    }
}

MasterdataTest::MasterdataTest()
{
    g_dj_xsd = QStringLiteral("0.00");
    g_wldwlb_sc_lbbh.clear();
    platform::setMainStaffNumber(QStringLiteral("ADMIN"));
    register_masterdata_windows();

    // The arguments come as project, code, name, level, in use, which is not the column order, so
    // the bound list rearranges them. WA1 is level 2 and in use.
    auto category = [](const char* xm, const char* bh, const char* mc, int cc, int sy) {
        exec(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,?,?)"),
             {QString::fromUtf8(mc), QString::fromUtf8(bh), sy, cc, QString::fromUtf8(xm)});
    };
    category("客户", "KA", "批发客户", 1, 1);
    category("客户", "KB", "零售客户", 1, 0);
    category("供应商", "GA", "厂家", 1, 1);
    // 往来单位类别：WA 房东 > WA1 物业（在用）；WB 其他
    category("往来单位", "WA", "房东", 1, 0);
    category("往来单位", "WA1", "物业", 2, 1);
    category("往来单位", "WB", "其他", 1, 0);

    // K001 carries non-zero totals and a limit with four decimals; K002 has zeros, an empty
    // contact and Null for salesman and serial number.
    exec(QStringLiteral(
        "INSERT INTO [客户信息] ([客户编号],[客户],[类别],[客户联系人],[客户业务员],[总金额],[总收款],[总去零金额],"
        "[未分配款],[欠款期限],[欠款上限],[使用],[期初应收款],[客户流水号]) VALUES "
        "('K001','甲公司','KA','张三','y01',1000,300,0.5,20,30,12345.6789,1,7,'LS1'),"
        "('K002','乙商店','KB','',NULL,0,0,0,0,0,0,0,0,NULL)"));
    exec(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商],[类别],[总金额],[总付款],[总去零金额],"
                        "[未分配款],[付款期限]) VALUES ('S001','供一','GA',800,200,1,5,45),('S002','供二','GA',0,0,0,0,0)"));
    exec(QStringLiteral("INSERT INTO [往来单位信息] ([往来单位编号],[往来单位],[类别],[收入],[支出],[使用],[期初收入],"
                        "[期初支出]) VALUES ('W001','大楼房东','WA',100,30,1,0,0),('W002','物业公司','WA1',0,0,0,0,0)"));
    // Account 01 is the default for receipts and payments, and 03 is flagged for payments too.
    exec(QStringLiteral("INSERT INTO [银行帐户] ([编号],[名称],[备注],[默认收款帐户],[默认付款帐户],[金额]) VALUES "
                        "('01','现金','',1,1,100),('02','工行','基本户',0,0,0),('03','建行','',0,1,0)"));
    // The four default flags are split between the two warehouses, two apiece, so that a mix-up of
    // columns shows.
    exec(QStringLiteral("INSERT INTO [仓库信息] ([仓库],[仓库编号],[备注],[零售默认仓库],[批发默认仓库],[进货默认仓库],"
                        "[提货默认仓库]) VALUES ('总仓','C01','一楼',1,0,0,1),('分仓','C02','',0,1,1,0)"));
    exec(QStringLiteral("INSERT INTO [货架号信息] ([货架号]) VALUES ('A-01'),('B-02')"));
    loadLists();
}

MasterdataTest::~MasterdataTest()
{
    // 留着的窗口不问就关
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // An AskingDialog may put a question on close, and no answer is scripted any more at this
        // point.
        if (auto* d = qobject_cast<platform::AskingDialog*>(w)) d->closeUnasked();
        else w->close();
    }
    QApplication::processEvents();
    platform::setMainStaffNumber(QString());
}

// Stops at the first list that fails to load. It is a void function of its own because ASSERT_TRUE
// cannot be used in a constructor.
void MasterdataTest::loadLists()
{
    ASSERT_TRUE(load_khlb() && load_gyslb() && load_wldwlb() && load_khxx() && load_gysxx() && load_wldwxx() &&
                load_yhzh() && load_ckxx() && load_hjhxx());
}

std::function<int(QWidget*)> MasterdataTest::chooseTheOnlyRow()
{
    return [](QWidget* p) {
        auto* picker = dynamic_cast<dialogs::RecordPicker*>(p);
        // The header and one match. Row 0 is the header, so the match is row 1.
        EXPECT_EQ(picker->msf->rows(), 2);
        picker->msf->setRow(1);
        picker->choose();
        return 1;
    };
}

// The order text is appended as it stands, so it may hold several columns or DESC; when it is
// empty, SQL promises no particular order.
QStringList MasterdataTest::column(const QString& table, const QString& field, const QString& order)
{
    QStringList out;
    dao::Database db = openMain();
    QString sql = QStringLiteral("SELECT [%1] FROM [%2]").arg(field, table);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) out << rs.field(0).toString();
    return out;
}

} // namespace masterdatatest
