#pragma once
// 按模板把任务画到打印机（真的打印机、预览或 PDF）上，分页。
// 表格的列按 prncolumns.h 的规则排：字号是任务给的，数与编号不折行，名称至多两行；
// 纸宽放不下时后面的列接到后面的页上（横向分页），每页重复说明行的列。格子里的字从不省略成 "…"。
// 页码：横向分页时 [页码] 与 [总页数] 数的是行的页，[分页] 是“（第几/几）”，说这是这一页的第几部分。
#include "print/tiber/prncolumns.h"
#include "print/tiber/prnjobdata.h"
#include "print/tiber/prntemplate.h"
#include <QPageLayout>
#include <map>
#include <memory>

class QPrinter;

namespace tiber {

// 纸张、方向与页边距：模板给的；模板的方向为 job 时 landscape 说是不是横向
QPageLayout page_layout(const Template& t, bool landscape);
// 按模板与任务参数设好打印机的纸张
void setup_page(const JobData& job, const Template& t, QPrinter& printer);
// 画全部页（预览窗口的重画也用它）；返回页数
int render(const JobData& job, const Template& t, QPrinter& printer);
// 设好纸张后画全部页
int print_job(const JobData& job, const Template& t, QPrinter& printer);

// 表格排好的样子：列宽与横向各页、每个明细行印几行、行分成几页，一共几页（= 行的页数 × 横向页数，
// 表格后面的文字另占页时再加）
struct TablePlan {
    ColumnLayout columns;
    std::vector<int> lines;
    int rowPages = 0;
    int pages = 0;
};
// 排版量过的：每个字体量过的文字（换了任务也对），与一份任务（连同模板）在每个字号量好的表格。
// 同一份任务排几个方向与字号时交给 table_plan 同一个，表格每个字号只量一次（量的结果与纸的方向无关）；
// 换了任务先 new_job。
class TableMeasures {
public:
    struct Table {
        MeasuredCells cells;
        std::vector<ColumnNeed> needs;
    };
    TextMeasure& text(const QFont& font, TextRole role = TextRole::Cell);
    Table* table(const QFont& body);                  // 还没量时为空
    Table& keep(const QFont& body, Table table);
    // 换了任务：量好的表格不再对。量过的文字留着，只是量过的字体多了（试过好几个字号）时也不留
    void new_job();

private:
    std::map<std::pair<QString, TextRole>, std::unique_ptr<TextMeasure>> fonts_;   // 按 QFont::key() 与文字在哪里
    std::map<QString, Table> tables_;
};

TablePlan table_plan(const JobData& job, const Template& t, QPrinter& printer, TableMeasures* measures = nullptr);
// 打到 PDF 文件（打印机“PDF 文件”）时排好的样子：纸张按模板与任务参数（方向、字号）
TablePlan pdf_plan(const JobData& job, const Template& t, TableMeasures* measures = nullptr);

// 字体大小：模板的；为 job 时取 jobSize（不是正数时 10）
double font_size(const Template& t, double jobSize);
double font_size(const JobData& job, const Template& t);
// 表格的字体：模板的字体，字号 size；head 时加粗（表头）
QFont table_font(const Template& t, double size, bool head);

} // namespace tiber
