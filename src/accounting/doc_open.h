/*
 * Declares the single entry point for opening a money document, with the document kind and the
 * opening mode as separate choices.
 */
#pragma once
// 别的窗口（综合查询、明细帐）打开一张记帐凭证、费用支出单或其它收入单：每次新开一个单据窗口，
// 复制工号，显示并前置。查看：原样、锁住；复制：成一张新单，可改；红冲：借贷对调或金额取负，
// 标记 ":红冲:"、原单号（Tag）与备注后面的“红冲:”和七位的原单号，可改，保存时原单备注后加标记。
// 原单已红冲过、本身是红冲单或已不在时不开窗口，提示。
#include <QString>

class QWidget;

enum class MoneyDoc { Jzpz, Fyzc, Qtsr };
enum class DocOpen { View, Copy, Reverse };

// 开了的窗口；红冲被拒（已提示）或读不了时为空
QWidget* open_money_doc(MoneyDoc doc, DocOpen how, int stdjh, const QString& gh);
