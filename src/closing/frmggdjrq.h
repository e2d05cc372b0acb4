/*
 * Declares a window that keeps three pieces of state: the rows it lists, the dates given but not
 * yet saved, and the selection. The dates are stored by document rather than by row, so they
 * outlive a rebuild of the list. They alone decide whether there is something unsaved to ask about
 * when the window closes.
 */
#pragma once
// 更改单据日期：列出导入时落在已结帐月份的单据，选中的几行（单击、Ctrl 加减、Shift 连选，单击表头排序）“更 改”
// 为框里的日期（键入或从日历选，可带时刻；不在第一个未结帐月份里的当即拒绝，读不成的说出来），“保存修改”
// 不看日期框，把给过日期的单据（各个单据类别的）写进数据库（ggdjrq.h），列表可打印、导出。主窗口里的子窗口，打开时最大化。
// 选中的行是窗口自己的标记（RowMarks），涂成选中的颜色；表格不画它自己的选择。
// 从别的子窗口换回来、换单据类别时重新列出，给过的日期按单据留着；表格随窗口变大变小。
// 给过的日期还没保存时，关窗口（哪种关法都一样）与退出程序先问要不要保存：是存（存不成时窗口与日期都留着）、
// 否丢下、取消留着。
#include "closing/ggdjrq.h"
#include "masterdata/salesperson_marks.h"
#include "platform/window/childwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class FlexGrid;
}

class frmggdjrq : public platform::ChildWindow {
    Q_OBJECT
public:
    frmggdjrq();

    QLabel* lbmain;
    QComboBox* cmbdjlb;
    QLineEdit* txtsj;
    QToolButton* imgsj1;
    QPushButton* cmdok;
    QPushButton* cmdsave;
    QPushButton* cmdprn;
    platform::FlexGrid* msf;

    void init_djlb();
    void init_ggdr_msf();
    void load_ggdrrq();
    // 单击：按下鼠标时它下面的行与 Shift、Ctrl（表头时排序）
    void msf_Click();
    void cmdok_Click();
    void cmdsave_Click();

    // Counts the dates given in every kind, not just the one listed, so switching the kind cannot
    // hide unsaved work.
    bool hasUnsavedChanges() override { return !given_.empty(); }
    // 问要不要保存给过的日期：是存，存成了（没写的已说出）为真；否为真（丢下）；取消为假
    bool confirmLeaveChanges() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fill();
    void paint(int row);
    void sort(int col);
    // 写进给过的日期（不论列着的是哪一类），说做了什么；拒绝了或出错时（已说明）为假，给过的日期都留着
    bool save_given();
    std::vector<closing::GgdjrqItem> items_;    // 列出的行，与表格的数据行一一对应
    closing::GgdjrqGiven given_;                // 给过、还没保存的日期
    masterdata::RowMarks marks_;                // 选中的行
};
