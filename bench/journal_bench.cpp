// 现金银行日记帐：一年里 5 个帐户的 200,000 笔收款与付款（三分之一为前台零售），
// 汇总表全部帐户与“现金”明细（约 4 万行）各跑一次，明细再经窗口填进表格。
#include "accounting/frmxjyhrjzmxb.h"
#include "accounting/xjyhrjz.h"
#include "bench_main_db.h"
#include "data/lists_yhzh.h"
#include "platform/grid/flexgrid.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

static const int Rows = 100000;     // 每张表

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    {
        dao::Database db = openMain();
        db.execute(QStringLiteral("INSERT INTO [银行帐户]([编号],[名称],[金额]) VALUES "
                                  "('1','现金',0),('2','工行',0),('3','建行',0),('4','农行',0),('5','中行',0)"));
        // An SQL fragment that needs i in scope. 现金 takes i = 5, 10, 15 and so on, a fifth of each
        // table.
        const QString accounts = QStringLiteral("CASE i%5 WHEN 0 THEN '现金' WHEN 1 THEN '工行' WHEN 2 THEN '建行' "
                                                "WHEN 3 THEN '农行' ELSE '中行' END");
        // Counts i from 1 up to Rows; the recursion stops there because i<Rows no longer holds.
        const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) ")
                                   .arg(Rows);
        // Row 400, for example, is dated 35 days after January 1, that is 2006-02-05, with amount
        // 400*0.37 = 148, account 现金 and unit type 客户.
        db.execute(series + QStringLiteral("INSERT INTO [收款单]([收款单编号],[日期],[收款金额],[银行帐户],[单据类型],[单位类型]) "
                                           "SELECT i, date('2006-01-01', '+'||(i%365)||' days')||' 00:00:00', "
                                           "(i%997)*0.37, ") + accounts +
                   QStringLiteral(", '应收款', CASE WHEN i%3=0 THEN '零售' ELSE '客户' END FROM n"));
        // Uses the same i for day and account but its own amount cycle: row 400 pays 400*0.21 =
        // 84.
        db.execute(series + QStringLiteral("INSERT INTO [付款单]([付款单编号],[日期],[付款金额],[银行帐户],[单据类型],[单位类型]) "
                                           "SELECT i, date('2006-01-01', '+'||(i%365)||' days')||' 00:00:00', "
                                           "(i%499)*0.21, ") + accounts + QStringLiteral(", '应付款', '供应商' FROM n"));
    }
    // Called only once the accounts have been inserted above.
    load_yhzh();
    // The period starts in February, so the January rows lie before it.
    const QDate s(2006, 2, 1), e(2006, 12, 31);

    QElapsedTimer t;
    t.start();
    const auto summary = journal_summary(s, e);
    const double summarySecs = t.nsecsElapsed() / 1e9;
    t.restart();
    const auto detail = journal_detail(QStringLiteral("现金"), s, e);
    const double detailSecs = t.nsecsElapsed() / 1e9;

    frmxjyhrjzmxb w;
    // Same period and account as the direct journal_detail call, so the two timings can be
    // compared.
    w.txtsj1->setText(QStringLiteral("2006年02月01日"));
    w.txtsj2->setText(QStringLiteral("2006年12月31日"));
    w.cmbyhzh->setEditText(QStringLiteral("现金"));
    t.restart();
    // click() runs directly connected handlers before it returns, so their work falls inside the
    // measured time.
    w.cmdref->click();
    const double windowSecs = t.nsecsElapsed() / 1e9;

    // The account count printed leaves out two entries of the summary.
    std::printf("journal summary, %d accounts over %d ledger rows: %.3f s\n", int(summary->size()) - 2, 2 * Rows,
                summarySecs);
    std::printf("journal detail of 现金, %d lines: %.3f s; through the window: %.3f s (%d grid rows)\n",
                int(detail->size()), detailSecs, windowSecs, w.msf->rows());
    return 0;
}
