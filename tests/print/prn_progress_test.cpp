// 打印程序运行时的进度窗口：真的 tiber_prn 打很多页的 PDF，进度窗口从 0 走到总页数后卸载；
// 取消时打印程序停下，目标文件与没写完的临时文件都不留下。进度窗口用同名控件的探针代替（记下进度条的值）。
#include "print/frmprn.h"
#include "print/prn_job.h"
#include "fixtures/databases.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/registry.h"
#include "platform/window/tag.h"
#include "printprogram.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using testsupport::UiScript;

// 探针记下的：进度条的每个值与它的最大值、载入了几个窗口、还有几个没卸载
struct ProbeLog {
    QList<int> values;
    int maximum = 0;
    int loaded = 0;
    int alive = 0;
    int cancelAt = -1;        // 进度条到了这个值就像人确认了取消（cmdcancel.Tag = "1"）
};

// A function-local static gives the widget callbacks and the tests one log. registerProbe assigns
// a fresh value to the same object, so references to it stay valid.
ProbeLog& probeLog()
{
    static ProbeLog log;
    return log;
}

// 代替 frmproc：同名的控件
void registerProbe()
{
    // This also puts cancelAt back to -1, so a test that wants a cancel must set it after the
    // fixture is constructed.
    probeLog() = ProbeLog{};
    platform::registerWindow(QStringLiteral("frmproc"), platform::Instancing::New, [] {
        auto* w = new QDialog;
        auto* pb = new QProgressBar(w);
        pb->setObjectName(QStringLiteral("pb"));
        new QLabel(w);
        // findChild returns this label only because it is the sole QLabel so far; creating the
        // second one earlier would make the choice unclear.
        w->findChild<QLabel*>()->setObjectName(QStringLiteral("lbtotal"));
        (new QLabel(w))->setObjectName(QStringLiteral("lbcur"));
        auto* cancel = new QPushButton(w);
        cancel->setObjectName(QStringLiteral("cmdcancel"));
        ProbeLog& log = probeLog();
        ++log.loaded;
        ++log.alive;
        // The callback touches only the log, never w, which is already being destroyed when the
        // signal comes.
        QObject::connect(w, &QObject::destroyed, [] { --probeLog().alive; });
        // The signal comes only when the value changes. A new QProgressBar holds -1, so setting 0
        // is recorded as the first value.
        QObject::connect(pb, &QProgressBar::valueChanged, [pb, cancel](int v) {
            probeLog().values << v;
            probeLog().maximum = pb->maximum();
            if (probeLog().cancelAt >= 0 && v >= probeLog().cancelAt) platform::setTag(cancel, QStringLiteral("1"));
        });
        return w;
    });
}

struct ManyRows {
    platform::FlexGrid grid;
    explicit ManyRows(int rows)
    {
        grid.setCols(3);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        const QStringList head{"商品", "数量", "金额"};
        for (int c = 0; c < 3; ++c) {
            grid.setTextMatrix(0, c, head[c]);
            grid.setColWidth(c, 1800);
        }
        grid.setRedraw(false);
        // arg(i) replaces every %1 at once, so row 7 reads 商品7, 7 and 7.25, with tabs between the
        // cells.
        for (int i = 1; i <= rows; ++i) grid.addItem(QString("商品%1\t%1\t%1.25").arg(i));
        grid.setRedraw(true);
    }
};

struct PrintProgress : ::testing::Test {
    fixtures::Databases dbs;
    // Must stay below dbs, since members are initialised in the order they are declared and this
    // path is taken from it.
    QString pdf = dbs.dirs().data() + "/清单.pdf";
    PrintProgress()
    {
        printtest::installPrintProgram(dbs.dirs().program());
        registerProbe();
    }
    // 在打印窗口里打到“PDF 文件”
    bool printPdf(int rows, UiScript& ui)
    {
        ManyRows data(rows);
        frmprn f;
        f.get_data(&data.grid, PrnColumns::EveryVisible, "商品清单", "", "");
        testsupport::choose(&f, "cmbprinter", kPdfPrinter);
        // The answer is prepared before the click because the click itself asks for the file name.
        ui.answerText(pdf);
        testsupport::click(&f, "cmdprn");
        // Reports whether the file exists, not whether the window claimed success, so the cancel
        // test can use the same helper.
        return QFileInfo::exists(pdf);
    }
};

TEST_F(PrintProgress, ManyPagesShowProgressThatAdvancesAndCloses)
{
    ASSERT_TRUE(QFileInfo(prn_program_path()).isExecutable()) << "build tiber_prn first";
    UiScript ui;
    // 3000 rows are plenty for the more than 20 pages asked for below; a short list might finish
    // with too few progress steps to compare.
    ASSERT_TRUE(printPdf(3000, ui)) << ui.texts().join('\n').toStdString();
    EXPECT_TRUE(ui.lastText().startsWith("保存PDF文件操作成功！")) << ui.lastText().toStdString();
    const ProbeLog& log = probeLog();
    ASSERT_GE(log.values.size(), 2);
    EXPECT_GT(log.maximum, 20) << "pages";
    EXPECT_EQ(log.values.front(), 0);
    EXPECT_EQ(log.values.back(), log.maximum);
    EXPECT_TRUE(std::is_sorted(log.values.begin(), log.values.end()));
    EXPECT_GE(log.loaded, 1);
    EXPECT_EQ(log.alive, 0) << "the progress window is unloaded when the pages are done";
}

TEST_F(PrintProgress, CancelStopsThePrintProgramAndLeavesNoFile)
{
    // With 0 the very first value of the bar already meets v >= cancelAt, so the cancel comes
    // before any page is counted.
    probeLog().cancelAt = 0;   // 一开始就取消
    UiScript ui;
    EXPECT_FALSE(printPdf(20000, ui));
    // Only message boxes are ruled out, because the question for the file name is also among the
    // prompts shown.
    for (const ui::Prompt& p : ui.shown()) EXPECT_NE(p.kind, ui::Prompt::MsgBox) << "a cancelled print says nothing: " << p.text.toStdString();
    EXPECT_FALSE(prn_job_running());
    EXPECT_GE(probeLog().loaded, 1);
    EXPECT_EQ(probeLog().alive, 0);
    // Hidden files are listed too, so that a temporary file with a leading dot would be found; the
    // filter matches any name containing 清单.
    const QStringList left = QDir(dbs.dirs().data()).entryList(QDir::Files | QDir::Hidden).filter("清单");
    EXPECT_EQ(left, QStringList()) << "no PDF and no half-written temporary file";
}

// 预览还在排页时取消：打印程序关掉预览窗口结束，不提示
TEST_F(PrintProgress, CancelEndsAPreviewStillBeingLaidOut)
{
    probeLog().cancelAt = 0;
    ManyRows data(20000);
    frmprn f;
    f.get_data(&data.grid, PrnColumns::EveryVisible, "商品清单", "", "");
    UiScript ui;
    // No answer is prepared here, since a preview asks for no file name.
    testsupport::click(&f, "cmdpre");
    for (const ui::Prompt& p : ui.shown()) EXPECT_NE(p.kind, ui::Prompt::MsgBox) << p.text.toStdString();
    EXPECT_FALSE(prn_job_running());
    EXPECT_GE(probeLog().loaded, 1);
    EXPECT_EQ(probeLog().alive, 0);
}

} // namespace
