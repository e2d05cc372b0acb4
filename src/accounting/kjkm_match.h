/*
 * Declares the lookup from typed text to a tree node, with a flag for an unambiguous match.
 */
#pragma once
// 记帐凭证的科目格里打的文字对应会计科目树里的哪个节点。
class QString;
class QTreeWidget;
class QTreeWidgetItem;

// exact：文字（前后空白不算，不分大小写）正好是唯一一个可选科目（有上级、没有下级）的名字。
// node：exact 时是那个科目；不然是最接近的节点：名字相同、以文字开头、含有文字的依次在前，再比共有的字数，
// 同等时可选科目、名字短的、先序在前的在前。一个字也不沾时为空
struct KjkmMatch {
    QTreeWidgetItem* node = nullptr;
    bool exact = false;
};
KjkmMatch match_kjkm(const QTreeWidget* tv, const QString& typed);
