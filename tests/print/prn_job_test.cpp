/*
 * Starts print jobs against temporary databases and a fake print program made of a few shell
 * lines, then checks what they left behind. A test sets the job globals and calls prn_fr_start,
 * which stores the parameters in a table, runs the program and reports trouble in message boxes
 * that UiScript records. The test then reads the rows back through params() and looks for the
 * ran.txt written by the script. The globals belong to the whole process, so RunnerTest resets
 * them on both sides of a test. A job that ends or fails clears g_cl_fs, so a following job
 * without a dialog needs it set again.
 */
#include "print/frmfr_prn.h"
#include "print/md_fr.h"
#include "print/prn_job.h"
#include "print/prn_mb.h"
#include "data/db.h"
#include "fixtures/databases.h"
#include "support/printers.h"
#include "printprogram.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

using testsupport::UiScript;

namespace {

void resetJobState()
{
    g_bb_mb.clear();
    g_cl_fs.clear();
    g_dybg_ztdx = 0;
    g_dybg_zzpl.clear();
    g_dyj_mc.clear();
    g_bc_lj.clear();
    // Zero lies outside the 2 to 20 range that prn_params keeps, so a job started from this state
    // prints one copy.
    g_dy_fs = 0;
}

struct RunnerTest : ::testing::Test {
    // As a member this is built before the constructor body and destroyed after the destructor
    // body, so the globals are reset while the databases still exist.
    fixtures::Databases dbs;
    RunnerTest() { resetJobState(); }
    ~RunnerTest() override { resetJobState(); }

    QString file(const QString& name) const { return dbs.dirs().file(name); }
    // An empty file is enough to stand for a template: the job checks that it exists, and the
    // shell lines used here never read it.
    void touch(const QString& name) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
    }
    // The scripts write ran.txt by a relative path, so it is found here only if the job starts
    // them in the program's folder. The file stays until the fixture goes, so a test that expects
    // false has to ask before its first successful job.
    bool ran() const { return QFile::exists(file("ran.txt")); }
    QList<QPair<QString, QString>> params() const
    {
        QList<QPair<QString, QString>> out;
        // Opened anew on every call, so the rows are those of the latest job that got as far as
        // writing them.
        dao::Database db = open_prn_tempfile();
        for (dao::Recordset rs = db.openRecordset("SELECT [参数名],[值] FROM [参数] ORDER BY rowid", dao::dbOpenSnapshot);
             !rs.eof(); rs.moveNext())
            out << qMakePair(rs.field(0).toString(), rs.field(1).toString());
        return out;
    }
    QString param(const QString& name) const
    {
        for (const auto& p : params())
            if (p.first == name) return p.second;
        // Differs from an empty string, so a missing row cannot be mistaken for a row with an
        // empty value.
        return "<none>";
    }
};

} // namespace

TEST(PrnParams, ElevenRowsInOrderAndCopiesBetweenTwoAndTwenty)
{
    resetJobState();
    g_bb_mb = "a.fr3";
    g_cl_fs = "打印";
    g_dybg_ztdx = 12;
    g_dybg_zzpl = "横向";
    g_dyj_mc = "HP";
    g_bc_lj = "/tmp/x.xls";
    g_dy_fs = 3;
    const QList<QPair<QString, QString>> want{
        {"报表文件名", "a.fr3"}, {"处理方式", "打印"}, {"显示打印机选择对话框", "是"}, {"表格行数", "7"},
        {"业务类型", "批发单"}, {"打印表格_字体大小", "12"}, {"打印表格_纸张排列", "横向"}, {"打印机名称", "HP"},
        {"保存文件名", "/tmp/x.xls"}, {"打印份数", "3"}, {"空", "空"}};
    EXPECT_EQ(prn_params("批发单", true, 7), want);
    EXPECT_EQ(prn_params("批发单", false, 0)[2].second, "否");

    // Numbers out of range fall back to 1 and are not clamped to the nearest limit: 20 stays "20",
    // but 21 becomes "1".
    const std::pair<long, QString> copies[] = {{0, "1"}, {1, "1"}, {2, "2"}, {20, "20"}, {21, "1"}, {-5, "1"}};
    for (const auto& [n, text] : copies) {
        g_dy_fs = n;
        EXPECT_EQ(prn_params("查询报表", false, 1)[9].second, text) << n;
    }
    // This is a plain TEST without the fixture, so it has to clear the globals itself or the next
    // test would inherit 21-style leftovers such as the template name and printer.
    resetJobState();
}

