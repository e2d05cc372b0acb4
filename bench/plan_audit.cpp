// 查询计划的检查：在大店一年的数据（shop_year::whole_year，参数 part 把数量都除以它，缺省 10）上结两个月的帐，再把报表、
// 应收应付、查询、财务报表与结帐各层登记的每个窗口打开、日期框放到一年前到今天、按它的刷新（查询窗口按每一页的
// 查询），最后跑登录后的提示。跑过的每个语句列出用时、次数与 EXPLAIN QUERY PLAN（statement_plans.h）；计划里
// 把一张大表整个走一遍（整表扫描或不带条件地走一个索引）的行标 "!!"，先列这些语句，再列全部。
// 没有 ANALYZE 时 SQLite 的计划与表里有多少行无关，用时只作排序。
#include "bench_main_db.h"
#include "shop_year.h"
#include "statement_plans.h"
#include "closing/closing_windows.h"
#include "closing/jz_run.h"
#include "common/dateformats.h"
#include "data/newdb.h"
#include "data/settings_xtxx.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/registry.h"
#include "query/query_windows.h"
#include "receivables/receivables_windows.h"
#include "reports/reports_windows.h"
#include "shell/startup.h"
#include "statements/statements_windows.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// Both printouts take their large tables from this list. It is kept by hand and not measured, so a
// table that becomes large has to be added here.
const QStringList kBigTables{QStringLiteral("零售记录"),   QStringLiteral("库存动态表"), QStringLiteral("批发总表"),
                             QStringLiteral("批发明细表"), QStringLiteral("进货明细表"), QStringLiteral("商品信息"),
                             QStringLiteral("商品数量"),   QStringLiteral("kv仓库"),     QStringLiteral("业务员商品记录"),
                             QStringLiteral("收款单")};

// 报表的日期框（长日期或空的）放到一年前到今天，月份框不动；要选客户、供应商、业务员的选第一个
void whole_year(QWidget* w)
{
    const QDate today = QDate::currentDate();
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (!box->text().isEmpty() && box->text().size() != 11) continue;
        if (box->objectName().endsWith(QLatin1String("sj1"))) box->setText(long_date_text(today.addDays(-364)));
        if (box->objectName().endsWith(QLatin1String("sj2"))) box->setText(long_date_text(today));
    }
    // These are written only into boxes that are still empty, so a value preset by the window is
    // kept.
    const std::pair<const char*, const char*> partners[] = {{"cmbkhbh", "K00001"}, {"cmbgysbh", "G1"}, {"cmbywy", "业务员1"}};
    for (const auto& [name, first] : partners)
        if (auto* box = w->findChild<QComboBox*>(QString::fromUtf8(name)); box && box->currentText().isEmpty())
            box->setEditText(QString::fromUtf8(first));
}

void press(const QString& context, QPushButton* b)
{
    // The context is set before the click so that the statements it causes are listed under this
    // button.
    stmtplans::set_context(context);
    CpuTimer t;
    b->click();
    // Work that the click has queued runs here, inside both the measured time and the context.
    QCoreApplication::processEvents();
    std::printf("%-40s %.3f s\n", context.toUtf8().constData(), t.nsecsElapsed() / 1e9);
    std::fflush(stdout);
}

// 一个窗口的刷新与查询按钮；删除记录窗口的每一种删除项目各列一遍
void run_window(const QString& name)
{
    QWidget* w = platform::loadWindow(name);
    // A name that yields no window is skipped and the audit goes on with the next one.
    if (!w) return;
    whole_year(w);
    auto* tabs = w->findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i) {   // 各页第一次显示时才建
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // Filling is repeated after each page change, because boxes built on first showing did not
        // exist during the earlier call. The search for buttons comes later still, for the same
        // reason.
        whole_year(w);
    }
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        // Takes cmdref and names that begin with cmd and end with find, such as cmdfind. Other
        // buttons are not clicked, so actions such as saving are not set off by this loop.
        if (n != QLatin1String("cmdref") && !(n.startsWith(QLatin1String("cmd")) && n.endsWith(QLatin1String("find")))) continue;
        QString context = name;
        if (tabs) {
            // A button inside a page gets that page's title added to its context; one outside the
            // pages keeps the plain window name.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(b)) context += '/' + tabs->tabText(i);
        }
        auto* items = w->findChild<QComboBox*>(QStringLiteral("cmbdelitem"));
        if (!items) {
            press(context, b);
            continue;
        }
        for (int i = 0; i < items->count(); ++i) {
            // The item is selected before the press, so each one gets its own query and its own
            // context.
            items->setCurrentIndex(i);
            press(context + '/' + items->itemText(i), b);
        }
    }
    w->close();
    // Deferred deletes are normally handled by a running event loop, and main never starts one.
    // They are delivered here so that closed windows do not pile up; w must not be used
    // afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    stmtplans::install();
    BenchMainDb env(argc, argv);
    platform::setProgramFolder(env.dir.path());
    newdb::createSys(sysDbPath());
    const int part = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    CpuTimer t;
    BenchMainDb::generate([part](dao::Database& db) { shop_year::whole_year(db, part); });
    std::printf("generated the shop's year (1/%d) in %.1f s\n", part, t.nsecsElapsed() / 1e9);
    // Nobody is there to answer, so a message box gets its default button and any other prompt
    // gets 0 with an empty answer. Message text is printed up to 80 characters.
    ui::setResponder([](const ui::Prompt& p) {
        if (p.kind == ui::Prompt::MsgBox) std::printf("  message: %s\n", p.text.left(80).toUtf8().constData());
        return ui::Answer{p.kind == ui::Prompt::MsgBox ? ui::defaultButton(p.style) : 0, {}};
    });
    // Drops what was recorded while the year was generated, so those inserts do not appear in the
    // lists.
    stmtplans::clear();

    if (!load_cached_lists()) return 1;
    register_reports_windows();
    register_receivables_windows();
    register_query_windows();
    register_statements_windows();
    register_closing_windows();

    // 前两个月结帐：第一次结帐，再接着结上个月
    for (int back : {2, 1}) {
        // The older month has to be closed first: in May this closes March and then April, and the
        // last argument of jz_month is true only for the second. A failure is printed and the run
        // continues.
        const QDate month = QDate::currentDate().addMonths(-back);
        const QString what = back == 2 ? QStringLiteral("first month closing") : QStringLiteral("next month closing");
        stmtplans::set_context(what);
        t.start();
        if (!closing::jz_month(month.year(), month.month(), back == 1)) std::printf("%s failed\n", what.toUtf8().constData());
        std::printf("%-40s %.3f s\n", what.toUtf8().constData(), t.nsecsElapsed() / 1e9);
    }
    for (const QString& name : platform::registeredWindows()) run_window(name);

    stmtplans::set_context(QStringLiteral("login alerts"));
    // Set right before open_alerts(), so the values loaded earlier do not decide what is audited.
    g_ts_cqyfk = g_ts_cqysk = g_ts_qkcsx = g_ts_kcbzbj = 1;
    t.start();
    open_alerts();
    QCoreApplication::processEvents();
    std::printf("%-40s %.3f s\n", "login alerts", t.nsecsElapsed() / 1e9);

    std::printf("\n==== statements whose plan walks a whole large table ====\n");
    stmtplans::print(stdout, kBigTables, 0, true);
    std::printf("\n==== every statement ====\n");
    stmtplans::print(stdout, kBigTables);
    return 0;
}
