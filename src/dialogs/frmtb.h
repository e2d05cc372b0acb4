/*
 * Wraps one ChartView in a child window: title and data are pushed in by the opener, while the
 * style box drives the view through a private handler.
 */
#pragma once
// 图表窗口“图表”：汇总报表的图表按钮把表格的行交给一个新的图表窗口（主窗口的子窗口，最大化），
// 在 cmbtbys 里可换十一种图表样式。不碰数据库。报表怎样打开它见 tb_data.h。
#include "dialogs/tb_data.h"
#include "platform/window/childwindow.h"

class QComboBox;
class QLabel;

namespace dialogs {
class ChartView;
}

class frmtb : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmtb(QWidget* parent = nullptr);

    QLabel* lbmain;
    QComboBox* cmbtbys;
    dialogs::ChartView* mh;

    void set_title(const QString& title);             // lbmain 与窗口标题
    void set_data(const dialogs::ChartData& data);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void cmbtbys_Click();
};

// 图表样式的项与它选的图表类型号（条(三维) 选三维条，见 tb_view.h）；不是项的文字给 -1
int chart_type_of(const QString& entry);
// Texts in display order; chart_type_of accepts each of them.
QStringList chart_type_entries();