TEST_F(RunnerTest, TemplateTableIsMadeOnceAndKeepsNamesPerKind)
{
    // The table has to be gone first, otherwise make_prn_mbb would find it and the creation path
    // would not run.
    openSys().execute("DROP TABLE [打印格式文件表]");
    ASSERT_TRUE(make_prn_mbb());
    {
        dao::Database db = openSys();
        dao::Recordset rs = db.openRecordset("SELECT [名称],[文件名] FROM [打印格式文件表] ORDER BY rowid", dao::dbOpenSnapshot);
        QStringList kinds;
        for (; !rs.eof(); rs.moveNext()) kinds << rs.field(0).toString();
        EXPECT_EQ(kinds, QStringList({"批发单", "零售单", "进货单", "转仓单", "标价签", "出金单", "入金单", "零售报表", "查询报表"}));
        // Removing one of the nine rows makes a second fill visible: the count below stays 8 only
        // if the existing table is left alone.
        db.execute("DELETE FROM [打印格式文件表] WHERE [名称]='零售单'");
    }
    ASSERT_TRUE(make_prn_mbb());       // 已有表：什么也不加
    EXPECT_EQ(openSys().scalar("SELECT count(*) FROM [打印格式文件表]").toLong(), 8);

    EXPECT_EQ(get_prn_mb("标价签"), "打印格式_标价签_12个双列_条形码_01.fr3");
    EXPECT_EQ(get_prn_mb("没有这种"), "");
    // The quotes must be taken as part of the name. Pasted into the SQL as they are, they would
    // make the condition true for every row and return some file name.
    EXPECT_EQ(get_prn_mb("x' OR '1'='1"), "");
    // The first save replaces the name of a kind that has a row, the second adds a kind that has
    // none.
    ASSERT_TRUE(save_prn_mb("查询报表", "我的报表.fr3"));
    ASSERT_TRUE(save_prn_mb("新种类", "新.fr3"));
    EXPECT_EQ(get_prn_mb("查询报表"), "我的报表.fr3");
    EXPECT_EQ(get_prn_mb("新种类"), "新.fr3");
}

TEST_F(RunnerTest, JobWritesParametersAndWaitsWhileEventsRun)
{
    // The half second of sleep keeps the job alive past the 150 ms timer below, and pwd records
    // the folder the program was started in.
    printtest::fakePrintProgram("sleep 0.5\npwd > ran.txt");
    touch("打印格式_批发单_01.fr3");
    g_cl_fs = "预览";
    g_dy_fs = 5;
    g_dybg_ztdx = 10;
    g_dybg_zzpl = "纵向";

    UiScript ui;
    bool tick = false, runningSeen = false, refused = false, tablesKept = false;
    // The timer can fire before prn_fr_start returns only if the wait for the print program keeps
    // the event loop turning, which is what tick proves.
    QTimer::singleShot(150, [&] {
        tick = true;
        runningSeen = prn_job_running();
        try {
            make_frb();
        } catch (const dao::DaoError& e) {
            // Stays false both when make_frb succeeds and when it fails with another number, so
            // only the expected refusal passes.
            tablesKept = e.number() == 3261;
        }
        // 第二个任务在第一个运行时被拒绝，并且不动第一个任务的参数
        QString kind2 = "转仓单";
        g_cl_fs = "打印";
        refused = !prn_fr_start(kind2, false, false, 3);
    });
    // A named variable is needed because prn_fr_start takes the kind by reference and may change
    // it, as the template edit below shows.
    QString kind = "批发单";
    EXPECT_TRUE(prn_fr_start(kind, false, false, 9));
    EXPECT_TRUE(ran());
    EXPECT_TRUE(tick);
    EXPECT_TRUE(runningSeen);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(tablesKept);
    // The list holds exactly one text: the refused second start speaks, the first job ends
    // silently.
    EXPECT_EQ(ui.texts(), QStringList({"正在打印，请等上一个打印任务结束后再试！"}));
    EXPECT_FALSE(prn_job_running());
    EXPECT_EQ(g_cl_fs, "");
    EXPECT_EQ(g_dy_fs, 1);
    EXPECT_EQ(params().size(), 11);
    EXPECT_EQ(param("报表文件名"), "打印格式_批发单_01.fr3");
    EXPECT_EQ(param("处理方式"), "预览");
    EXPECT_EQ(param("业务类型"), "批发单");
    EXPECT_EQ(param("表格行数"), "9");
    EXPECT_EQ(param("打印份数"), "5");
    QFile pwd(file("ran.txt"));
    pwd.open(QIODevice::ReadOnly);
    // Both sides are made canonical because a temporary folder may be reached through a symbolic
    // link, and trimmed() drops the newline that pwd prints.
    EXPECT_EQ(QDir(QString::fromUtf8(pwd.readAll()).trimmed()).canonicalPath(), QDir(dbs.dirs().program()).canonicalPath());
}

