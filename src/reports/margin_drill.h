/*
 * Describes a query as data: QueryTab lists what to set on one page of frmfind, and open_query_tab
 * applies it in the order of the fields.
 */
#pragma once
// 毛利与采购报表的钻取：只读打开批发单或进货单，打开综合查询窗口 frmfind 的一页并查询。
// 综合查询窗口按登记的名字打开，页与框按控件名找（窗口没登记时不做）。
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace margin {

// 只读的单据窗口（标题、单据、调用窗口的工号）
void show_wholesale_doc(qint64 number, const QWidget* caller);
void show_purchase_doc(qint64 number, const QWidget* caller);

struct QueryBox {
    // A borrowed pointer, decoded as UTF-8 when the box is looked up, so it must stay valid until
    // open_query_tab returns; a string literal does.
    const char* name;
    QString text;
};

struct QueryTab {
    int tab = 0;                    // SSTab1 的页
    QStringList options;            // 先选中的选项钮（写框之前：选项会清空框）
    QList<QueryBox> boxes;          // 再写的框（文字框或组合框）
    QStringList clearChecks;        // 清掉的复选框
    const char* findButton = "";
};

// 打开（或前置）frmfind，复制工号，选页，选项、框、复选框，按查询钮
void open_query_tab(const QueryTab& t, const QWidget* caller);

} // namespace margin
