#pragma once
// 本层有菜单项的窗口在窗口登记里的名字：应收款帐簿 frmyskzb 与明细 frmyskzbmx、应付款帐簿 frmyfkzb 与明细
// frmyfkzbmx、帐龄分析 frmyskzlfx / frmyfkzlfx、超期应收款 frmcqysk、超期应付款 frmcqyfk、欠款超上限 frmqkcsx、
// 期初应收应付 frmqcysyf（各一个窗口）；超期与欠款超上限三个登记启动提示的快速检查。
void register_receivables_windows();
