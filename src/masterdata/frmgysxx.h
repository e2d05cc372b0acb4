/*
 * Gives the supplier template a concrete class, because moc cannot handle class templates; the
 * invokable method has to live here and simply forwards.
 */
#pragma once
// 供应商信息窗口：客户信息窗口的孪生窗口（partner_record.h），没有业务员与欠款上限；
// 供应商选择窗口（情境“查询”）选中时调用 get_gysxx(编号, "编号")。
#include "data/lists_gys.h"
#include "masterdata/partner_record.h"

class frmgysxx : public masterdata::PartnerRecord<Gys> {
    Q_OBJECT
public:
    frmgysxx();

    Q_INVOKABLE void get_gysxx(const QString& gysbh, const QString& s) { get(gysbh, s); }
    void clear_gysxx() { clear(); }
};
