/*
 * Declares the shared base of the money document pages and the statement behind them. A subclass
 * passes its table, document type and control names to the constructor and implements the two
 * middle_ methods; the rest of the page is built and filled here.
 */
#pragma once
// 费用支出、其它收入与记帐凭证页：一张单据一行（单据头取它的第一行），按日期、系统单据号、单据号过滤，
// “隐藏红冲单据”时不列备注里有红冲标记的单据（备注为 Null 的照列）。备注里有标记的行第 1 列起红字；
// 最后是合计行（红冲的一对相互抵消）。查看、复制、红冲每次新开一个单据窗口（accounting/doc_open.h），
// 已红冲过或本身是红冲单的不再红冲。
#include "accounting/doc_open.h"
#include "query/query_tab.h"

class QCheckBox;

namespace query {

struct DocFilter {
    QString sj1{}, sj2{}, stdjh{}, djh{};
    bool hideReversed = false;
};
// table 的单据：每个系统单据号取符合条件的最小 id 那一行，按系统单据号排
Statement doc_statement(const QString& table, const DocFilter& f);

class DocTab : public Tab {
public:
    // Just the pointers are copied into names_ and build() reads them later, so the strings must
    // outlive the page; literals do.
    struct Names {
        const char* tag;        // 控件名里的页名：fyzc
        const char* copy;       // 复制按钮：cmdcopyqtzc
        const char* reverse;    // 红冲按钮：cmdhcqtzc
    };
    DocTab(frmfind* w, MoneyDoc doc, const QString& table, const Names& names, const QString& caption,
           const QString& printTitle);

protected:
    // 日期、系统单据号、单据号之后，经办人、备注之前的列与格
    virtual report::Columns middle_columns() const = 0;
    virtual void middle_cells(const dao::Recordset& rs, report::Row& r) const = 0;

    void build() override;
    report::Columns columns() const override;
    // These indexes lie before the middle columns, so they hold whatever a subclass inserts.
    QList<int> left_aligned() const override { return {0, 2, 3}; }
    void reset() override;
    std::optional<Statement> statement() override;
    std::optional<report::Row> row(const dao::Recordset& rs) override;
    void added(const dao::Recordset& rs) override;
    void after_rows() override;

private:
    void open(DocOpen how);

    const MoneyDoc doc_;
    const QString table_;
    const Names names_;
    // Null until build() has run.
    QLineEdit *sj1_ = nullptr, *sj2_ = nullptr, *stdjh_ = nullptr, *djh_ = nullptr;
    QCheckBox* hide_ = nullptr;
};

} // namespace query
