#pragma once
// 打印程序的模板：程序文件夹里的 ".fr3" 文件，内容是我们自己的 XML 格式（UTF-8）。
//
//   <report>
//     <page paper="A4" orientation="portrait" margin="10"/>
//         paper：A4、A5、B5、Letter；或 width="58" height="200"（毫米，自定义纸张，如小票）
//         orientation：portrait 纵向、landscape 横向、job 取任务参数“打印表格_纸张排列”
//         margin：四边的页边距（毫米）
//     <font family="WenQuanYi Zen Hei" size="10"/>
//         size：磅；job 取任务参数“打印表格_字体大小”
//     <title>   <line>…</line> …  </title>     第一页顶上的标题
//     <header>  <line>…</line> …  </header>    标题下的表头行
//     <table source="grid"/>                   表格打印：列、表头行、对齐与宽度取自打印数据
//     <table> <column field="单据_序号" title="序号" width="10" align="center"/> … </table>
//                                              单据：每个明细字段一列（宽度毫米）
//     <labels columns="2" rows="6" width="95" height="45"> <line>…</line> … </labels>
//                                              标签：每个明细行一张，每页 columns × rows 张
//     <footer>  <line>…</line> …  </footer>    表格之后（最后一页）
//     <pagefooter> <line>…</line> … </pagefooter>  每页底部
//   </report>
//
// <line> 的属性：align（left、center、right，缺省 left）、size（磅，缺省用 <font> 的）、bold（1 加粗）。
// 文字里的 [名称] 换成值：明细行的字段（表格与标签里）、表头值（fr表_hz）、任务参数（[参数]），
// 以及 [页码]、[总页数]；没有这个名称时为空。
#include <QList>
#include <QString>
#include <functional>

namespace tiber {

struct TextLine {
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    double size = 0;            // 0：用 <font> 的大小
    bool bold = false;
};

struct Column {
    QString field;
    QString title;
    double width = 20;          // 毫米
    Qt::Alignment align = Qt::AlignLeft;
};

struct Template {
    QString paper = QStringLiteral("A4");
    double pageWidth = 0, pageHeight = 0;        // 毫米；不为 0 时是自定义纸张
    QString orientation = QStringLiteral("portrait");
    double margin = 10;
    QString fontFamily = QStringLiteral("WenQuanYi Zen Hei");
    QString fontSize = QStringLiteral("10");     // 磅或 "job"

    QList<TextLine> title, header, footer, pageFooter;

    enum TableKind { NoTable, Grid, Columns, Labels };
    TableKind table = NoTable;
    QList<Column> columns;
    int labelColumns = 2, labelRows = 6;
    double labelWidth = 95, labelHeight = 45;    // 毫米
    QList<TextLine> labelLines;
};

// 读模板文件；出错时 error 给出原因，返回缺省模板
Template read_template(const QString& path, QString* error);
// 检查模板文字（编辑器保存前用）；没有错时为空
QString check_template_text(const QByteArray& text);

// 把文字里的 [名称] 换成 lookup 给的值
QString expand(const QString& text, const std::function<QString(const QString&)>& lookup);

} // namespace tiber
