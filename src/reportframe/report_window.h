/*
 * Base for windows that show a report in a grid. A derived constructor sets the parameters and
 * places boxes and buttons with the add_ methods; the boxes are then the only place where the
 * conditions live. On a refresh, cmdref_Click leads to fill, which reads the boxes through calls
 * such as period_or_refuse and partner_code and sends its rows through add, subtotal and total.
 * Three members tie the rest together: cols_ describes the columns, marks_ tells data rows from
 * totals, and run_ shows that a fill is under way.
 */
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
class TypedBoxes;

namespace report {

// Selects customers or suppliers when the boxes are placed. Both kinds use the same members cmbbh
// and cmbmc, so code that reads the partner need not know which kind it has.
enum class Partner { Customer, Supplier };

// Another window may write the public boxes and then call cmdref_Click, as frmgysghhzb does with
// its detail report. The boxes must be set first, because fill reads them when it runs.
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
    // 单位框（有时）：键入的框里的单位不在资料里时提示、焦点回到框里、为假；认出时另一个框显示它
    // （common/partnercheck.h 的 settle_partner）。刷新、打印、图表与钻取（open_drill）先查它，假时不做
    bool partner_or_refuse();
    // 钻取到报表窗口 name（带上这个窗口的条件）：先查对单位框，不过时为空、不打开
    ReportWindow* open_drill(const QString& name);
    // Depends on run_ alone, so run_ has to go back to null on every way out of a fill; otherwise
    // the window would count as still filling and refuse later refreshes.
    bool filling() const { return run_ != nullptr; }
    const Columns& columns() const { return cols_; }
    const RowMarks& marks() const { return marks_; }

protected:
    ReportWindow(const QString& name, const QString& title, QWidget* parent);

    // —— 窗口声明的部分 ——
    virtual Columns grid_columns() const = 0;
    // 表头已排好、FillRun 已开始时调用；用 add/subtotal/total 放行
    virtual void fill(FillRun& run) = 0;
    // 打印的主标题（缺省为窗口标题）与副标题（缺省为两个日期框）
    virtual QString print_title() const { return printTitle_; }
    // 刷新之前的检查（表头还没动）；假时这次刷新不做
    virtual bool may_refresh() { return true; }
    // 真时这次刷新不清表格：新的行（连同合计行）接在已有的行后面
    virtual bool keeps_rows() const { return false; }
    virtual QString print_subtitle() const;
    // 打印的主标题与窗口标题不同时
    void set_print_title(const QString& t) { printTitle_ = t; }
    // 记住表格的列宽：第一次刷新建表头时取记下的列宽，以后的刷新保留现在的列宽，关窗口时记下
    void remember_widths() { rememberWidths_ = true; }

    // —— 窗口的参数（构造时设） ——
    QString print_from = QStringLiteral("起始日期：");
    QString print_joint = QStringLiteral("    终止日期：");
    // Set this to false for a report with subtotals. Subtotal rows keep their place during a sort,
    // so the data rows would move away from the subtotal that belongs to them.
    bool header_sort = true;            // 表头单击排序
    bool alternating_sort = false;      // 同一列再单击时反过来排；换一列时先升序

    // —— 放控件（缇） ——
    void set_grid_top(int top);
    // Positions and widths in this group are twips, 1440 to the inch. At 96 dpi one pixel is 15
    // twips, so the default width of 1770 is 118 pixels.
    void place_print(int left, int width = 1770);
    QPushButton* add_button(const char* name, const QString& caption, int left, int width = 960);
    // 编号框 left..，名称框 nameLeft..，选择按钮在名称框右边；context 是选择窗口的情境。
    // 键入的框（TypedBoxes）离开到同一窗口的另一个控件时、在列表里选中一项时查对；单击选择按钮（它不取焦点）
    // 与日期按钮不引起查对
    void add_partner(Partner p, int top, int codeLeft, int nameLeft, const QString& context);
    // 类别名称框（name 如 "cmbkhlb"）与可选的类别选择按钮
    void add_category(Partner p, const char* name, const QString& label, int left, int top, bool picker,
                      const QString& context);
    // 日期框：label2 为空时只有 txtsj1；top2 不小于 0 时 txtsj2 在那一行。打开时为今天
    void add_dates(int top, const QString& label1, int left1, const QString& label2 = {}, int left2 = 0, int top2 = -1);
    void add_machine_box(int left, int top);
    QLabel* add_label(const char* name, const QString& text, int left, int top, int width = 1000);
    // 商品类别名称框 cmblb 与选择按钮 cmdgetsplb；商品编号框 txtspbh 与选择按钮 cmdgetspbh（双击框同按钮）
    QComboBox* add_goods_category(int left, int top, const QString& context);
    QLineEdit* add_goods_code(int left, int top, const QString& context);

