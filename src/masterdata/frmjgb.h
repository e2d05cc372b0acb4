/*
 * Declares the price list window: a set of filter boxes feeds one query, whose results go to two
 * grids with the same layout. A single load method serves both grids and is told by its PriceKind
 * argument which prices to fetch.
 */
#pragma once
// 商品进/销价格表：按名称、条形码、编号、类别找商品，列出各供应商的进价（“进货价”页）与各客户的批发价
// （“销售价”页），每个商品一行着色的商品行，下面每行三对“名称、价格”；打印当前页的表格。只看，不写。
// 主窗口的子窗口，只有一个，最大化打开。
#include "masterdata/goods_filter_boxes.h"
#include "masterdata/price_table.h"
#include "platform/window/childwindow.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace platform {
class FlexGrid;
}

class frmjgb : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmjgb(QWidget* parent = nullptr);

    QLabel* lbmain;
    masterdata::GoodsFilterBoxes filterBoxes;   // txtspmc、txttxm、txtspbh、cmdgetspbh、cmblb、cmdgetsplb
    QCheckBox* chkbjd;
    QPushButton* cmdfind;
    QPushButton* cmdprn;
    QTabWidget* SSTab1;
    platform::FlexGrid* msfjh;
    platform::FlexGrid* msfpf;

    // True from the start of a query until its last row and prompt are done, so callers can tell
    // that the grids are still changing.
    bool finding() const { return finding_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void init_cxtj();
    void init_msfjh();
    void init_msfpf();
    void load_prices(platform::FlexGrid* grid, const masterdata::PriceKind& kind, const dialogs::PickQuery& where,
                     int goods);
    void cmdfind_Click();
    void cmdprn_Click();

    bool finding_ = false;
    // Lets the first show maximise the window and keeps later ones from doing so again.
    bool shown_ = false;
};
