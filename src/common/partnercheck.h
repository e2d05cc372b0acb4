#pragma once
// 选供应商或客户的一对下拉框（名称框、编号框）：按一个框的文字在缓存列表里找（两边转大写，
// 整串相等，第一个胜出；列表里没有时从表里重新载入一次再找），找到时把另一项填进另一个框；找不到时提示
// 资料里没有它（lists::notOnFileText），焦点回到这个框，两个框都不改。框是空的时什么也不做。
#include "data/typed_partner.h"
#include <QObject>
#include <functional>

class QComboBox;
class QWidget;

// 提示 kind 资料里没有 text（lists::notOnFileText），焦点回到 box（单位框，仓库框一类的也用它）
void refuse_not_on_file(QWidget* box, const QString& kind, const QString& text);

void check_gysmc(QComboBox* nameBox, QComboBox* codeBox);   // 供应商名称 → 编号
void check_gysbh(QComboBox* nameBox, QComboBox* codeBox);   // 供应商编号 → 名称
void check_khmc(QComboBox* nameBox, QComboBox* codeBox);    // 客户名称 → 编号
void check_khbh(QComboBox* nameBox, QComboBox* codeBox);    // 客户编号 → 名称

// 单位框的查对：离开 box 到同一窗口里的另一个控件时调 leave（platform/window/leaving.h：焦点去了别的窗口、
// 提示框、关闭按钮，窗口关掉、拆掉时不调），在 box 里按回车时调 enter
void on_leaving_box(QComboBox* box, std::function<void()> leave, std::function<void()> enter);

// 单位的一对框（编号框、名称框）：记着用户最后在哪个框里打字或换了项，那个框说的是哪一个单位，
// 另一个框只显示它（typed_partner.h）。换项：下拉列表里用鼠标点一项，或用方向键走到一项再按回车；
// 关着的框里按方向键换项。窗口自己写进框里的文字不算，离开框时下拉框自己对上列表项也不算
// （Qt 这时也发 activated）；从选择窗口选来的是那一行，窗口把它算作编号框（setBox）。还没打过字时算编号框。
// 窗口要在接上自己的查对之前建它，查对时已知道是哪个框
class TypedBoxes : public QObject {
public:
    TypedBoxes(QComboBox* codeBox, QComboBox* nameBox);

    bool isTyped(const QComboBox* box) const;       // box 是键入的那个框
    lists::TypedPartner partner() const;            // 键入的框与它的文字（键入名称时还有编号框显示的编号）
    void setBox(lists::TypedBox box) { box_ = box; }
    // 两个框显示表里现在的那一行（不算键入，不补全）
    void show(const lists::PartnerRow& row);
    // 键入的认不出：另一个框清空，键入的框留着
    void clearOther();
    QComboBox* codeBox() const { return code_; }
    QComboBox* nameBox() const { return name_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;    // 用鼠标或键换项

private:
    QComboBox* code_;
    QComboBox* name_;
    lists::TypedBox box_ = lists::TypedBox::Code;
    const QComboBox* keyed_ = nullptr;  // 刚在它上面按了换项的键：Qt 随即为换了的项发 activated
};

// 客户或供应商的一对框（报表、查询窗口）：键入的框不空时按它查对（check_khmc 等），再按表里现在的样子认
// （lists::confirmTypedRow：键入的名称要仍是编号框那一行的），认出时另一个框显示它、为真；认不出时提示、焦点回到
// 那个框、为假；别的电脑已改了名时两个框换成表里现在的那一行，提示已在别处改动，为假（再做一次就按框里的）。
// 键入的框空着时另一个框也清空，为真（全部单位）。
// 离开键入的框与每个动作（刷新、查询、钻取、打印、图表）之前都用它，动作在假时不做
enum class PartnerKind { Customer, Supplier };
bool settle_partner(TypedBoxes& boxes, PartnerKind kind);
