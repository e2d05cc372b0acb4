/*
 * Declares the adjustment query window, which overrides only the query, the row text and the
 * opening of a document, and leaves the rest to frmfind_stockdocs.
 */
#pragma once
// 查询存货调价单：按单据编号与制单日期列出调价单，查看单据（frmchtjd）、打印清单、产品统计。
#include "documents/frmfind_stockdocs.h"

// 查询语句（绑定参数）
DocQuery chtjd_query(const QString& djbh, const QString& date1, const QString& date2);

class frmfind_chtjd : public frmfind_stockdocs {
    Q_OBJECT
public:
    explicit frmfind_chtjd(QWidget* parent = nullptr);

protected:
    DocQuery query() const override;
    QStringList rowText(const dao::Recordset& rs) const override;
    void openDocument(qint64 djbh) override;
};
