#pragma once
// 更改单据日期：导入时落在已结帐月份的单据（[更改导入日期] 的行）改到未结帐的期间里。
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace closing {

struct GgdjrqRow {
    QString bm;                 // 表名
    qint64 djh = 0;             // 单据号
    QDateTime sj;               // 日志里的时间
};

// 日志的全部行；引擎错误抛出 DaoError
std::vector<GgdjrqRow> load_ggdrrq();

// 单据的键：表名、单据号
using GgdjrqKey = std::pair<QString, qint64>;
inline GgdjrqKey ggdjrq_key(const GgdjrqRow& r) { return {r.bm, r.djh}; }
// “更 改”给过、还没保存的日期，按单据记：重新列出、换单据类别都留着，保存了或单据离开了日志才去掉
using GgdjrqGiven = std::map<GgdjrqKey, QDateTime>;

// 窗口列出的一行：序号（列出时的次序，从 1 数）、日志的行（sj 是“更 改”给过的日期，没给过时是日志的时间）
struct GgdjrqItem {
    int xh = 0;
    GgdjrqRow row;
};
// 日志 log 里 kind 这一类（空：全部）的行，给过日期的换上给过的日期
std::vector<GgdjrqItem> ggdjrq_items(const std::vector<GgdjrqRow>& log, const QString& kind, const GgdjrqGiven& given);
// 给过日期、日志 log 里却已没有的单据（别的电脑保存了或删掉了）：从 given 去掉，连同给的日期给出
std::vector<GgdjrqRow> ggdjrq_drop_gone(GgdjrqGiven& given, const std::vector<GgdjrqRow>& log);
// 说这些单据已不在日志里、给它们的日期没有保存：“零售记录 902、零售记录 903：已不在……”
QString ggdjrq_gone_text(const std::vector<GgdjrqRow>& gone);
// 表格一行的四格：序号、名称、单据编号、时间
QStringList ggdjrq_cells(const GgdjrqItem& item);
// 单击表头 col 列排序：这一列与右边各列为键升序，名称、单据编号按文字不分大小写，序号、时间按值。
// 给出排好后各行原来的位置（从 0 数）
std::vector<int> ggdjrq_sort_order(const std::vector<GgdjrqItem>& items, int col);

// 新日期可用：落在第一个未结帐月份（first 是它的第一天）里；从没结过帐时（first 无值）哪天都行。
// 更晚的月份也不行：单据离开日志只能改进这个月（结帐要等日志空了），别的未结帐月份不在日志管的范围里
bool ggdjrq_date_allowed(const QDate& day, const std::optional<QDate>& first);
// 新日期不可用时的提示：“时间应选取在:2024年2月”、回车、“更改失败.”
QString ggdjrq_refusal(const QDate& first);
// “更 改”时日期框的字 typed 读不成（或空着）时的提示：说读不出来、什么也没改，给出能读的写法
QString ggdjrq_unreadable_text(const QString& typed);

// 保存了什么：写进单据的行，与日志里已没有（别的电脑保存了或删掉了）而没写的行
struct GgdjrqSaved {
    std::vector<GgdjrqRow> written;
    std::vector<GgdjrqRow> gone;
};
// 把 rows 里的单据（连同属于它的库存动态、导入记的收付款与去零、业务员商品记录）改到各行的 sj，删掉它们日志的行：
// 一个事务，只写这几张单据的行；日志里已没有的单据不写（在事务里查）。有几行的新日期（在事务里对着那时的
// 第一个未结帐月份再查）不可用（ggdjrq_date_allowed）时说明原因与是哪几张，什么也不改，无值
std::optional<GgdjrqSaved> save_ggdjrq(const std::vector<GgdjrqRow>& rows);
// 保存之后的话：都写了时“保存操作成功！”，有没写的说是哪几张，什么也没给过时说没有保存
QString ggdjrq_saved_text(const GgdjrqSaved& saved);

} // namespace closing
