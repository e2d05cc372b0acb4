#pragma once
// 单据打印的共同部分：商品一行的打印值、客户或供应商的表头值、写打印数据并执行任务。
// 打印数据一律用绑定参数写（名称、备注里的引号照样打出）。
#include "documents/doc_window.h"
#include "platform/dao/dao.h"
#include <QStringList>
#include <functional>
#include <vector>

// 一种商品的打印值（[商品信息] 与 [商品数量] 现在的资料）
struct GoodsPrint {
    bool found = false;          // 两张表都有这个商品
    QStringList block;           // 商品_商品编号 .. 商品_加权平均价，13 个
    QStringList units;           // 单据_单位1 .. 单据_单位3 与 单据_箱装比率
    dao::Money f1, f2;           // 单位1换算、单位2换算（[商品数量] 的）
};
GoodsPrint goods_print(dao::Database& db, const QString& code);

// 一行的三个数量与折成单位1 的小计（数的最短文字）
QStringList print_qty(dao::Money q1, dao::Money q2, dao::Money q3, dao::Money f1, dao::Money f2);
// 一行明细的值：行号、商品块、中间几列、单位与箱装比率、数量、后面几列
dao::Params print_line(long no, const GoodsPrint& g, const QStringList& middle, const QStringList& qty,
                       const QStringList& tail);

// 批发单与进货单表格的各明细行（第 1 行到倒数第 2 行）：数量、换算、单价与金额取格里的值，
// middle 各列与备注取文字；[商品信息] 或 [商品数量] 没有的商品不打
struct TradePrintCols {
    int xh, spbh;
    QList<int> middle;
    DocValueCols values;
    int bz;
};
void trade_print_rows(dao::Database& db, const platform::FlexGrid* msf, const TradePrintCols& cols,
                      std::vector<dao::Params>& rows);

// 客户或供应商块：编号、名称、类别名称、联系人 … 税号，再加 tail 各字段；
// 没有这个编号的行时：编号为 code，其余为空。prefix 为 "客户" 或 "供应商"
QStringList partner_print(dao::Database& db, const QString& prefix, const QString& code, const QStringList& tail,
                          const std::function<QString(const QString&)>& categoryName, dao::Recordset* row = nullptr);

// 打印数据与任务：set_frzd 设字段名表；fill 在主库上算出表头值与各明细行（第一个值是行号）。
// 写入出错时按约定报告、清空动作，不执行任务。动作为“修改”时两个标志都为假。
void run_doc_print(const QString& kind, void (*set_frzd)(),
                   const std::function<void(dao::Database& main, QStringList& header, std::vector<dao::Params>& rows)>& fill,
                   bool showDialog, bool showPrinterDialog, long rowCount);
