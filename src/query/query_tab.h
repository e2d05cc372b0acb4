#pragma once
// 查询窗口的一页：它的过滤框、查询按钮、表格与打印按钮。一页只声明它的列、怎样从框里得出语句、
// 一条记录成表格的哪一行（以及合计行）；查询的骨架在这里：沙漏、表头、只读快照、进度窗口下逐行加、
// 没有记录时的提示、第 1 行选中。填表由窗口的 FillRun 管着（见 frmfind.h）：数据库错误时已加的行
// 留着，不加合计行。表头单击按列的种类排序（合计行不动）。
#include "masterdata/salesperson_marks.h"
#include "query/query_sql.h"
#include "reportframe/report_fill.h"
#include "reportframe/report_grid.h"
#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class FlexGrid;
}

namespace query {

class frmfind;

class Tab : public QObject {
    Q_OBJECT
public:
    Tab(frmfind* window, const QString& caption, const QString& printTitle);

    const QString caption;
    QWidget* page = nullptr;
    QPushButton* cmdfind = nullptr;       // 这一页的“查 询”（缺省按钮）
    QPushButton* cmdprn = nullptr;        // “打印、导出为文件”
    platform::FlexGrid* msf = nullptr;

    // 页上的控件（载入时一次）；之后窗口依次调 grid_init 与 reset
    void create(QWidget* tabPage);
    virtual void grid_init();             // 表头，只留表头一行
    virtual void reset() {}               // 过滤框回到起始的样子
    void find();                          // 查询的骨架
    void print();
    const report::RowMarks& fixed_rows() const { return fixed_; }
    // 标记的行（有标记的页）：单击只标这一行，Ctrl 加减一行，Shift 从锚行标到这一行；
    // 标记着色第 1 列起；每次重新列出锚行作废
    bool marked(int row) const { return marks_.marked(row); }

protected:
    virtual void build() = 0;
    virtual report::Columns columns() const = 0;
    virtual QList<int> left_aligned() const { return {}; }   // 按数排序却靠左显示的列
    // 语句；无值时不查询（已提示）
    virtual std::optional<Statement> statement() = 0;
    virtual QString none_message() const { return QStringLiteral("找不到记录！"); }
    virtual bool append_mode() const { return false; }        // 查询结果加在已列出的行后面
    // 逐行加：缺省每条记录 row()，无值的记录不列；读完（或取消）后 after_rows()
    virtual void fill(report::FillRun& run, dao::Recordset& rs);
    virtual std::optional<report::Row> row(const dao::Recordset&) { return std::nullopt; }
    virtual void added(const dao::Recordset&) {}               // 刚加了这条记录的行（着色、合计）
    virtual void after_rows() {}          // 合计行（出错时不调用）
    virtual void after_find() {}          // 填完以后（标记等）
    virtual void sorted() {}              // 表头排序以后
    virtual QString print_subtitle() const { return {}; }

    void enable_marks();
    void clear_marks();                   // 去掉全部标记（着色）
    void add(const report::Row& r) { report::append_row(msf, r); }
    void add_total(const report::Row& r, const QColor& colour);
    int next_number() const;              // 序号：加这一行前表格的行数

    // —— 放控件（页内缇） ——
    QLabel* label(const QString& text, int left, int top, int width = 900);
    QLineEdit* box(const char* name, const QString& caption, int left, int top, int width, int captionWidth = 900);
    QComboBox* combo(const char* name, const QString& caption, int left, int top, int width, bool editable,
                     int captionWidth = 900);
    QPushButton* button(const char* name, const QString& text, int left, int top, int width = 1000);
    // 单位框旁一个看不见的编号框：钻取交来单位编号时写它（在写单位框之后），页按编号查，不经名称；
    // 单位框的文字一变（打字、选择、程序写）它就清空
    QLineEdit* code_box(const char* name, QComboBox* partner);
    QToolButton* picker(const char* name, int left, int top);
    // 日期框与旁边的日历图片
    QLineEdit* date_box(const char* name, const char* img, const QString& caption, int left, int top,
                        int captionWidth = 900);
    void place_grid(const char* name, int top, int left = 45);
    // 下拉框的列表换成内存里的列表第 1..count 条，文字空着
    static void refill(QComboBox* c, int count, const QString& (*item)(int));
    // 商品档案窗口看一个商品
    void open_goods(const QString& code);
    // 框的双击（商品编号框：与旁边的选择按钮一样）
    void on_double_click(QWidget* control, std::function<void()> fn);
    bool eventFilter(QObject* watched, QEvent* event) override;

    frmfind* const w;
    report::RowMarks fixed_;

private:
    void msf_Click();
    const QString printTitle_;
    void mark_click();
    void colour_mark(int row, bool on);
    QHash<QObject*, std::function<void()>> doubleClicks_;
    bool marking_ = false;
    masterdata::RowMarks marks_;
};

} // namespace query
