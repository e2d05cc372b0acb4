#pragma once
// 业务员报表四个窗口共有的：业务员框 cmbywy（输入提示）、两个“负责”选项、数量显示选项 optdw、
// 打印副标题“起始时间：… 终止时间：…”，以及刷新时的业务员与期间。
#include "reportframe/report_window.h"
#include <QRadioButton>

namespace staff {

// 期间条件 "[field]>=? AND [field]<?" 与它的两个参数：整天比较，终止日整天都算（有时刻的记录也算）
QString days(const char* field, const char* alias = "");
dao::Params days_params(const QDate& from, const QDate& to);

class StaffReport : public report::ReportWindow {
    Q_OBJECT
public:
    QComboBox* cmbywy;
    QRadioButton* optnow = nullptr;      // optnowfzkh / optnowfzsp
    QRadioButton* optall = nullptr;      // optallfzkh / optallfzsp
    QRadioButton* optdw[2] = {nullptr, nullptr};

protected:
    StaffReport(const QString& name, const QString& title, const QString& printTitle, QWidget* parent);
    // 两个选项：名字后缀 "kh" 或 "sp"，标题“现负责客户”等
    void add_options(const char* suffix, const QString& now, const QString& all);
    void add_unit_options();
    bool multi_units() const { return optdw[0] && optdw[0]->isChecked(); }
    QString print_subtitle() const override;

    // 刷新时：业务员框的文字改大写，给业务员编号；框空或名称不在业务员列表里时提示，无值
    std::optional<QString> ywy_or_refuse();
};

// 数量显示的两个选项 optdw(0) 多单位、optdw(1) 最小单位（选中），在一个框架里
void add_unit_options(QWidget* w, int left, int top, QRadioButton* optdw[2]);

// 框的文字与选项照抄到另一窗口的同名控件（明细表按钮用）
void copy_controls(const QWidget* from, QWidget* to, const QList<const char*>& names);

} // namespace staff
