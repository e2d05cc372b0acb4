#pragma once
// 更改单据日期：导入时落在已结帐月份的单据（[更改导入日期] 的行）改到未结帐的期间里。
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace closing {

struct GgdjrqRow {
    QString bm;                 // 表名
    qint64 djh = 0;             // 单据号
    QDateTime sj;               // 日志里的时间
};

// 日志的各行（kind 空：全部，否则这一类）；引擎错误抛出 DaoError
std::vector<GgdjrqRow> load_ggdrrq(const QString& kind);

// 窗口列出的一行：序号（列出时的次序，从 1 数）、日志的行（sj 是“更 改”给过的日期）、日期改过没有
struct GgdjrqItem {
    int xh = 0;
    GgdjrqRow row;
    bool changed = false;
};
// 表格一行的四格：序号、名称、单据编号、时间
QStringList ggdjrq_cells(const GgdjrqItem& item);
// 单击表头 col 列排序：这一列与右边各列为键升序，名称、单据编号按文字不分大小写，序号、时间按值。
// 给出排好后各行原来的位置（从 0 数）
std::vector<int> ggdjrq_sort_order(const std::vector<GgdjrqItem>& items, int col);

// 新日期落在第一个未结帐月份（first 是它的第一天）之前时的提示：“时间应选取在:2024年2月”、回车、“更改失败.”
QString ggdjrq_refusal(const QDate& first);

// 把 rows 里的单据（连同属于它的库存动态、导入记的收付款与去零、业务员商品记录）改到各行的 sj：一个事务，
// 只写这几张单据的行；新日期在第一个未结帐月份里时删掉日志的行，在那以后时日志的行连同记的时间原样留着
// （再列出来，结帐照样不行）。有一行在第一个未结帐月份之前、或从没结过帐时说明原因，什么也不改
bool save_ggdjrq(const std::vector<GgdjrqRow>& rows);

} // namespace closing
