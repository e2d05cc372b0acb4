/*
 * Base for the stock document search windows: a subclass passes its column layout to the
 * constructor, builds its own filter boxes, calls build(), and supplies the query, the text of a
 * row and the way to open a document. The base keeps the layout and the row marks for as long as
 * the window lives.
 */
#pragma once
// 库存单据查询窗口的共同部分（存货调价单、借进出单、获赠赠送单）：单据编号与制单日期的条件、
// 累加查询、进度窗口下逐张单据列出（同一单据的几行只列第一行）、单击/Shift/Ctrl 标记、单击表头排序、
// 打印清单、查看单据、把列出的单据交给产品统计。每次从菜单新开一个。
#include "documents/frmcptjb_stats.h"
#include "masterdata/salesperson_marks.h"
#include "platform/dao/dao.h"
#include "platform/window/childwindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

// The values in params belong to the conditions in sql, so a condition is added to both together;
// starting from WHERE 1=1 lets it be appended with AND without asking whether it is the first.
struct DocQuery {
    QString sql;
    dao::Params params;
};

// 条件的共同部分：单据编号（框里开头的数，不是数时为 0）与日期范围（读不成日期的框不加条件；
// 终止日期包含那一整天）。base 是 "SELECT * FROM [表] WHERE 1=1" 这样的开头与它的参数
DocQuery stockdocs_where(DocQuery base, const QString& djbh, const QString& date1, const QString& date2);

class frmfind_stockdocs : public platform::ChildWindow {
    Q_OBJECT
public:
    struct Column {
        const char* title;
        int width;
        int align;
    };

    QLabel* lbmain;
    QPushButton* cmdfind;
    QPushButton* cmdckdj;
    QPushButton* cmdtj;
    QPushButton* cmdprn;
    QPushButton* cmdclose;
    QLineEdit* txtdjbh;
    QCheckBox* chkljcx;
    QLineEdit* txtzdrq;
    QPushButton* imgsj1;
    QLineEdit* txtzdrq2;
    QPushButton* imgsj2;
    platform::FlexGrid* msf = nullptr;

    bool marked(int row) const { return marks_.marked(row); }

    struct Layout {
        int filterTop;                 // 单据编号与日期两行条件的上边
        int gridTop;                   // 表格的上边（子类的条件放在日期行与表格之间）
        QList<Column> columns;
        int djbhCol;                   // 单据编号所在的列
        // As text "10" sorts before "9", so a column of quantities or amounts has to be listed
        // here.
        QList<int> numericCols;        // 单击表头时按数排序的列，其余按文字
        CptjVariant variant;
        QString printTitle;            // 空：lbmain 加“查询清单”
    };

protected:
    frmfind_stockdocs(const QString& name, const QString& title, Layout layout);
    // Separate from the constructor because a virtual call made there would not reach the
    // subclass.
    void build();                                      // 子类的控件建好以后调用
    // 查询语句；rowText 把一张单据的（第一）行写成表格的一行（不含序号）
    virtual DocQuery query() const = 0;
    virtual QStringList rowText(const dao::Recordset& rs) const = 0;
    virtual void openDocument(qint64 djbh) = 0;
    // 查询、产品统计、打印之前查对子类的条件框；假时（已提示）不做
    virtual bool filters_ok() { return true; }

    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void msfcx_init();
    void cx_init();
    void cmdfind_Click();
    void msf_Click();
    void cmdckdj_Click();
    void cmdtj_Click();
    void cmdprn_Click();
    void colourRow(int r, bool on);

    Layout layout_;
    masterdata::RowMarks marks_;
    bool shown_ = false;
};
