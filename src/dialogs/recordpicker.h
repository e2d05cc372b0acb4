#pragma once
// 记录选择窗口（客户、供应商、往来单位、商品）的共同部分：类别树 tv、查找字段 cmbxm 与文字 txtval、
// 列表 msf，以及打开、列出、排序、选中与写回的约定。
//
// 打开（调用窗口，每次新窗口）：RecordPicker::open(new frmgetkh, 调用窗口, 情境)
//   情境存进 cmdclose.Tag，复制调用窗口的 txtdqgh，GET_FRM(调用窗口)；情境表里的预查框有文字时
//   放进 txtval 并按 cmdfind（名称框按名称字段查，编号框按编号字段查），然后模态显示。
// 浏览（主窗口的菜单，只有客户、供应商、往来单位）：主窗口设 lbmain.Tag = "查询"、调 msf_init、
//   最大化；列出全部字段，可打印，选中时什么也不写。
// 选中（双击或在列表里按回车）：表头行与合计行不算；编号取第 1 列，名称取选中行的名称列；
//   记住树上选中的类别；情境表里有这个情境时写回、关掉自己，再移焦点、调用调用窗口的过程；
//   没有时不写，窗口不关。
// 列出时窗口自己的按钮、树与列表不可用（进度窗口的取消按钮照常可按）。
#include "dialogs/pickcontext.h"
#include "dialogs/picker_query.h"
#include "dialogs/picker_rows.h"
#include <QDialog>
#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace dialogs {

// 控件位置（缇）
struct Place {
    int left{}, top{}, width{}, height{};
};

struct PickerDesign {
    const char* name{};                 // 窗口名，如 "frmgetkh"
    QString caption{};                  // 标题与 lbmain，如 "客户查询"
    int width{}, height{};              // 窗口（缇）
    quint32 backColor = 0;            // &HBBGGRR；0 为缺省颜色
    int txtdqghLeft{};
    Place cmbxm{}, txtval{}, cmdfind{}, cmdprn{}, cmdclose{}, tv{}, msf{};   // cmdprn 宽为 0：没有打印按钮
    QStringList searchEntries{};        // cmbxm 的项，第一项是编号字段（载入时选中）
    QString nameEntry{};                // 按名称查的项（名称框的预查用它）
    PickColumns columns{}, browseColumns{};
    int nameColumn = 2;               // 名称在第几列；-1：不交回名称
    PickTable contexts{};
    QString* remembered{};              // 上次选中时树上选中的类别
    void (*fillTree)(QTreeWidget*){};
    QString printTitle{};
    bool enterSearches = true;        // txtval 里按回车就查
    bool totalRow = false;            // 列表最后有合计行（排序不动它，选中它不交回）
};

class RecordPicker : public QDialog {
    Q_OBJECT
public:
    QLabel* lbmain;
    QLabel* txtdqgh;
    QComboBox* cmbxm;
    QLineEdit* txtval;
    QPushButton* cmdfind;
    QPushButton* cmdprn = nullptr;
    QPushButton* cmdclose;
    QTreeWidget* tv;
    platform::FlexGrid* msf;

    void GET_FRM(QWidget* f) { caller_ = f; }
    QWidget* caller() const { return caller_; }
    QString context() const;          // cmdclose.Tag
    bool browse() const;              // lbmain.Tag 为 "查询"
    Q_INVOKABLE void msf_init();
    void disp(bool f);                // f 真：按 cmbxm 与 txtval 查；假：树上选中的类别
    void choose();                    // 选中当前行
    bool listing() const { return listing_; }

    // 调用窗口打开选择窗口的约定（见上），返回时选择窗口已关掉；选中了一行、已写回时为真
    static bool open(RecordPicker* picker, QWidget* caller, const QString& context);

signals:
    void written();                   // 选中的行已写回调用窗口

protected:
    explicit RecordPicker(PickerDesign design, QWidget* parent = nullptr);
    // 载入的其余步骤（填 cmbxm 与树、表头、选中记住的类别并列出）；派生类的构造函数最后调用
    void load();
    // 客户、供应商、往来单位的语句：按字段查（名称项查名称字段），或类别（kind 非空时连同下面各层）
    std::optional<PickQuery> partnerQuery(bool f, const QString& table, const QString& nameField,
                                          const QString& kind);

    // 本次列出的语句；无值时列表留空（没选类别、文字不合要求等）
    virtual std::optional<PickQuery> query(bool f) = 0;
    virtual QString rowText(int n, const dao::Recordset& rs);
    virtual void beforeRows() {}
    virtual void afterRows() {}
    virtual void afterListing();      // 有行时焦点到列表第 1 行，否则到 txtval

    QTreeWidgetItem* selectedNode() const;
    const PickerDesign& design() const { return d_; }

    void resizeEvent(QResizeEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void selectRemembered();
    void msf_Click();
    void cmdprn_Click();
    void setBusy(bool busy);

    PickerDesign d_;
    QPointer<QWidget> caller_;
    bool listing_ = false;
};

} // namespace dialogs