TEST_F(RunnerTest, GridExportAndTemplateEditUseTheirOwnTemplates)
{
    printtest::fakePrintProgram("pwd > ran.txt");
    UiScript ui;
    QString kind = "查询报表";

    g_cl_fs = "保存文件_excel";
    g_bc_lj = "/tmp/导出.xls";
    EXPECT_FALSE(prn_fr_start(kind, true, false, 5));
    // The message names the export template and not the one saved for this kind, so the export
    // action alone decides which file is looked for.
    EXPECT_EQ(ui.lastText(), "导出用的模板文件不存在！\r\r打印格式_查询报表_导出用.fr3");
    EXPECT_FALSE(ran());
    EXPECT_EQ(g_cl_fs, "");

    touch(kExportTemplate);
    g_cl_fs = "保存文件_excel";
    EXPECT_TRUE(prn_fr_start(kind, true, false, 5));   // 对话框标志不起作用
    EXPECT_EQ(ui.lastText(), "导出电子表格文件操作成功！\r\r文件保存位置：/tmp/导出.xls");
    EXPECT_EQ(param("报表文件名"), kExportTemplate);

    // 修改表格模板：不找模板文件，种类成为“修改格式”
    g_cl_fs = "修改";
    EXPECT_TRUE(prn_fr_start(kind, true, true, 1));
    EXPECT_EQ(kind, "修改格式");
    EXPECT_EQ(param("业务类型"), "修改格式");
    // The file name still belongs to the old kind, so the template is looked up before kind is
    // overwritten.
    EXPECT_EQ(param("报表文件名"), "打印格式_查询报表_01.fr3");
    EXPECT_EQ(param("显示打印机选择对话框"), "是");
    EXPECT_EQ(ui.texts().size(), 2);
}

TEST_F(RunnerTest, MissingTemplatesStopTheJobWithTheirMessages)
{
    printtest::fakePrintProgram("pwd > ran.txt");
    UiScript ui;
    QString kind = "转仓单";
    g_cl_fs = "打印";
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    // Here the kind has a template name in the table but no such file on disk; the next kind has
    // no name at all and gets a different message.
    EXPECT_EQ(ui.lastText(), "打印格式模板文件不存在，请先在【打印设置】里进行选择！");
    kind = "没有模板的种类";
    g_cl_fs = "打印";
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    EXPECT_EQ(ui.lastText(), "您还没有选择打印模板文件，请先在【打印设置】里进行选择！");
    // 没有动作（调用方没设，也没有对话框）：什么也不做
    kind = "转仓单";
    // g_cl_fs is empty at this point because the failed job before it cleared the action.
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    EXPECT_EQ(ui.texts().size(), 2);
    EXPECT_FALSE(ran());
}

