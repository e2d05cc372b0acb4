// 打印设置：载入显示保存的模板，取消选择时保留原来的名字，保存五种（有一个写不进时不说完成），
// 预览后表里仍是原来的名字，标价签样本的一行
#include "data/db.h"
#include "data/settings_htxtsz.h"
#include "platform/folders.h"
#include "print/prn_mb.h"
#include "settings/frmprnset.h"
#include "settings/prnset_sample.h"
#include "settings_fixture.h"
#include <QFile>
#include <QLineEdit>

namespace {

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::textOf;

struct PrnSetTest : SettingsTest {
    PrnSetTest()
    {
        // The template table and a template file in the program folder have to exist before a test
        // opens the window, which shows the stored names.
        make_prn_mbb();
        QFile f(platform::programFile("mine.fr3"));
        f.open(QIODevice::WriteOnly);
        f.write("<x/>");
    }
    static QString stored(const char* kind) { return get_prn_mb(QString::fromUtf8(kind)); }
};

TEST_F(PrnSetTest, ChooseKeepsTheOldNameOnCancelAndSaveStoresAllFive)
{
    frmprnset w;
    EXPECT_EQ(textOf(&w, "txtfn_pfd"), "打印格式_批发单_01.fr3");
    // The answers are used in order: a cancel and a file outside the program folder for the first
    // button, both leaving its name alone, then a file inside the folder for the label button,
    // which is shown as its bare name.
    ui.answerText({}, ui::vbCancel).answerText("/elsewhere/other.fr3").answerText(platform::programFile("mine.fr3"));
    click(&w, "cmdselect_pfd");
    click(&w, "cmdselect_pfd");
    EXPECT_EQ(textOf(&w, "txtfn_pfd"), "打印格式_批发单_01.fr3");
    click(&w, "cmdselect_bjq");
    EXPECT_EQ(textOf(&w, "txtfn_bjq"), "mine.fr3");
    EXPECT_EQ(stored("标价签"), "打印格式_标价签_12个双列_条形码_01.fr3");     // 只有保存才写
    click(&w, "cmdsave");
    EXPECT_EQ(ui.lastText(), "保存操作完成！");
    EXPECT_EQ(stored("标价签"), "mine.fr3");
    EXPECT_EQ(stored("查询报表"), "打印格式_查询报表_01.fr3");
}

TEST_F(PrnSetTest, AFailedWriteIsNotReportedAsDone)
{
    frmprnset w;
    // The trigger refuses one of the five kinds only, so the other updates are allowed and the
    // failure is a partial one.
    openSys().execute("CREATE TRIGGER refuse BEFORE UPDATE ON [打印格式文件表] WHEN NEW.[名称]='转仓单' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ui.expectBox("ERR:");
    click(&w, "cmdsave");
    EXPECT_FALSE(ui.texts().contains("保存操作完成！"));
}

TEST_F(PrnSetTest, PreviewPutsTheStoredNameBack)
{
    frmprnset w;
    ui.answerText(platform::programFile("mine.fr3"));
    click(&w, "cmdselect_bjq");
    QFile::remove(platform::programFile("mine.fr3"));          // 任务因模板不在而拒绝
    // The box is answered with its own text, so the refusal can be read back below.
    ui.answerWith([](const ui::Prompt& p) { return ui::Answer{ui::vbOK, p.text}; });
    click(&w, "cmdpre_bjq");
    EXPECT_TRUE(ui.lastText().startsWith("打印格式模板文件不存在")) << ui.lastText().toStdString();
    EXPECT_EQ(stored("标价签"), "打印格式_标价签_12个双列_条形码_01.fr3");
}

TEST_F(PrnSetTest, PriceLabelSampleRow)
{
    // This format gives the two decimals in "7.00". The row number is padded to six digits in the
    // item code, 000007, and to two in the names, 07.
    g_dj_xsd = "0.00";
    EXPECT_EQ(bjq_sample_row(7), QStringList({"7", "商品编号000007", "6922711040158", "测试商品07", "规格型号07", "类别07",
                                              "7.00", "7.00", "7.00", "7.00", "7.00", "货架号07", "7.00", "7.00",
                                              "单位07", "单位07", "单位07", "箱装07"}));
}

} // namespace
