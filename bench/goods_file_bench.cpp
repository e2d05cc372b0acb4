// 商品档案显示一个商品：1,000 个客户批发价、1,000 行客户历史价格与 1,000 行供应商历史价格，
// 读出（read_goods_file）与窗口的整次显示（get_spxx）各取三轮里最好的一次。
#include "bench_main_db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "masterdata/frmadd.h"
#include "masterdata/goods_file.h"
#include "platform/grid/flexgrid.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

static const int Rows = 1000, Rounds = 3;

// Builds one product, G1, with a price and a history row for each of 1,000 customers and a history
// row for each of 1,000 suppliers. A single transaction keeps the thousands of inserts quick.
static void fill()
{
    dao::Database db = openMain();
    dao::DBEngine().beginTrans();
    db.execute(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别]) VALUES ('G1','商品','SA')"));
    db.execute(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位2],[单位1换算],[单位2换算],[数量1]) "
                              "VALUES ('G1','个','箱',12,0,100)"));
    for (int i = 0; i < Rows; ++i) {
        // Padded to four digits, so the codes run from K0000 to K0999 and sort as text in the same
        // order as by number.
        const QString kh = QStringLiteral("K%1").arg(i, 4, 10, QChar('0'));
        const QString gys = QStringLiteral("S%1").arg(i, 4, 10, QChar('0'));
        db.execute(QStringLiteral("INSERT INTO [客户信息] ([客户编号],[客户]) VALUES (?,?)"), {kh, "客户" + kh});
        db.execute(QStringLiteral("INSERT INTO [供应商信息] ([供应商编号],[供应商]) VALUES (?,?)"), {gys, "供应商" + gys});
        db.execute(QStringLiteral("INSERT INTO [kv批发单价] ([商品编号],[客户编号],[单价]) VALUES ('G1',?,?)"), {kh, 2.5 + i});
        db.execute(QStringLiteral("INSERT INTO [客户历史价格] ([商品编号],[客户编号],[日期],[单价]) VALUES ('G1',?,?,?)"),
                   {kh, QStringLiteral("2021-01-01 00:00:00"), 2.0 + i});
        db.execute(QStringLiteral("INSERT INTO [供应商历史价格] ([商品编号],[供应商编号],[日期],[单价]) VALUES ('G1',?,?,?)"),
                   {gys, QStringLiteral("2021-01-01 00:00:00"), 1.0 + i});
    }
    dao::DBEngine().commitTrans();
}

int main(int argc, char** argv)
{
    BenchMainDb bench(argc, argv);
    fill();
    // The lists are loaded once the rows exist and before any timer starts, so their cost stays
    // out of both figures.
    load_splb();
    load_khxx();
    load_gysxx();

    // Start values far above any real time, so the first round always replaces them.
    double read = 1e9, shown = 1e9;
    int rows = 0;
    // One window serves all rounds, so building it is not in the time shown.
    frmadd w;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer t;
        t.start();
        masterdata::read_goods_file(QStringLiteral("G1"));
        read = std::min(read, t.nsecsElapsed() / 1e9);
        t.restart();
        w.get_spxx(QStringLiteral("G1"));
        shown = std::min(shown, t.nsecsElapsed() / 1e9);
        // Takes off one heading row for each of the three grids: 3 * 1001 - 3 = 3000 when all rows
        // are shown.
        rows = w.msfkh->rows() + w.msfkh_his->rows() + w.msfgys_his->rows() - 3;
    }
    std::printf("goods file of one product, %d grid rows:\n  read   %.3f s\n  shown  %.3f s\n", rows, read, shown);
    return 0;
}
