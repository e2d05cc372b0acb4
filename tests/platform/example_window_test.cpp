// 窗口测试的样子：一个小的示例窗口经登记打开，测试按控件名填框、按按钮、点表格，
// 由对话框脚本回答输入框、是否框和模态的选择窗口，最后读表格与显示过的消息。
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/childwindow.h"
#include "platform/window/controls.h"
#include "platform/window/registry.h"
#include "platform/window/staff.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using namespace testsupport;

namespace {

// 选择窗口：双击一行把编号写回调用窗口的 txtkh，然后关掉自己
class frmtestpick : public ChildWindow {
public:
    // The target box belongs to the calling window and must outlive this one, as the double-click
    // handler writes to it.
    explicit frmtestpick(QLineEdit* target) : ChildWindow("frmtestpick")
    {
        auto* msf = addControl<FlexGrid>(this, "msf", 0, 0, 4500, 3000);
        // Columns come first and the single row is the heading, so the items added below land in
        // rows 1 and 2.
        msf->setCols(2);
        msf->setRows(1);
        msf->setTextMatrix(0, 0, "编号");
        msf->setTextMatrix(0, 1, "名称");
        msf->addItem("K001\t甲公司");
        msf->addItem("K002\t乙公司");
        // The pointers are captured by value: msf and target are locals of the constructor and are
        // gone when the signal fires.
        connect(msf, &FlexGrid::doubleClicked, this, [=, this] {
            // A double click that leaves a heading row current must not write the heading text
            // back as a number.
            if (msf->row() < msf->fixedRows()) return;
            target->setText(msf->textMatrix(msf->row(), 0));
            close();
        });
    }
};

// 备注列表：改备注（输入框）、删除（是否框）、选客户（模态窗口）
class frmtestbz : public ChildWindow {
public:
    frmtestbz() : ChildWindow("frmtestbz")
    {
        msf = addControl<FlexGrid>(this, "msf", 0, 0, 6000, 3000);
        msf->setCols(3);
        msf->setRows(1);
        msf->setFixedCols(0);
        for (int c = 0; c < 3; ++c) msf->setTextMatrix(0, c, QStringList{"序", "单据号", "备注"}[c]);
        txtkh = addControl<QLineEdit>(this, "txtkh", 0, 3100, 1500, 300);
        auto* cmdchg = addControl<QPushButton>(this, "cmdchg", 0, 3500, 1200, 375);
        auto* cmddel = addControl<QPushButton>(this, "cmddel", 1300, 3500, 1200, 375);
        auto* cmdpick = addControl<QPushButton>(this, "cmdpick", 2600, 3500, 1200, 375);
        connect(cmdchg, &QPushButton::clicked, this, [this] { changeRemark(); });
        connect(cmddel, &QPushButton::clicked, this, [this] { deleteRow(); });
        connect(cmdpick, &QPushButton::clicked, this, [this] { ui::showModal(new frmtestpick(txtkh)); });
    }

    void load(const QStringList& docs)
    {
        // With redraw off the view is refreshed once at the end, not for each row.
        msf->setRedraw(false);
        // Drops the old documents and keeps the heading, so load can be called again.
        msf->setRows(1);
        // The last tab leaves the remark empty: the first document gives "1", "0000101", "".
        for (int i = 0; i < docs.size(); ++i) msf->addItem(QString::number(i + 1) + '\t' + docs[i] + '\t');
        msf->setRedraw(true);
    }

    FlexGrid* msf;
    QLineEdit* txtkh;

private:
    void changeRemark()
    {
        const int r = msf->row();
        if (r < 1) {
            ui::msgbox("请先选择单据！", ui::vbOKOnly, "提示");
            return;
        }
        // The present remark is offered as the default. An empty answer counts as cancelling, so
        // it leaves the remark as it was.
        const QString answer = ui::inputbox("更改备注", "更改备注", msf->textMatrix(r, 2));
        if (!answer.isEmpty()) msf->setTextMatrix(r, 2, answer);
    }

    void deleteRow()
    {
        const int r = msf->row();
        // The second button, No, is the default, and any answer other than Yes keeps the row.
        if (ui::msgbox("确认删除单据 " + msf->textMatrix(r, 1) + " 吗？",
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "提示") != ui::vbYes)
            return;
        msf->removeItem(r);
        // Closes the gap in the numbering: with row 2 of 3 deleted, the old third row is now row 2
        // and its "3" becomes "2".
        for (int i = 1; i < msf->rows(); ++i) msf->setTextMatrix(i, 0, QString::number(i));
    }
};

} // namespace

TEST(ExampleWindow, DrivenThroughTheSeamEndToEnd)
{
    // Registration has to come first, since openWindow finds the window by this name. The staff
    // number is also set before opening, because the check on txtdqgh expects it there.
    registerWindow<frmtestbz>("frmtestbz", Instancing::Single);
    setMainStaffNumber("ADMIN");
    auto* w = dynamic_cast<frmtestbz*>(openWindow("frmtestbz"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(textOf(w, "txtdqgh"), "ADMIN");
    w->load({"0000101", "0000102", "0000103"});

    UiScript script;
    clickCell(*w->msf, 2, 1);
    // Answers are queued before the click, because the dialog opens and is answered while the
    // click is still being handled.
    script.answerText("加急");
    click(w, "cmdchg");
    EXPECT_EQ(w->msf->textMatrix(2, 2), "加急");
    EXPECT_EQ(script.shown().last().defaultText, "");

    // Answers are used in order: No leaves the heading and three rows, then Yes removes row 2,
    // which is still the current row from the earlier cell click.
    script.answer(ui::vbNo).answer(ui::vbYes);
    click(w, "cmddel");
    EXPECT_EQ(w->msf->rows(), 4);
    click(w, "cmddel");
    EXPECT_EQ(gridRows(*w->msf), (QList<QStringList>{{"1", "0000101", ""}, {"2", "0000103", ""}}));

    // The function runs while the picker is open and acts as the user would; the double click on
    // row 2 writes K002 and closes the picker.
    script.answerModal([](QWidget* picker) {
        doubleClickCell(*control<FlexGrid>(picker, "msf"), 2, 1);
        return 0;
    });
    click(w, "cmdpick");
    EXPECT_EQ(textOf(w, "txtkh"), "K002");

    // The whole list is compared in order, so an extra or missing message fails here. A modal
    // window is listed by its name.
    EXPECT_EQ(script.texts(), QStringList({"更改备注", "确认删除单据 0000102 吗？", "确认删除单据 0000102 吗？",
                                           "frmtestpick"}));
    w->close();
}
