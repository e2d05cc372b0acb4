/*
 * Declares the business summary window and its calculation, which needs only a database, dates and
 * two optional filters.
 */
#pragma once
// 经营报表：一段期间（可只看一个操作员、一台机器）的批发、采购、盘点、零售、借进借出与出入金的
// 金额两两并列，每对下面一行“合计”（上减下）。退货、退款与盘亏取反显示为正数。
// 表格的列宽关窗口时记下，下次打开时取回；再统计时保留用户拉过的列宽。
#include "reportframe/report_window.h"
#include <array>

// 十六个金额，按报表里的位置：批发销售、批发回款、批发退货、批发退款、采购进货、采购付款、采购退货、
// 采购退款、盘盈、零售金额、盘亏、零售退货、借进（减借进还出）、入金、借出（减借出还回）、出金
struct JybbFigures {
    // Four blocks of four: upper left, upper right, lower left, lower right. fill() computes its
    // indexes from this layout.
    std::array<dao::Money, 16> v;
};
// Empty gh or jqbh leaves out that condition.
JybbFigures jybb_figures(dao::Database& db, const QDate& from, const QDate& to, const QString& gh,
                         const QString& jqbh);

class QComboBox;

class frmjybb : public report::ReportWindow {
    Q_OBJECT
public:
    explicit frmjybb(QWidget* parent = nullptr);
    QComboBox* cmbgh;
    QPushButton* cmdclose;

protected:
    report::Columns grid_columns() const override;
    void fill(report::FillRun& run) override;
    QString print_subtitle() const override;
};
