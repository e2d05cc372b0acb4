#pragma once
// 损益表的数：收入类、支出类的各行（科目表的先序），最后一行“利润”。没有下级的科目算出本月发生额
// （总是本月一个月）与累计金额（快照方式：本月的月结存数不为零就用它，否则起点的月结存数加起点以后到月末的
// 发生额；逐笔方式与没有起点时：1978 年 1 月 1 日起到月末的发生，不加期初值）；有下级的科目是它各个下级之和，类的行是类的
// 合计；支出的本月费用比率是本月发生额与“销售收入”一行之比。全部按准确的金额算。
// 内建科目有下级时就成了合计行，它自己的销售、盘点、赠送、去零、调价等数在表里哪里都不再出现。
#include "platform/dao/money.h"
#include "statements/chart.h"
#include "statements/statement_period.h"
#include "statements/sumreader.h"
#include <optional>

struct SybLine {
    QString mc;                         // 名称（带缩进）
    QString bh;                         // 科目编号；利润一行为空
    int cc = 1;                         // 层次
    int entry = -1;                     // 在科目表里的下标；利润一行为 -1
    bool zc = false;                    // 支出类的行
    std::optional<dao::Money> by, lj;   // 本月发生额、累计金额
    std::optional<double> fybl;         // 本月费用比率
};

struct Syb {
    std::vector<SybLine> lines;         // 表格的第 1 行起；最后一行是利润
    dao::Money lrBy, lrLj;              // 利润：收入的合计减支出的合计
};

// 由科目表排出各行，不算数
Syb syb_lines(const Chart& chart);
// 算出各行的数，错误抛出 DaoError
void syb_fill(Syb& t, const Chart& chart, SumReader& s, const StatementPeriod& period);

// 一次刷新：重新载入科目表，排出各行，按约定算出各数。失败时已提示，为假，t 里只有排好的各行，没有数
bool syb_refresh(Syb& t, const QString& monthText, bool firstClosing);
