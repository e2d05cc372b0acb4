#pragma once
// 打印设置的标价签样本：50 个虚构的商品，按标价签的 18 个打印数据列（set_frzd_bjq）。
#include <QString>
#include <QStringList>

// 第 b 行（1..50）的 18 个值；价格按金额显示格式 g_dj_xsd 写 b
QStringList bjq_sample_row(int b);
// 写好样本（公司表头值与 50 行）并按当前动作 g_cl_fs 执行标价签任务；任务做完时为真
bool fr_prn_bjq_pre();
