// 毛利明细表与汇总表的整张表格（每一格）的摘要：在大店一年的数据（shop_year::whole_year，参数 part 把数量都除以它，
// 缺省 4）上刷新一年、一个月与只选一个仓库的月，各给行数与 SHA-1；再把零售的一些行改到分仓、编号改小写、
// 编号去掉（小票的第一行也会没有编号）、小票里有同一个商品的几行之后再量一遍。改了语句前后各跑一次，两次的输出应一字不差。
#include "bench_main_db.h"
#include "shop_year.h"
#include "common/dateformats.h"
#include "data/lists_kh.h"
#include "data/lists_lb.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "reports/frmxsmlhzb.h"
#include "reports/frmxsmlmxb.h"
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <cstdio>

namespace {

struct Span {
    const char* name;
    QDate from, to;
    const char* warehouse;
};

// A tab follows each cell and a newline follows the last cell of a row, so text that moves across
// a cell border changes the digest: "ab","c" and "a","bc" hash differently. Counting starts at row
// 0, so that row is hashed too.
QByteArray grid_digest(platform::FlexGrid* g)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) {
            h.addData(g->textMatrix(r, c).toUtf8());
            h.addData(QByteArrayView(c + 1 < g->cols() ? "\t" : "\n"));
        }
    return h.result().toHex();
}

// W has to offer txtsj1, txtsj2, cmbck, msf and cmdref_Click(). Each call builds a new window, so
// rows left in the grid by one span cannot reach the next digest.
template <class W>
void dump(const char* window, const char* data, const Span& s)
{
    W w;
    w.txtsj1->setText(long_date_text(s.from));
    w.txtsj2->setText(long_date_text(s.to));
    w.cmbck->setEditText(QString::fromUtf8(s.warehouse));
    CpuTimer t;
    w.cmdref_Click();
    std::printf("%-11s %-6s %-14s %8d rows  %s  (%.1f s)\n", window, data, s.name, w.msf->rows(),
                grid_digest(w.msf).constData(), t.nsecsElapsed() / 1e9);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    BenchMainDb env(argc, argv);
    // Text that is not a number becomes 0 in atoi and is then raised to 1, so the divisor never
    // drops below 1.
    const int part = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    g_dj_xsd = QStringLiteral("0.00");
    BenchMainDb::generate([&](dao::Database& db) { shop_year::whole_year(db, part); });
    // Both lists are loaded after the year is generated. They are not loaded again for the "mixed"
    // pass, whose updates change only [零售记录] and [批发明细表].
    load_khxx();
    load_splb();
    const QDate today = QDate::currentDate();
    // First day of the month two months back: on 2024-04-30 this is 2024-02-01, and the month
    // spans then end on 2024-02-29.
    const QDate month(today.addMonths(-2).year(), today.addMonths(-2).month(), 1);
    // The spans follow the current date, so two outputs can be compared only when both runs fall
    // on the same day.
    const Span spans[] = {{"year", today.addDays(-364), today, ""},
                          {"month", month, month.addMonths(1).addDays(-1), ""},
                          {"month 主仓", month, month.addMonths(1).addDays(-1), "主仓"},
                          {"year 分仓", today.addDays(-364), today, "分仓"}};
    const auto all = [&](const char* data) {
        for (const Span& s : spans) {
            dump<frmxsmlmxb>("frmxsmlmxb", data, s);
            dump<frmxsmlhzb>("frmxsmlhzb", data, s);
        }
    };
    all("shop");
    BenchMainDb::generate([](dao::Database& db) {
        db.execute(QStringLiteral("UPDATE [零售记录] SET [仓库]='分仓' WHERE rowid%7=0"));
        db.execute(QStringLiteral("UPDATE [零售记录] SET [商品编号]=lower([商品编号]) WHERE rowid%11=0"));
        // AND binds tighter than OR, so the code is removed from multiples of 13 and multiples of
        // 12.
        db.execute(QStringLiteral("UPDATE [零售记录] SET [商品编号]=NULL WHERE rowid%13=0 OR rowid%4=0 AND rowid%3=0"));
        db.execute(QStringLiteral("UPDATE [批发明细表] SET [仓库]='分仓' WHERE rowid%5=0"));
        // 小票里同一个商品的几行（成本有很多位小数）
        db.execute(QStringLiteral("UPDATE [零售记录] SET [成本价]=[成本价]/3,[金额]=[金额]/7 WHERE rowid%3=1"));
        // This has to stay after the NULL step, because it works on its result: row 26 lost its
        // code there and now gets that of row 25, while row 66 takes over the NULL of row 65.
        db.execute(QStringLiteral("UPDATE [零售记录] SET [商品编号]=(SELECT r.[商品编号] FROM [零售记录] r "
                                  "WHERE r.rowid=[零售记录].rowid-1) WHERE rowid%4 IN (2,3) AND rowid%5<2"));
    });
    all("mixed");
    return 0;
}
