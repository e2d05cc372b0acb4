/*
 * Makes a concrete class of the customer template, since moc cannot process templates; the
 * invokable method is declared here and forwards to the base.
 */
#pragma once
// 客户信息窗口：显示客户列表里的一个客户，更改它的联系资料、开户行、税号、欠款期限与上限和类别。
// 客户选择窗口（情境“客户信息”）选中时写名称与编号并调用 get_khxx(编号, "编号")。做法见 partner_record.h。
#include "data/lists_kh.h"
#include "masterdata/partner_record.h"

class frmkhxx : public masterdata::PartnerRecord<Kh> {
    Q_OBJECT
public:
    frmkhxx();

    Q_INVOKABLE void get_khxx(const QString& khbh, const QString& s) { get(khbh, s); }
    void clear_khxx() { clear(); }
};
