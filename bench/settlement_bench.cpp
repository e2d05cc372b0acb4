// 单据收款：50,000 个客户时打开窗口（两个下拉框的列表）；一个客户 5,000 张未结清的批发单：读取进窗口、
// 点一行的“收款”、自动收款、保存（连同保存后的重读）。
#include "accounting/frmxssk.h"
#include "bench_main_db.h"
#include "data/lists_kh.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

// Unsettled documents of customer K1, each for 100.
static const int Docs = 5000;
static const int Customers = 50000;

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    // Prompts are answered with OK at once, so the timings contain no waiting.
    ui::setResponder([](const ui::Prompt&) { return ui::Answer{ui::vbOK, {}}; });
    {
        dao::Database db = openMain();
        // K1 has 5,000*50 = 250,000 unallocated against 5,000*100 = 500,000 owed, which is enough
        // for half of the documents.
        db.execute(QStringLiteral("INSERT INTO [客户信息]([客户],[客户编号],[未分配款]) VALUES ('甲','K1',?)"),
                   {dao::Money::fromInt(Docs * 50)});
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                  "INSERT INTO [批发总表]([批发单编号],[客户编号],[日期],[收款期限],[当日流水号],[客户流水号],"
                                  "[合计金额],[已收款],[去零],[应收款],[状态]) "
                                  "SELECT i,'K1',strftime('%Y年%m月%d日', date('2006-01-01','+'||(i%365)||' days')),'',i,i,"
                                  "100,0,0,100,'有效' FROM n").arg(Docs));
        // Starts at 2 because K1 exists already: 2 to 50,000 adds 49,999 customers and brings the
        // total to 50,000.
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                                  "INSERT INTO [客户信息]([客户],[客户编号],[未分配款]) SELECT '客户'||i,'K'||i,0 FROM n")
                       .arg(Customers));
    }
    // The customer list is loaded before the clock starts, so it is not part of the opening time.
    load_khxx();
    QElapsedTimer t;
    t.start();
    frmxssk w;
    const double open = t.nsecsElapsed() / 1e9;
    // The customer must be chosen before load_wjdj; setting it is not timed.
    w.cmbbh->setEditText(QStringLiteral("K1"));
    t.restart();
    w.load_wjdj();
    const double load = t.nsecsElapsed() / 1e9;
    t.restart();
    // msf_Click takes no cell argument, so row and column are set first.
    w.msf->setRow(1);
    w.msf->setCol(9);
    w.msf_Click();
    const double mark = t.nsecsElapsed() / 1e9;
    t.restart();
    w.cmdzd->click();
    const double automatic = t.nsecsElapsed() / 1e9;
    // The date is filled in before the restart, so the last figure covers just cmdok_Click.
    w.txtsj1->setText(QStringLiteral("2006年12月31日"));
    t.restart();
    w.cmdok_Click();
    const double save = t.nsecsElapsed() / 1e9;
    std::printf("settlement window with %d customers opens in %.3f s\n", Customers, open);
    std::printf("settlement of %d open documents: load %.3f s, one mark %.3f s, automatic %.3f s, "
                "save and reload %.3f s (%d rows left)\n",
                Docs, load, mark, automatic, save, w.msf->rows());
    return 0;
}
