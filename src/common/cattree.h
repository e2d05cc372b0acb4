/*
 * Declares one fill call per category kind, taking the tree to refill.
 */
#pragma once
// 商品、客户、供应商类别的树视图，由缓存的类别列表重建（键 "=" 或 "_" 加类别编号）。
class QTreeWidget;

void fill_tv_splb(QTreeWidget* tv);
void fill_tv_khlb(QTreeWidget* tv);
void fill_tv_gyslb(QTreeWidget* tv);
