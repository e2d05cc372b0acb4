// 商品选择窗口列出 100,000 个商品（每行取库存文字，最后加合计行），经进度窗口，
// 按类别（连同子类别）列一次、按编号查一次，各取三轮里最好的一次；另量只取库存文字的时间。
#include "bench_main_db.h"
#include "data/db.h"
#include "data/lists_lb.h"
#include "data/units.h"
#include "dialogs/frmgetsp.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/tree.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdio>

static const int N = 100000;
static const int Rounds = 3;

static void fill()
{
    // One transaction holds all 200,000 inserts of the loop; without it SQLite would commit every
    // statement by itself and filling would take far longer.
    dao::Database db = openMain();
    dao::DBEngine().beginTrans();
    db.execute(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES "
                              "('全部','SA',1,1,'商品'),('子类','SA1',1,2,'商品'),('孙类','SA11',1,3,'商品')"));
    // The three codes form one chain, SA over SA1 over SA11, and the goods are spread evenly over
    // it, so choosing SA with its sub-categories has to reach all three levels.
    const QString cats[3] = {QStringLiteral("SA"), QStringLiteral("SA1"), QStringLiteral("SA11")};
    for (int i = 0; i < N; ++i) {
        const QString bh = QStringLiteral("G%1").arg(i, 6, 10, QChar('0'));
        // Names count down while codes count up: G000000 is 商品100000 and G099999 is 商品1, so order
        // by name is not order by code.
        db.execute(QStringLiteral("INSERT INTO [商品信息] ([商品编号],[商品名称],[类别],[条形码],[规格型号],[最后进货价]) "
                                  "VALUES (?,?,?,?,?,?)"),
                   {bh, QStringLiteral("商品%1").arg(N - i), cats[i % 3], QStringLiteral("69%1").arg(i), "500g",
                    1.25 + i % 100});
        db.execute(QStringLiteral("INSERT INTO [商品数量] ([商品编号],[单位1],[单位2],[单位1换算],[单位2换算],"
                                  "[数量1],[数量2],[数量3]) VALUES (?,'个','箱',12,1,?,?,0)"),
                   {bh, i % 7, i % 5});
    }
    dao::DBEngine().commitTrans();
}

int main(int argc, char** argv)
{
    BenchMainDb bench(argc, argv);
    fill();
    load_splb();

    // The start value is far above any real time in seconds, so the first round always replaces
    // it.
    double byCategory = 1e9, byCode = 1e9;
    int rows = 0;
    QString total;
    for (int r = 0; r < Rounds; ++r) {
        // Each round gets a new picker, and the category is selected before the clock starts, so
        // neither step is part of the measured time.
        frmgetsp p;
        p.tv->setCurrentItem(platform::findCodeNode(p.tv, QStringLiteral("SA")));
        QElapsedTimer t;
        t.start();
        p.disp_spmc(false);
        byCategory = std::min(byCategory, t.nsecsElapsed() / 1e9);
        // The heading row and the closing total row are not goods, hence minus 2; the total is
        // read from column 3 of the last row.
        rows = p.msf->rows() - 2;
        total = p.msf->textMatrix(p.msf->rows() - 1, 3);

        // Codes run from G000000 to G099999, so every one of them begins with G0 and the text does
        // not favour a few goods.
        p.txtval->setText(QStringLiteral("G0"));
        t.restart();
        p.disp_spmc(true);
        byCode = std::min(byCode, t.nsecsElapsed() / 1e9);
    }
    // 其中每行一次的库存文字（get_spsl 自己打开主库读 [商品数量]；列表开着主库，连接不断）
    dao::Database held = openMain();
    QElapsedTimer t;
    t.start();
    // The results are dropped; the time also includes building each code string.
    for (int i = 0; i < N; ++i) get_spsl(QStringLiteral("G%1").arg(i, 6, 10, QChar('0')), 2, QString());
    const double stockOnly = t.nsecsElapsed() / 1e9;

    std::printf("goods picker, %d goods with stock text (total %s):\n", rows, total.toUtf8().constData());
    std::printf("  category with sub-categories  %.3f s\n", byCategory);
    std::printf("  search by code                %.3f s\n", byCode);
    std::printf("  %d stock lookups alone    %.3f s\n", N, stockOnly);
    return 0;
}
