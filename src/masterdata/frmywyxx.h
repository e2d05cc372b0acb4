/*
 * Declares a dialog in which the upper grid chooses a salesperson and two tabs show the goods and
 * customers that go with the choice. Both lower grids share one loader and one click handler, each
 * called with the grid and its own set of marks. The public accessors give read-only views of the
 * marks and of the loading state.
 */
#pragma once
// 业务员信息：缓存的业务员列表；单击一个业务员列出他负责的商品（可按名称、条形码、编号、类别筛选）
// 与负责的客户（或全部商品、全部客户），在可取消的进度窗口下读。只看，不写。
// 下面两张表格可单击、Ctrl+单击、Shift+单击标记行，单击表头排序。顶层窗口，只有一个。
#include "dialogs/picker_query.h"
#include "masterdata/goods_filter_boxes.h"
#include "masterdata/salesperson_marks.h"
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class FlexGrid;
}

class frmywyxx : public QDialog {
    Q_OBJECT
public:
    explicit frmywyxx(QWidget* parent = nullptr);

    // The pointers below have no initial value until buildControls, the constructor's first step,
    // sets them.
    QLabel* lbmain;
    QLabel* txtdqgh;
    platform::FlexGrid* msfywy;
    QTabWidget* SSTab1;
    platform::FlexGrid* msfsp;
    masterdata::GoodsFilterBoxes filterBoxes;   // txtspmc、txttxm、txtspbh、cmdgetspbh、cmblb、cmdgetsplb
    QRadioButton* optallsp;
    QRadioButton* optfzsp;
    QPushButton* cmdywyspdisp;
    platform::FlexGrid* msfywykh;
    QRadioButton* optallkh;
    QRadioButton* optfzkh;

    const masterdata::RowMarks& goodsMarks() const { return spMarks_; }
    const masterdata::RowMarks& customerMarks() const { return khMarks_; }
    bool loading() const { return loading_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;        // Esc 不关窗口（没有取消按钮）

private:
    void buildControls();
    void fill_cmblb();
    void init_msfywy();
    void load_msfywy();
    void init_msfsp();
    void load_msfsp();
    void init_msfywykh();
    void load_msfywykh();
    void msfywy_Click();
    QString chosenYwybh();
    // 一次加载：语句、每行的文字；表格、标记
    void load(platform::FlexGrid* grid, const std::optional<dialogs::PickQuery>& q,
              const std::function<QString(int, const dao::Recordset&)>& row, masterdata::RowMarks& marks);
    void grid_Click(platform::FlexGrid* grid, masterdata::RowMarks& marks);

    // One set per lower grid, indexed by grid row from 1, so a sort must rebuild them.
    masterdata::RowMarks spMarks_, khMarks_;
    // True only inside load(); the load_ methods and click handlers return early while it is set.
    bool loading_ = false;
};
