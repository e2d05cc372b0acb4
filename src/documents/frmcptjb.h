/*
 * Declares the product statistics window, a grid that is rebuilt for each request. Callers
 * normally use open_for, which keeps the required order of title, header and rows.
 */
#pragma once
// 产品统计表：把借进出、存货调价或获赠赠送查询窗口列出的单据按商品合计；合计行在最后，
// 单击表头排序时合计行不动。只读。主窗口的子窗口，只有一个；新的请求换掉标题与表格。
#include "documents/frmcptjb_stats.h"
#include "platform/window/childwindow.h"

class QPushButton;

namespace platform {
class FlexGrid;
}

class frmcptjb : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmcptjb(QWidget* parent = nullptr);

    // 查询窗口按“&T产品统计”：有单据时载入（或用已开的）窗口，标题为 callerTitle + "商品统计"，
    // 建表头、显示、统计。没有单据时什么也不做。
    static void open_for(CptjVariant v, const QString& callerTitle, const QList<qint64>& documents);

    // Each init function pairs with the fill function after it and must run before it, since
    // filling only appends rows.
    void msf_init();
    void cc(const QList<qint64>& documents);
    void msf_chtjd_init();
    void chtjd_tj(const QList<qint64>& documents);
    void msf_hzzs_init();
    void tj_hzzs(const QList<qint64>& documents);

    QLabel* lbmain;
    QPushButton* cmdprn;
    QPushButton* cmdclose;
    platform::FlexGrid* msf;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Picks the columns by the variant and by the text of lbmain, so the title must be set first.
    void init(CptjVariant v);
    void fill(CptjVariant v, const QList<qint64>& documents);
    void msf_Click();
    void cmdprn_Click();

    bool shown_ = false;
};
