#pragma once
// 报表窗口的底子：标题 lbmain、工号 txtdqgh、刷新 cmdref（缺省按钮）与打印 cmdprn、表格 msf；
// 窗口按需要再放客户或供应商的编号框与名称框（输入提示、互相对上、选择按钮）、类别框、
// 一两个日期框与日历图片、机器编号框和自己的按钮。
//
// 每个报表窗口只声明它的列（columns）与它怎样填表（fill）：刷新先排表头，再在一次 FillRun 里
// 调 fill，数据库错误按约定提示（已加的行留着，不加合计行）；进度窗口、重绘、光标、按钮
// 不论怎样离开都复原。填表时再按刷新不做；填表时关窗口先叫停填表，填表结束后才关。
// 表头单击排序（合计行与小计行不动，按值排）、打印与导出、图表、钻取的当前数据行都在这里。
#include "platform/window/childwindow.h"
#include "reportframe/report_fill.h"
#include "reportframe/report_grid.h"
#include <QDate>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace report {

enum class Partner { Customer, Supplier };

class ReportWindow : public platform::ChildWindow {
    Q_OBJECT
public:
    QLabel* lbmain;
    QPushButton* cmdref;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;
    // 窗口有时才有，否则为空
    QComboBox* cmbbh = nullptr;          // cmbkhbh / cmbgysbh
    QComboBox* cmbmc = nullptr;          // cmbkh / cmbgys
    QToolButton* cmdget = nullptr;       // cmdgetkh / cmdgetgys
    QComboBox* cmblb = nullptr;          // 类别框
    QToolButton* cmdgetlb = nullptr;
    QLineEdit* txtsj1 = nullptr;
    QLineEdit* txtsj2 = nullptr;
    QToolButton* imgsj1 = nullptr;
    QToolButton* imgsj2 = nullptr;
    QLineEdit* txtjqbh_report = nullptr;

    // 刷新（别的窗口按它时也一样），做完才返回；填表中再按不做
    void cmdref_Click();
    void cmdprn_Click();
    bool filling() const { return run_ != nullptr; }
    const Columns& columns() const { return cols_; }
    const RowMarks& marks() const { return marks_; }

protected:
    ReportWindow(const QString& name, const QString& title, QWidget* parent);

    // —— 窗口声明的部分 ——
    virtual Columns grid_columns() const = 0;
    // 表头已排好、FillRun 已开始时调用；用 add/subtotal/total 放行
    virtual void fill(FillRun& run) = 0;
    // 打印的副标题；缺省为两个日期框
    virtual QString print_subtitle() const;

    // —— 放控件（缇） ——
    void set_grid_top(int top);
    void place_print(int left, int width = 1770);
    QPushButton* add_button(const char* name, const QString& caption, int left, int width = 960);
    // 编号框 left..，名称框 nameLeft..，选择按钮在名称框右边；context 是选择窗口的情境
    void add_partner(Partner p, int top, int codeLeft, int nameLeft, const QString& context);
    // 类别名称框（name 如 "cmbkhlb"）与可选的类别选择按钮
    void add_category(Partner p, const char* name, const QString& label, int left, int top, bool picker,
                      const QString& context);
    // 日期框：label2 为空时只有 txtsj1。打开时为今天
    void add_dates(int top, const QString& label1, int left1, const QString& label2 = {}, int left2 = 0);
    void add_machine_box(int left, int top);
    QLabel* add_label(const char* name, const QString& text, int left, int top, int width = 1000);

    // —— 填表用 ——
    // 两个日期框的期间；不是日期时提示“请先输入需汇总的时间段。”，无值（表格只留表头）
    std::optional<std::pair<QDate, QDate>> period_or_refuse() const;
    std::optional<QDate> date_or_refuse(const QLineEdit* box) const;
    QString partner_code() const;        // 编号框的文字，空为全部
    void add(const Row& row);
    void subtotal(const QString& label);
    void total(const QString& label = QStringLiteral("合 计"));
    // 钻取：当前行是数据行时它的 keyCol 文字，否则空（表头、合计、小计、空行不做）
    std::optional<QString> selected_key(int keyCol) const;
    // 图表按钮：数据行的 valueCols 的值（不读文字）
    void chart(bool askRows, const QString& title, const QList<int>& valueCols, const QStringList& series);

    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QList<QWidget*> buttons_;            // 填表时不可用的控件

private:
    void msf_Click();
    Columns cols_;
    RowMarks marks_;
    FillRun* run_ = nullptr;
    bool closePending_ = false;
    QString title_;
};

// 打开（或前置）一个登记过的报表窗口，复制工号；不是报表窗口时为空
ReportWindow* open_report(const QString& name);

} // namespace report
