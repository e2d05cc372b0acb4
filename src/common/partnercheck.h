#pragma once
// 选供应商或客户的一对下拉框（名称框、编号框）：按一个框的文字在缓存列表里找（两边转大写，
// 整串相等，第一个胜出；列表里没有时从表里重新载入一次再找），找到时把另一项填进另一个框；找不到时提示，焦点回到这个框，
// 两个框都不改。框是空的时什么也不做。
class QComboBox;

void check_gysmc(QComboBox* nameBox, QComboBox* codeBox);   // 供应商名称 → 编号
void check_gysbh(QComboBox* nameBox, QComboBox* codeBox);   // 供应商编号 → 名称
void check_khmc(QComboBox* nameBox, QComboBox* codeBox);    // 客户名称 → 编号
void check_khbh(QComboBox* nameBox, QComboBox* codeBox);    // 客户编号 → 名称
