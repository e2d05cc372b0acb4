#pragma once
// 资产负债表的数：左边资产类的各行，右边负债类、权益类（不含本年利润）的各行，然后期初资本与利润两行，
// 最后一行是两边的合计。没有下级的科目各自算出期末数（statement_period.h 的两种方式），有下级的深二层
// 科目显示它下面各行之和，类的行是各自的合计；利润是使两边相等的数。全部按准确的金额算。
#include "platform/dao/money.h"
#include "statements/chart.h"
#include "statements/statement_period.h"
#include "statements/sumreader.h"
#include <optional>

struct ZcfzLine {
    enum Kind { Asset, Liability, Equity, OpeningCapital, Profit };
    Kind kind = Asset;
    QString mc;                         // 名称（带缩进）
    QString bh;                         // 科目编号
    int cc = 1;                         // 层次
    int entry = -1;                     // 在科目表里的下标；期初资本与利润两行为 -1
    std::optional<dao::Money> je;       // 期末数；空格为无值
    bool isClass() const { return cc == 1; }
};

struct Zcfzb {
    std::vector<ZcfzLine> zc, fzqy;     // 左边与右边，各从表格的第 1 行起（不含合计行）
    std::optional<dao::Money> zcTotal, fzqyTotal;   // 合计行：资产总计、负债及权益总计
    dao::Money qczb, lr;                // 期初资本、利润
    int rows() const { return int(std::max(zc.size(), fzqy.size())) + 1; }   // 合计行是最后一行
};

// 由科目表排出各行，不算数：资产类的一枝；负债类的一枝；权益类的一枝（本年利润不在这里）；
// 六个空格加“期初资本”（__期初资本）；六个空格加本年利润的科目名称（__本年利润）
Zcfzb zcfzb_lines(const Chart& chart);

// 算出各行的数（month 的期间与方式），错误抛出 DaoError
void zcfzb_fill(Zcfzb& t, const Chart& chart, SumReader& s, const StatementPeriod& period);

// 期初资本：期初库存、期初应收（两个流水号都为 0 的批发单）减期初应付、往来单位的期初收入减期初支出、
// 现金银行期初，加上 [资产负债权益期初] 的各行：按科目所在的类，资产类加，负债类与权益类减，类本身与
// 收入、支出类不算；待摊费用总是加；科目表里没有的编号按它在表里的位置（__负债类 那一行之前加，之后减）
dao::Money calc_qczb_je(SumReader& s, const Chart& chart);

// 一次刷新：重新载入科目表，排出各行，按约定（dao::guarded）算出各数。失败时已提示，为假，t 里只有排好的
// 各行，没有数
bool zcfzb_refresh(Zcfzb& t, const QString& monthText, bool firstClosing);
