/*
 * Declares the query window for loans and gifts and the filter values its statement is built from.
 * The base class calls filters_ok before it searches, counts or prints.
 */
#pragma once
// 借进单/借出单查询（frmfind_jjcd）与获赠单/赠送单查询（frmfind_hzzsd）：在共同的查询之外按仓库与往来单位筛选；
// 菜单写进 lbmain 的“借进单”“借出单”“商品获赠单”“商品赠送单”决定列哪一种单据。
#include "documents/frmfind_stockdocs.h"
#include "documents/stockdocs_partner.h"

class QComboBox;

// A copy of the filter settings as plain text, so jjcd_query can work without a window.
struct PartnerFilter {
    QString family;        // lbmain
    QString warehouse;
    QString kind;          // 客户、供应商或空（没有单位条件）
    QString code;
};

// 查询语句（绑定参数）；gift 为获赠赠送单
DocQuery jjcd_query(bool gift, const PartnerFilter& f, const QString& djbh, const QString& date1, const QString& date2);

class frmfind_jjcd : public frmfind_stockdocs {
    Q_OBJECT
public:
    explicit frmfind_jjcd(bool gift = false, QWidget* parent = nullptr);

    QComboBox* cmbck;
    PartnerGroup partner;

protected:
    DocQuery query() const override;
    QStringList rowText(const dao::Recordset& rs) const override;
    void openDocument(qint64 djbh) override;
    bool filters_ok() override { return partner.settle(); }

private:
    // Fixed at construction, since the columns are laid out from it once; query, rowText and
    // openDocument must all follow the same value.
    bool gift_;
};
