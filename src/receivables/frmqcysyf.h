/*
 * Declares the opening balance window as three instances of one Tab struct driven by common
 * handlers. Handlers take the Tab they act on, so the pages differ only in their data, titles and
 * last editable column. Control pointers are repeated as separate members and refer to the same
 * objects.
 */
#pragma once
// 期初应收应付：三页（客户的期初应收款、供应商的期初应付款、其它往来单位的期初应收款与应付款），
// 每页一个表格、一个浮动编辑框、保存与打印按钮。金额作为值放在格里，保存见 qcysyf.h。启动结帐之后
// （激活时或保存时知道，只提示一次：accounting/opening_closed.h）三个保存按钮不再可用，表格不能编辑，打印照旧。
// F9、Esc 关闭（每按一次一次）。
// 隐藏的按钮 cmdfromgjp 从另一个帐务软件的文件填客户、供应商两页的金额（btype_import.h）。
#include "platform/window/childwindow.h"
#include "receivables/btype_import.h"
#include "receivables/qcysyf.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
namespace platform {
class FlexGrid;
}

class frmqcysyf : public platform::ChildWindow {
    Q_OBJECT
public:
    explicit frmqcysyf(QWidget* parent = nullptr);

    // 一页：表格、编辑框、保存按钮（它不可用时不能编辑）、可编辑的列、编辑框上次打开的格
    struct Tab {
        // Created in buildTab as children of the page; Tab only points at them and deletes
        // nothing.
        platform::FlexGrid* msf = nullptr;
        QLineEdit* t = nullptr;
        QPushButton* chg = nullptr;
        QPushButton* prn = nullptr;
        // Index of the last amount column, 3 or 4; buildTab sets it for the page. A value of 4
        // also means that the second amount is loaded and saved.
        int lastEditCol = 3;
        // Set when the editor opens and used when it commits. They mean nothing while the editor
        // is hidden.
        int editRow = 0, editCol = 0;
    };

    QLineEdit* txtsj1;
    QToolButton* imgsj1;
    QPushButton* cmdclose;
    QPushButton* cmdfromgjp;
    QTabWidget* SSTab1;
    Tab kh, gys, wldw;
    // 控件名
    platform::FlexGrid *msfkh, *msfgys, *msfwldw;
    // The same editors as in kh, gys and wldw; replacing a control means updating both places.
    QLineEdit *t1, *t2, *t3;
    QPushButton *cmdkhchg, *cmdkhprn, *cmdgyschg, *cmdgysprn, *cmdwldwchg, *cmdwldwprn;

    // 读外部文件（测试换成替身）
    BtypeReader readBtype = read_btype_mdb;

    void closingTest();         // 成为活动窗口时：启动了结帐就停用保存并说一次（停用了就不再说）
    void msf_KeyDown(Tab& tab, int keyCode);
    void msf_Click(Tab& tab);
    // Pass 0 to commit an open editor without a key; calling it with the editor hidden has no
    // effect.
    void t_KeyDown(Tab& tab, int keyCode);
    void cmdkhchg_Click();
    void cmdgyschg_Click();
    void cmdwldwchg_Click();
    void print(Tab& tab, const QString& title);
    void cmdclose_Click();
    void cmdfromgjp_Click();
    bool confirmClose() override { return platform::confirmLeaveWindow(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildTab(Tab& tab, const QString& caption, const char* chg, const char* prn, const char* msf, const char* t,
                  const QStringList& titles, const QList<int>& widths, int lastEditCol);
    void fill(Tab& tab, const std::vector<QcysyfRow>& rows);
    std::vector<QcysyfRow> gridRows(Tab& tab);
    void readOnly();            // 启动了结帐：三个保存按钮停用，编辑框收起
    void saved(const QcSaved& result);
};
