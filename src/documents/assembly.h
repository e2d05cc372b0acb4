#pragma once
// 组装预览的计算：按 [组装信息表] 把商品清单分解到第 5 层（宽度优先），
// 依次从一个仓库（空为所有仓库）的库存里给各需求分配，记下每个商品的已预留数、
// 可组装数与欠缺数，再得出结果表的行。不用窗口，测试可直接调用。
#include "platform/dao/dao.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace assembly {

using dao::Money;

struct Line {                 // 商品清单的一行
    QString code;
    Money qty;
};

struct Node {                 // 需求树的一个结点，按加入的次序（宽度优先）
    int parent = -1;          // 父结点的下标，根为 -1
    int level = 1;            // 清单的商品为第 1 层
    QString code, name;
    Money perUnit, available, demand, shortage;
};

struct Preview {
    std::vector<Node> nodes;
    QList<QStringList> rows;  // 结果表（不含表头），7 列
};

// 结点文字：商品编号=..：商品名称=..：组装率=..：库存=..：需求=..：欠缺=..
QString node_text(const Node& n);

// 一个商品的组件与每单位的数量；不是组装商品（组装为 0）或没有组件时为空
std::vector<std::pair<QString, Money>> get_zzsp_son(dao::Database& db, const QString& spbh);

// 预览：warehouse 为空时用所有仓库的库存；hideSatisfied 时不列（也不分配）欠缺为 0 的组件。
// 用一张私有的临时表，不碰共享的 [临时表_已预组装数]。数据库出错时抛 DaoError。
Preview preview(const std::vector<Line>& lines, const QString& warehouse, bool hideSatisfied);

} // namespace assembly