    // —— 填表用 ——
    // 两个日期框的期间；不是日期时提示“请先输入需汇总的时间段。”，无值（表格只留表头）。
    // 起始日期落在年结存删掉的日子里时也无值：说年结存删了哪些日子的单据、备份在哪里（year_end_or_refuse）
    std::optional<std::pair<QDate, QDate>> period_or_refuse() const;
    // An empty result means the user has already been told, so the caller just returns without a
    // message of its own.
    std::optional<QDate> date_or_refuse(const QLineEdit* box,
                                        const QString& message = QStringLiteral("请先输入需汇总的时间段。")) const;
    // 从 from 起的报表要用年结存已删除的单据时提示原因（common/year_end.h），为假。引擎错误抛出（填表按约定提示）
    bool year_end_or_refuse(const QDate& from) const;
    // why（报表算不出真实的数的原因）不为空时提示它，为真
    bool refused(const QString& why) const;
    QString partner_code() const;        // 编号框的文字，空为全部
    void add(const Row& row);
    // Closes a group: call it after the last row of the group and before the first row of the
    // next.
    void subtotal(const QString& label);
    // Comes after the last add or subtotal. Windows that touch up the total afterwards find it at
    // msf->rows() - 1, which holds only while nothing has been appended behind it.
    void total(const QString& label = QStringLiteral("合 计"), const QColor& colour = kTotalColour, int labelCol = 0);
    // 窗口自己算好的小计或合计行（如写成单位文字的数量）
    void fixed_row(const Row& row, bool isTotal, int firstColouredCol = 0);
    void add_fixed(const Row& row, const QColor& colour, int firstColouredCol = 0);
    // 钻取：当前行是数据行时它的 keyCol 文字，否则空（表头、合计、小计、空行不做）
    std::optional<QString> selected_key(int keyCol) const;
    // 图表按钮：数据行的 labelCol 的文字与 valueCols 的值（不读文字）
    void chart(bool askRows, const QString& title, const QList<int>& valueCols, const QStringList& series,
               int labelCol = 1);

    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;      // 第一次显示时排表头（刷新前只有表头）

    // A control that could disturb a running fill has to be in this list, or it stays usable while
    // the rows are being written.
    QList<QWidget*> buttons_;            // 填表时不可用的控件
    bool hourglass_ = false;             // 填表时沙漏光标

private:
    void msf_Click();
    Columns cols_;
    // Has to stay in step with the rows of msf: whatever adds, moves or clears rows must change
    // both, or a total could be taken for a data row in a drill.
    RowMarks marks_;
    TypedBoxes* typed_ = nullptr;       // 单位框有时
    // Has a meaning only when typed_ is set; the default says nothing about a window without
    // partner boxes.
    Partner partner_ = Partner::Customer;
    QList<bool> descending_;            // alternating_sort 时各列下次是否降序
    FillRun* run_ = nullptr;
    // Remembers a close request that arrives during a fill. fill is then still on the call stack
    // and using this object, so closing has to wait until it has returned.
    bool closePending_ = false;
    // Must be set before the first refresh, since that is when the saved widths are fetched.
    bool rememberWidths_ = false;
    QString printTitle_;
};

// 打开（或前置）一个登记过的报表窗口，复制工号；不是报表窗口时为空
ReportWindow* open_report(const QString& name);

} // namespace report
