#pragma once
// 更改单据日期：导入时落在已结帐月份的单据（[更改导入日期] 的行）改到未结帐的期间里。
#include <QDateTime>
#include <QString>
#include <vector>

namespace closing {

struct GgdjrqRow {
    QString bm;                 // 表名
    qint64 djh = 0;             // 单据号
    QDateTime sj;               // 日志里的时间
};

// 日志的各行（kind 空：全部，否则这一类）；引擎错误抛出 DaoError
std::vector<GgdjrqRow> load_ggdrrq(const QString& kind);

// 把 rows 里的单据（连同属于它的库存动态、导入记的收付款与去零、业务员商品记录）改到各行的 sj：一个事务，
// 只写这几张单据的行；新日期在第一个未结帐
// 月份里时删掉日志的行，在那以后时日志的时间跟着改。有一行在第一个未结帐月份之前、或从没结过帐时说明原因，
// 什么也不改
bool save_ggdjrq(const std::vector<GgdjrqRow>& rows);

} // namespace closing
