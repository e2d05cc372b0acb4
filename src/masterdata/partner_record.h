/*
 * Describes a record window as data and splits the work in two. A RecordDesign ties each control
 * to a member of the entry type E. PartnerRecord<E> passes the part free of E to
 * PartnerRecordBase, which creates the widgets, and keeps the design for moving values between
 * entry and boxes. Both sides rely on boxes_ and the design's boxes having the same order and
 * length.
 */
#pragma once
// 客户与供应商记录窗口（frmkhxx、frmgysxx，一对孪生窗口）的共同做法，由一张控件表驱动。
//
// 窗口显示缓存列表里的一条，只能更改（客户与供应商由前台导入，这里不加不删，不改编号）。
// 编号框的 Tag 存载入的编号（空：没有载入）；隐藏的标签 lblbbh 存类别框所示类别的编号。
// 更改的次序：没载入 → 名称或编号空 → 类别空 → 列表里找不到 → 与别的条目同名或同编号 →
// 数超出字段范围 → 确认 → 按编号只改这一行（partner_save.h），缓存里的这一条随之改好 → 清空窗口。
// 保存时表里已没有这一行或别的行刚用了这个名称：提示，窗口内容不动。
#include "data/lists_lb.h"
#include "masterdata/partner_save.h"
#include "platform/window/childwindow.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <variant>

namespace masterdata {

enum class BoxKind {
    Text,        // 可改，存大写
    Code,        // 只读，编号（Tag 存载入的编号），不存
    Staff,       // 只读（业务员编号），存显示的文字的大写
    Days,        // 整数天，读开头的数取整
    Limit,       // 金额格式；改过时读数，没改过时保留存的数
    Total,       // 只读金额，不存
    Balance,     // 只读：总金额 − 总收款（总付款）− 总去零金额，不存
    Serial,      // 只读文字，不存
    Bank,        // 开户行下拉框，存大写
    Category,    // 类别下拉框：显示名称，编号在 lblbbh
};

template <class E>
struct RecordBox {
    const char* control;
    const char* label;
    BoxKind kind;
    // The alternative has to fit the kind, because saving uses std::get, which throws on a
    // mismatch: QString for Text, Staff, Bank and Category, int for Days, Money for Limit. Balance
    // is calculated from the three totals below, so its member is not read and may stay empty.
    std::variant<std::monostate, QString E::*, int E::*, dao::Money E::*, lists::RunningTotal E::*> member;
    bool newRow = false;              // 从新的一行左边开始
};

template <class E>
struct RecordDesign {
    const char* name;                 // frmkhxx
    QString caption;                  // 客户信息
    QString who;                      // 消息里的“客户”“供应商”
    std::vector<RecordBox<E>> boxes;  // 按 Tab 次序；第一个是名称框，第二个是编号框
    const char* pickerButton;
    const char* changeButton;
    void (*openPicker)(QWidget* caller);
    // Positions in this list start at 1, and find gives 0 when there is no match. The window only
    // keeps the pointer, so the list must outlive it; the same goes for categories and rows.
    lists::CachedList<E>* list;
    lists::RunningTotal E::*total, E::*paid, E::*rounding;   // 应收（应付）帐款 = total − paid − rounding
    QString (*categoryCode)(const QString& name);
    QString (*categoryName)(const QString& code);
    const lists::CachedList<Lb>* categories;
    const RowSpec<E>* rows;
    QString (*confirm)(const QString& name, const QString& code);
};

// 不是模板的部分：控件的建立、清空、类别框、Enter、消息
class PartnerRecordBase : public platform::ChildWindow {
public:
    QLabel* lbmain;
    QLabel* lblbbh;                   // 隐藏：类别编号
    QLineEdit* nameBox();
    QLineEdit* codeBox();
    QComboBox* categoryBox() const { return category_; }

    void clear();                     // clear_khxx：全部清空，期限框 "100"
    void categoryLeft();              // 类别框回车或失去焦点：lblbbh ← 名称的编号
    // 载入的一条有框改过而没有更改：关掉窗口（Esc、窗口框的关闭、Ctrl+W、Ctrl+F4）、退出程序之前问“你确认要退出当前窗口吗？”；
    // 用“…”另选一条之前问改过的不保存、要不要另选（confirmPickAnother）
    bool hasUnsavedChanges() override;
    bool confirmLeaveChanges() override;

protected:
    PartnerRecordBase(const char* name, const QString& caption);
    // The part of a RecordBox that needs no E. Only the pointers are copied, and label is read
    // again for the out-of-range message, so the strings must live as long as the window, as
    // literals do.
    struct Placed {
        const char* control;
        const char* label;
        BoxKind kind;
        bool newRow;
    };
    void build(const std::vector<Placed>& boxes, const char* pickerButton, const char* changeButton);
    void openPicker(void (*open)(QWidget* caller));   // “…”：改过的先问（confirmPickAnother），答“否”不开选择窗口
    bool confirmPickAnother();
    void setCategoryText(const QString& text);        // 不引起输入提示
    QStringList boxTexts() const;                     // 各框现在的文字，按 Tab 次序
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;        // Esc 关窗口（窗口没有关闭按钮）

    virtual QString categoryCodeOf(const QString& name) const = 0;
    // 类别框的列表（载入时与每次打开列表之前）：缓存的类别名称，框里的文字不变
    virtual void fillCategories() = 0;
    // 没有类别时列表里一行灰的说明：列表照样打开，Esc 先收起它（像开户行的列表）
    void noteNoCategories();

    std::vector<std::pair<QWidget*, Placed>> boxes_;
    // This and the two pointers below stay null when the table has no box of that kind, so test
    // them before use.
    QComboBox* category_ = nullptr;
    QLineEdit* days_ = nullptr;
    QLineEdit* limit_ = nullptr;
    // Tells readNumbers whether to parse the limit box; showEntry and clear reset it.
    bool limitEdited_ = false;
    QStringList loaded_;              // 载入时各框的文字（boxTexts）；没有载入时空
    QPushButton* picker_ = nullptr;
    QPushButton* change_ = nullptr;
};

template <class E>
class PartnerRecord : public PartnerRecordBase {
public:
    // get_khxx：s 为 "名称" 时按名称，否则按编号找第一条（不分大小写），载入窗口；没有时只清 Tag
    void get(const QString& key, const QString& s);
    void change();                    // 更改按钮

protected:
    explicit PartnerRecord(RecordDesign<E> d);
    QString categoryCodeOf(const QString& name) const override { return d_.categoryCode(name); }
    void fillCategories() override;

private:
    void showEntry(int i);
    bool readNumbers(std::optional<int>& days, std::optional<dao::Money>& limit);
    // Returns a copy of entry i with the box values put in; the cached entry itself is not
    // touched.
    E collect(int i, std::optional<int> days, std::optional<dao::Money> limit) const;
    void refuse(const QString& text, bool plain = false, bool focusName = false);

    RecordDesign<E> d_;
};

} // namespace masterdata

#include "masterdata/partner_record_impl.h"