TEST_F(RunnerTest, FailuresAreReportedAndTheProgramGoesOn)
{
    touch("打印格式_转仓单_01.fr3");
    UiScript ui;
    QString kind = "转仓单";

    g_cl_fs = "打印";
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    EXPECT_EQ(ui.lastText(), "找不到打印程序：\r" + prn_program_path());
    EXPECT_EQ(g_cl_fs, "");

    // The line starting with "Qt:" is left out of the message, so the user sees only the program's
    // own complaint; the exit code 1 marks the failure.
    printtest::fakePrintProgram("echo 'Qt: 一条警告' >&2\necho '打印机卡纸' >&2\nexit 1");
    g_cl_fs = "保存文件_excel";
    g_bc_lj = file("x.xls");
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    EXPECT_EQ(ui.lastText(), "打印程序出错：\r打印机卡纸");     // 没有成功消息

    QFile::remove(prn_tempfile_path());
    // The folder can take this name only because the parameter file was removed just before. It
    // makes writing the parameters fail.
    QDir(dbs.dirs().program()).mkdir("prn_tempfile.mdb");
    g_cl_fs = "打印";
    // 名字上的文件夹照它是什么说，不是引擎错误的样子
    const QString folderSaid = "'" + prn_tempfile_path() + "' 是一个文件夹";
    ui.expectBox(folderSaid);
    EXPECT_FALSE(prn_fr_start(kind, false, false, 2));
    EXPECT_TRUE(ui.lastText().startsWith(folderSaid)) << ui.lastText().toStdString();
    EXPECT_EQ(ui.texts().size(), 3);
}

TEST_F(RunnerTest, OptionsDialogSetsTheJobOrLeavesNone)
{
    printtest::fakePrintProgram("pwd > ran.txt");
    touch("打印格式_进货单_01.fr3");
    auto press = [](const char* button) {
        return [button](const ui::Prompt& p) {
            auto* dlg = qobject_cast<frmfr_prn*>(p.window);
            EXPECT_TRUE(dlg);
            // EXPECT_TRUE does not stop the handler, so this return keeps a wrong window from
            // being used through a null pointer.
            if (!dlg) return ui::Answer{0, {}};
            EXPECT_EQ(testsupport::textOf(dlg, "lbywlx"), "进货单");
            testsupport::click(dlg, button);
            return ui::Answer{dlg->result(), {}};
        };
    };
    QString kind = "进货单";
    {
        UiScript ui;
        ui.answerWith(press("cmdclose"));
        g_cl_fs = "打印";                 // 调用方预设的动作被对话框取代
        EXPECT_FALSE(prn_fr_start(kind, true, false, 4));
        EXPECT_EQ(ui.texts().size(), 1);  // 只有对话框本身
        EXPECT_FALSE(ran());
        EXPECT_EQ(g_bb_mb, "");
    }
    {
        UiScript ui;
        ui.answerWith(press("cmdpre"));
        EXPECT_TRUE(prn_fr_start(kind, true, false, 4));
        EXPECT_TRUE(ran());
        EXPECT_EQ(param("处理方式"), "预览");
        EXPECT_EQ(param("报表文件名"), "打印格式_进货单_01.fr3");
    }
    {
        // 没有打印机：打印按钮拒绝，对话框仍开着
        UiScript ui;
        ui.answerWith([](const ui::Prompt& p) {
            auto* dlg = qobject_cast<frmfr_prn*>(p.window);
            dlg->cmbprinter->clear();
            testsupport::click(dlg, "cmdprn");
            // A result of zero after the click shows that the refusal did not accept the dialog,
            // so it still needs cmdclose.
            EXPECT_FALSE(dlg->result());
            testsupport::click(dlg, "cmdclose");
            return ui::Answer{0, {}};
        });
        EXPECT_FALSE(prn_fr_start(kind, true, false, 4));
        EXPECT_TRUE(ui.texts().contains("您还没有安装打印机驱动，不能打印！"));
    }
    {
        // 模板文件删掉了：文件名框为空，三个按钮都提示
        QFile::remove(file("打印格式_进货单_01.fr3"));
        UiScript ui;
        ui.answerWith([](const ui::Prompt& p) {
            auto* dlg = qobject_cast<frmfr_prn*>(p.window);
            EXPECT_EQ(dlg->txtfilename->text(), "");
            for (const char* b : {"cmdpre", "cmdprn", "cmdouttoexcel"}) testsupport::click(dlg, b);
            testsupport::click(dlg, "cmdclose");
            return ui::Answer{0, {}};
        });
        EXPECT_FALSE(prn_fr_start(kind, true, false, 4));
        EXPECT_EQ(ui.texts().count("您还没有选择打印模板文件，请先【选择模板】文件！"), 3);
    }
}
