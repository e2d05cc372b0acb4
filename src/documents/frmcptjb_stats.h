/*
 * Declares the columns and rows of the product statistics; both functions must get the same
 * variant and title, or cells and headers no longer match.
 */
#pragma once
// 产品统计：把一个查询窗口列出的单据（借进出单、存货调价单或获赠赠送单）按商品合计。
// 单据号放在本次统计私有的临时表里；种类条件取决于标题里的关键字（借进/借出、获赠/赠送）。
#include "platform/dao/dao.h"
#include <QList>
#include <QString>
#include <QStringList>

enum class CptjVariant { Jjcd, Chtjd, Hzzs };

struct CptjColumn {
    QString title;
    int width;
    // A grid alignment constant, passed on to setColAlignment unchanged.
    int align;
};

// 表头的各列（前五列共同），title 是窗口标题（如“借进单商品统计”）
QList<CptjColumn> cptj_columns(CptjVariant v, const QString& title);

// 统计的各行：每个商品一行（序号、编号、名称、规格、单位1、数量与金额…），最后是合计行；
// 没有商品时为空。没有 [商品数量] 行的商品也列出（单位空）并计入合计。出错时抛 DaoError。
QList<QStringList> cptj_rows(CptjVariant v, const QString& title, const QList<qint64>& documents);
