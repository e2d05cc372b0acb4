// 记忆的表格列宽
#include "common/gridwidths.h"
#include "data/lists_fixture.h"
#include "platform/grid/flexgrid.h"

namespace {

using platform::FlexGrid;

struct Widths : liststest::ListsTest {
    FlexGrid msf;
    void SetUp() override
    {
        msf.setCols(4);
        for (int c = 0; c < 4; ++c) msf.setColWidth(c, 1000);
    }
    std::vector<int> widths() const
    {
        std::vector<int> out;
        for (int c = 0; c < msf.cols(); ++c) out.push_back(msf.colWidth(c));
        return out;
    }
    static void remember(const char* form, const char* sm1, int col, const char* width)
    {
        exec(QStringLiteral("INSERT INTO [表格列宽] VALUES (?, 'msf', ?, '', ?, %1)").arg(QString::fromLatin1(width)),
             {form, sm1, col});
    }
};

TEST_F(Widths, SavedWidthsComeBackAndFitTheGrid)
{
    load_msf_width(&msf, "frmjybb", "msf");          // 没有记忆：缺省宽度不变
    EXPECT_EQ(widths(), std::vector<int>({1000, 1000, 1000, 1000}));

    msf.setColWidth(1, 2400);
    msf.setColWidth(3, 0);
    save_msf_width(&msf, "frmjybb", "msf");
    EXPECT_EQ(rows("表格列宽"), 4);
    FlexGrid again;
    again.setCols(4);
    load_msf_width(&again, "frmjybb", "msf");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(again.colWidth(c), msf.colWidth(c)) << c;

    // 表格多了列：后面的保持原宽；少了列：多出的记忆不管
    FlexGrid wider;
    wider.setCols(6);
    wider.setColWidth(5, 777);
    load_msf_width(&wider, "frmjybb", "msf");
    EXPECT_EQ(wider.colWidth(1), 2400);
    EXPECT_EQ(wider.colWidth(5), 777);
    FlexGrid narrow;
    narrow.setCols(2);
    load_msf_width(&narrow, "frmjybb", "msf");
    EXPECT_EQ(narrow.colWidth(1), 2400);
    EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(Widths, NotesNarrowTheKeyAndNullHidesAColumn)
{
    remember("frmpf", "甲", 0, "500");
    remember("frmpf", "甲", 1, "NULL");
    remember("frmpf", "乙", 0, "900");
    remember("frmother", "", 0, "300");
    load_msf_width(&msf, "frmpf", "msf", "甲");
    EXPECT_EQ(widths(), std::vector<int>({500, 0, 1000, 1000}));

    // 空说明：任何说明的行都取，按列排成一套
    FlexGrid all;
    all.setCols(3);
    all.setColWidth(2, 55);
    load_msf_width(&all, "frmpf", "msf");
    EXPECT_EQ(all.colWidth(2), 0);                   // 第三个记忆（甲的第 1 列，Null）
    // 保存时空说明删掉该窗口该表格的全部行，新行的说明为空
    save_msf_width(&msf, "frmpf", "msf");
    EXPECT_EQ(scalar("SELECT count(*) FROM [表格列宽] WHERE [窗体名称]='frmpf'").toLong(), 4);
    EXPECT_EQ(scalar("SELECT count(*) FROM [表格列宽] WHERE [说明1]<>''").toLong(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM [表格列宽] WHERE [窗体名称]='frmother'").toLong(), 1);

    // 名称里的引号只是文字
    save_msf_width(&msf, "frm'x", "msf", "a' or '1'='1");
    EXPECT_EQ(scalar("SELECT count(*) FROM [表格列宽] WHERE [窗体名称]='frmpf'").toLong(), 4);
}

TEST_F(Widths, FailedSaveKeepsTheOldWidths)
{
    save_msf_width(&msf, "frmjybb", "msf");
    exec("CREATE TRIGGER [拒绝] BEFORE INSERT ON [表格列宽] WHEN NEW.[列]=2 BEGIN SELECT RAISE(ABORT,'不许'); END");
    msf.setColWidth(0, 4321);
    ui.expectBox("ERR:");
    save_msf_width(&msf, "frmjybb", "msf");
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_TRUE(ui.lastText().startsWith("ERR:"));
    EXPECT_EQ(rows("表格列宽"), 4);
    EXPECT_EQ(scalar("SELECT [宽度] FROM [表格列宽] WHERE [列]=0").toLong(), 1000);
}

TEST_F(Widths, HeaderTestAndForgetAll)
{
    msf.setRows(5);
    EXPECT_EQ(check_msf_init(&msf), 0);             // (0,0) 没有文字：不动
    EXPECT_EQ(msf.rows(), 5);
    msf.setTextMatrix(0, 0, "序号");
    EXPECT_EQ(check_msf_init(&msf), 1);
    EXPECT_EQ(msf.rows(), 1);
    EXPECT_EQ(msf.row(), 0);
    EXPECT_EQ(msf.col(), 0);

    save_msf_width(&msf, "frmjybb", "msf");
    save_msf_width(&msf, "frmpf", "msf");
    del_msf_width();
    EXPECT_EQ(rows("表格列宽"), 0);
    EXPECT_EQ(ui.texts(), QStringList({"操作成功!"}));
    EXPECT_EQ(ui.shown().first().style, ui::vbOKOnly);
}

} // namespace
