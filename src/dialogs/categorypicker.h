/*
 * Declares what the category windows share. A derived window hands a CategoryPickerDesign to the
 * protected constructor; its fillTree loads tv, and choose turns the selected node's code into a
 * name through lookup. The caller must be set through GET_FRM before a choice can be written back.
 */
#pragma once
// 类别选择窗口（商品、客户、供应商类别）的共同部分：一棵类别树，双击一个类别把它的名称写进
// 调用窗口的下拉框（情境表），关掉自己，焦点到那个下拉框。
//
// 打开（调用窗口）：CategoryPicker::open(new frmsplb, 调用窗口, 情境)：情境放进隐藏的 lbfrom 的标题，
//   复制调用窗口的 txtdqgh，GET_FRM(调用窗口)，模态显示。每次打开是一个新窗口；
//   主窗口的菜单经窗口登记打开唯一的浏览窗口（没有情境，双击只记住类别）。
// 选中：没有选中的节点时什么也不做；名称按编号从缓存的类别列表里查（查不到为空文字），
//   g_lb_sc_lbbh 记下编号（三个窗口共用，不论情境）；情境不在表里时不写，窗口不关。
#include "dialogs/pickcontext.h"
#include <QDialog>
#include <QPointer>

class QLabel;
class QTreeWidget;

extern QString g_lb_sc_lbbh;          // 上次在任一类别选择窗口里双击的类别编号

namespace dialogs {

struct CategoryPickerDesign {
    const char* name{};                 // 窗口名，如 "frmsplb"
    QString caption{};                  // 标题与 lbmain
    // fillTree and lookup are plain function pointers, null by default, so each design has to set
    // them and a capturing lambda will not fit.
    void (*fillTree)(QTreeWidget*){};
    QString (*lookup)(const QString& code){};
    bool selectRemembered = false;    // 打开时选中 g_lb_sc_lbbh 的节点（商品类别）
    bool enterChooses = false;        // 树里按回车就选中（商品类别）
    bool centreOnOwner = false;       // 在调用窗口的中间打开（客户类别），否则在屏幕中间
    PickTable contexts{};
};

// 情境表：每个情境写调用窗口（window 非空时是按名找的那个窗口）的下拉框 box，焦点回到它
PickTable combo_contexts(const QStringList& contexts, const QString& box, const QString& window = QString());

class CategoryPicker : public QDialog {
    Q_OBJECT
public:
    QLabel* lbmain;
    QLabel* txtdqgh;
    QLabel* lbfrom;                   // 隐藏；标题是情境
    QTreeWidget* tv;

    void GET_FRM(QWidget* f) { caller_ = f; }
    QWidget* caller() const { return caller_; }
    void choose();

    static void open(CategoryPicker* picker, QWidget* caller, const QString& context);

protected:
    explicit CategoryPicker(CategoryPickerDesign design, QWidget* parent = nullptr);

    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CategoryPickerDesign d_;
    // Becomes null by itself when the calling window is destroyed first, so caller() can return
    // null.
    QPointer<QWidget> caller_;
};

} // namespace dialogs
