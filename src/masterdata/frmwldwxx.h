/*
 * A dialog whose widgets hold its state between calls: the tag of the code box names the row to
 * change, lblbbh holds the category code to store, and asking_ marks a category question in
 * progress. The add, change and delete handlers call categoryLeft before using the boxes, while
 * get_wldwxx, setCategory and add_new put data in from outside.
 */
#pragma once
// 其它往来单位信息：增加、更改、删除 [往来单位信息] 的一行（按编号，partner_save.h），只读显示
// 收入、支出与应收款（收入 − 支出）。编号框的 Tag 存载入的编号：更改按它，删除按编号框的文字。
// 与别的往来单位同名或同编号的增加与更改都被拒绝；在用的往来单位不能改编号、不能删除（保存时按表里的
// 现况查：使用标记、收入支出与期初、收付款、费用、其它收入与凭证里的编号）。
// 类别框显示名称、lblbbh 存编号；打的名称不是已有类别时问要不要增加，开类别窗口 frmwldwlb。离开类别框到
// 别的框时问；按钮不在焦点移过去时问：增加、更改、删除与两个选择按钮做事之前问，答“否”类别框清空（存的就是
// 看到的：没有类别），照样做下去；关闭、清空不问。
#include "platform/window/askingdialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
// A forward declaration is enough to declare entry() returning it by value; code that calls
// entry() needs the full definition.
struct Wldw;

class frmwldwxx : public platform::AskingDialog {
    Q_OBJECT
public:
    frmwldwxx();

    QLabel* lbmain;
    QLabel* txtdqgh;
    QLabel* lblbbh;                   // 隐藏：类别编号
    QLineEdit* txtwldwwldwmc;
    QPushButton* cmdgetwldw;
    QLineEdit* txtwldwwldwbh;
    QComboBox* cmbwldwlb;
    QPushButton* cmdgetlb;
    QLineEdit* txtwldwlxr;
    QLineEdit* txtwldwdh;
    QLineEdit* txtwldwsj;
    QLineEdit* txtwldwcz;
    QLineEdit* txtwldwemail;
    QLineEdit* txtwldwhttp;
    QLineEdit* txtwldwyb;
    QLineEdit* txtwldwdz;
    // Box k belongs with txtwldwzh[k]; index 0 maps to khh1 and zh1 of the row, index 3 to khh4
    // and zh4.
    QComboBox* cmbwldwkhh[4];
    QLineEdit* txtwldwzh[4];
    QLineEdit* txtwldwsh;
    QLineEdit* txtwldwsr;
    QLineEdit* txtwldwzc;
    QLineEdit* txtwldwysk;
    QPushButton* cmdwldwadd;
    QPushButton* cmdwldwchg;
    QPushButton* cmdwldwdel;
    QPushButton* cmdclear;
    QPushButton* cmdclose;

    // s 为 "名称" 时按名称，否则按编号找第一个（不分大小写）；没有时只清载入的编号
    Q_INVOKABLE void get_wldwxx(const QString& wldwbh, const QString& s);
    void clear_wldwxx();
    void cmdwldwadd_Click();
    void cmdwldwchg_Click();
    void cmdwldwdel_Click();
    bool confirmClose() override;   // 关闭按钮、Esc、标题栏的关闭都问
    void cmdgetlb_Click();
    // 类别框里打的名称不是已有类别时问要不要增加，问话说出“否”做什么（按钮 then 不空时：照样增加、更改、删除）：
    // 是，开类别窗口（关掉后重填类别框，焦点回到类别框），为假；否，类别框清空，为真
    bool check_wldwlbmc(const QString& then = {});
    // 类别框回车、失去焦点或按钮做事之前：lblbbh ← 名称的编号，新类别问（check_wldwlbmc，then 是按钮做的事）；
    // 问了而开了类别窗口时为假（按钮不往下做）
    bool categoryLeft(bool moveOn, const QString& then = {});
    // 类别窗口选中一个类别时写回：重填类别框，名称与编号，焦点到类别框
    void setCategory(const QString& code, const QString& name);

    // 单据窗口问过要增加时：载入窗口，放进编号与名称，模态显示；关掉后调用方重填自己的框
    static void add_new(const QString& code, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QList<QLineEdit*> textBoxes() const;      // 存进表的文字框，按字段次序
    // Reloads the items but keeps the typed text.
    void fillCategories();
    Wldw entry() const;                       // 框里的内容，大写
    // own is the list position to leave out, or 0 for a new partner.
    bool takenByOther(int own) const;

    // True while the category question or the window it opens is up; categoryLeft returns false
    // meanwhile.
    bool asking_ = false;
};
