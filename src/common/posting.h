#pragma once
// 收款、付款与去零的记帐。[收款单]、[付款单]、[去零记录] 的行只由这三个过程加。
//
// add_skd / add_fkd：金额为 0 时什么也不做。否则在一层事务里（嵌在调用方的事务里）从
// [后台编号表] 取号、加一行；gxye 为真时名称为 yhzh 的帐户余额加（收款）或减（付款）金额；
// 单据类型为“应收款”（付款为“应付款”）且备注里没有“前台收款”（“前台付款”）时按单位类型
// 改往来单位的运行合计：
//
//   过程     客户                    供应商                  往来单位
//   add_skd  未分配款 +a，总收款 +a  未分配款 −a，总付款 −a  支出 +a
//   add_fkd  未分配款 −a，总收款 −a  未分配款 +a，总付款 +a  收入 +a
//
// 余额与合计经 add_to_totals（data/lists_totals.h）在表里那一行上按增量改（别的电脑同时记的帐
// 都算数），缓存列表随后取表里的新数；调用方的事务回滚时列表从表里重新载入。
// 失败时按数据过程的错误约定显示消息、撤销本过程写的一切并返回 false，调用方据此回滚。
#include "platform/dao/money.h"
#include <QDateTime>
#include <QString>

bool add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
bool add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);

// 去零：金额为 0 时什么也不做；否则加一行 [去零记录]，不取号，不改任何合计
bool add_qljl(const QString& dwbh, const QString& dwlx, dao::Money qlje, const QDateTime& rq, int djbh,
              const QString& jsr);
