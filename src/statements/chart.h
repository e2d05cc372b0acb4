/*
 * Holds an account list with its parent links, addressed by position: the int returned by find()
 * or parent() is the index for at() and the other accessors. Those do not check it, so -1 must be
 * handled first.
 */
#pragma once
// 报表用的科目表：会计科目的先序条目（名称、编号、层次），每条的上级与有没有下级按科目树的建法定
// （data/lists_tree.h：层次跳了不止一级的也只作上一条的下级）。报表只看这张表，不用树视图。
#include "data/lists_lb.h"
#include <vector>

class Chart {
public:
    explicit Chart(std::vector<Lb> entries);
    static Chart cached();                      // 缓存的科目表 g_kjkm

    int size() const { return int(entries_.size()); }
    const Lb& at(int i) const { return entries_[size_t(i)]; }
    int parent(int i) const { return parent_[size_t(i)]; }          // 顶层为 -1
    bool hasChildren(int i) const { return children_[size_t(i)] > 0; }
    int find(const QString& code) const;        // 编号相同（不分大小写）的第一条；没有时 -1
    // 编号为 head 的第一条起，到下一个层次为 1 的条目之前；没有 head 时为空
    std::vector<int> branch(const QString& head) const;
    QString path(int i) const;                  // 从顶层到它的名称，以 "\" 相连
    QString classOf(int i) const;               // 它所在的类（顶层条目）的编号

private:
    std::vector<Lb> entries_;
    // Both run parallel to entries_, with the same length; children_ counts direct children only.
    std::vector<int> parent_, children_;
};

// 行的名称：每低一层缩进六个空格
QString indented_name(const Lb& e);
