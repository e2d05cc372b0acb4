#pragma once
// 期初应收应付：客户的期初应收款、供应商的期初应付款（各自存在本身的记录里，另外每个不为 0 的金额
// 一张期初单据：[批发总表] / [进货总表] 里流水号、当日流水号都为 0、备注“期初建帐”的行，common/opening_doc.h）与其它往来
// 单位的期初收入、期初支出（只在本身的记录里）。
//
// 每个保存是一个事务：先核对还没有结过帐（别的电脑可能刚启动结帐），删掉这一边的全部期初单据，
// 按表格的行序逐行把期初值换成新的（按编号找本身的记录，读表里现在的期初值），总金额或收入、支出
// 按“新 − 表里原有的”增量改（别的电脑同时记的数都算数），再写期初单据，编号从 9000000 + 1 起。
// 任何一步失败整体回滚，不提示成功；缓存的列表从表里重新载入。
#include "common/months.h"
#include "platform/dao/money.h"
#include <QDate>
#include <QString>
#include <vector>

// 表格的一行：编号与金额（往来单位两个金额：期初应收款、期初应付款）
struct QcysyfRow {
    QString mc, bh;
    dao::Money je;
    dao::Money je2;
};

// 缓存列表的全部条目，按列表的次序
std::vector<QcysyfRow> qc_kh_rows();
std::vector<QcysyfRow> qc_gys_rows();
std::vector<QcysyfRow> qc_wldw_rows();

inline constexpr int kQcdjBase = 9000000;

// 日期无效时提示“日期有误，操作失败！”、什么也不写。成功为真（不提示）；失败已提示、已回滚（已启动结帐时 closed，
// common/months.h 的 save_opening）
QcSaved save_qcysk(const std::vector<QcysyfRow>& rows, const QDate& rq, const QString& gh);
QcSaved save_qcyfk(const std::vector<QcysyfRow>& rows, const QDate& rq, const QString& gh);
QcSaved save_qcwldw(const std::vector<QcysyfRow>& rows);
