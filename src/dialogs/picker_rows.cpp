/*
 * Defines the columns of the record pickers and formats a database row as one tab-separated grid
 * line. A partner column carries its header, width, numeric flag and a function that extracts the
 * cell text; picker_row runs these functions in list order, which keeps cells under their headers.
 * The partner lists are put together from shared blocks that build field names from a prefix. The
 * product list works differently: its columns have no functions, and getsp_row and getsp_total_row
 * place the cells by position.
 */
#include "dialogs/picker_rows.h"
#include "data/lists_wldwlb.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "platform/numformat.h"

namespace dialogs {

namespace {

using Value = std::function<QString(const dao::Recordset&)>;

Value text(const QString& field)
{
    // field is captured by value, because the function runs after the argument has gone.
    return [field](const dao::Recordset& rs) { return rs.field(field).toString(); };
}

QString money(dao::Money m) { return platform::formatNumber(m, g_dj_xsd); }

Value money(const QString& field)
{
    // The inner call passes a dao::Money and so picks the formatting overload above, not this one.
    return [field](const dao::Recordset& rs) { return money(rs.field(field).toMoney()); };
}

Value categoryName(QString (*lookup)(const QString&))
{
    // The record holds a category code; lookup turns it into a name each time a row is formatted.
    return [lookup](const dao::Recordset& rs) { return lookup(rs.field(QStringLiteral("类别")).toString()); };
}

// An empty v marks a column that picker_row does not write.
PickColumn col(const QString& header, int width, Value v, bool numeric = false)
{
    return {header, width, numeric, std::move(v)};
}

// 客户、供应商、往来单位的前 7 列
PickColumns partnerColumns(const QString& prefix, const QString& nameField, const QString& nameHeader,
                           QString (*lookup)(const QString&))
{
    // The first column has no function because picker_row writes the row number itself. nameField
    // is passed whole, since the name's field has no suffix after the prefix.
    return {col(QStringLiteral("序"), 400, {}, true),
            col(QStringLiteral("编 号"), 1000, text(prefix + QStringLiteral("编号"))),
            col(nameHeader, 2000, text(nameField)),
            col(QStringLiteral("类别"), 1200, categoryName(lookup)),
            col(QStringLiteral("联系人"), 1000, text(prefix + QStringLiteral("联系人"))),
            col(QStringLiteral("电话"), 1000, text(prefix + QStringLiteral("电话"))),
            col(QStringLiteral("地址"), 2000, text(prefix + QStringLiteral("地址")))};
}

// 手机、传真、E_mail、HTTP、邮编
PickColumns contactColumns(const QString& prefix)
{
    // Headers and fields differ here: E_mail reads the prefix plus email, and HTTP the prefix plus
    // http.
    return {col(QStringLiteral("手机"), 1200, text(prefix + QStringLiteral("手机"))),
            col(QStringLiteral("传真"), 1200, text(prefix + QStringLiteral("传真"))),
            col(QStringLiteral("E_mail"), 1200, text(prefix + QStringLiteral("email"))),
            col(QStringLiteral("HTTP"), 1200, text(prefix + QStringLiteral("http"))),
            col(QStringLiteral("邮编"), 1200, text(prefix + QStringLiteral("邮编")))};
}

// 开户行1、帐号1 … 开户行4、帐号4
PickColumns bankColumns(const QString& prefix)
{
    PickColumns out;
    for (int i = 1; i <= 4; ++i) {
        // With prefix 客户 and i = 1 the fields are 客户开户行1 and 客户帐号1; the loop yields eight columns.
        const QString n = QString::number(i);
        out << col(QStringLiteral("开户行") + n, 1200, text(prefix + QStringLiteral("开户行") + n))
            << col(QStringLiteral("帐号") + n, 1200, text(prefix + QStringLiteral("帐号") + n));
    }
    return out;
}

// 总金额 − 总收款（总付款）− 总去零金额
Value balance(const QString& paid)
{
    // Works on dao::Money and formats only the result. For example, 总金额 1000, paid 700 and 总去零金额
    // 50 give 250.
    return [paid](const dao::Recordset& rs) {
        return money(rs.field(QStringLiteral("总金额")).toMoney() - rs.field(paid).toMoney() -
                     rs.field(QStringLiteral("总去零金额")).toMoney());
    };
}

// 总金额、总收款（总付款）、应收（应付）帐款、总去零金额、未分配款
PickColumns totalColumns(const QString& paid, const QString& balanceHeader)
{
    // paid serves as both header and field name, so rewording the caption would break the read.
    return {col(QStringLiteral("总金额"), 1200, money(QStringLiteral("总金额")), true),
            col(paid, 1200, money(paid), true),
            col(balanceHeader, 1200, balance(paid), true),
            col(QStringLiteral("总去零金额"), 1200, money(QStringLiteral("总去零金额")), true),
            col(QStringLiteral("未分配款"), 1200, money(QStringLiteral("未分配款")), true)};
}

} // namespace

PickColumns getkh_columns()
{
    return partnerColumns(QStringLiteral("客户"), QStringLiteral("客户"), QStringLiteral("客户名称"), get_khlbmc);
}

PickColumns getkh_browse_columns()
{
    const QString p = QStringLiteral("客户");
    PickColumns out = contactColumns(p);
    out << col(QStringLiteral("业务员"), 1200, text(QStringLiteral("客户业务员")))
        << col(QStringLiteral("税号"), 1200, text(QStringLiteral("客户税号")));
    out << bankColumns(p);
    // These two are read as plain text and do not get the money format, although they are flagged
    // numeric.
    out << col(QStringLiteral("欠款期限"), 1200, text(QStringLiteral("欠款期限")), true)
        << col(QStringLiteral("欠款上限"), 1200, text(QStringLiteral("欠款上限")), true)
        << col(QStringLiteral("客户流水号"), 1200, text(QStringLiteral("客户流水号")));
    // This makes 23 columns, shown after the seven of getkh_columns when both lists are passed to
    // picker_row.
    return out << totalColumns(QStringLiteral("总收款"), QStringLiteral("应收帐款"));
}

PickColumns getgys_columns()
{
    return partnerColumns(QStringLiteral("供应商"), QStringLiteral("供应商"), QStringLiteral("供应商名称"),
                          get_gyslbmc);
}

PickColumns getgys_browse_columns()
{
    const QString p = QStringLiteral("供应商");
    PickColumns out = contactColumns(p);
    out << col(QStringLiteral("税号"), 1200, text(QStringLiteral("供应商税号")));
    out << bankColumns(p);
    // Unlike the customer list there is no upper limit column, and no 业务员 column above.
    out << col(QStringLiteral("付款期限"), 1200, text(QStringLiteral("付款期限")), true)
        << col(QStringLiteral("供应商流水号"), 1200, text(QStringLiteral("供应商流水号")));
    return out << totalColumns(QStringLiteral("总付款"), QStringLiteral("应付帐款"));
}

PickColumns getwldw_columns()
{
    return partnerColumns(QStringLiteral("往来单位"), QStringLiteral("往来单位"), QStringLiteral("往来单位名称"),
                          get_wldwlbmc);
}

PickColumns getwldw_browse_columns()
{
    const QString p = QStringLiteral("往来单位");
    PickColumns out = contactColumns(p);
    out << col(QStringLiteral("税号"), 1200, text(QStringLiteral("往来单位税号")));
    out << bankColumns(p);
    // This list does not use totalColumns: it reads 收入 and 支出 and derives the balance from them.
    out << col(QStringLiteral("支出"), 1200, money(QStringLiteral("支出")), true)
        << col(QStringLiteral("收入"), 1200, money(QStringLiteral("收入")), true)
        << col(QStringLiteral("应收款"), 1200,
               [](const dao::Recordset& rs) {
                   // 收入 300 and 支出 500 give -200. The two opening amounts that follow are shown
                   // but not added in.
                   return money(rs.field(QStringLiteral("收入")).toMoney() - rs.field(QStringLiteral("支出")).toMoney());
               },
               true)
        << col(QStringLiteral("期初支出"), 1200, money(QStringLiteral("期初支出")), true)
        << col(QStringLiteral("期初收入"), 1200, money(QStringLiteral("期初收入")), true);
    return out;
}

QString picker_row(int n, const dao::Recordset& rs, const PickColumns& columns, const PickColumns& browse)
{
    // The number fills the first cell, the one whose column has no function.
    QString row = QString::number(n);
    for (const PickColumns* list : {&columns, &browse})
        for (const PickColumn& c : *list)
            if (c.value) row += '\t' + c.value(rs);
    return row;
}

PickColumns getsp_columns()
{
    // With no functions, picker_row would give just the row number for this list. Any change of
    // order must be repeated in getsp_row and getsp_total_row.
    return {col(QStringLiteral("序"), 400, {}, true),
            col(QStringLiteral("编 号"), 1000, {}),
            col(QStringLiteral("商品名称"), 2000, {}),
            col(QStringLiteral("库存量"), 1400, {}),
            col(QStringLiteral("规格型号"), 1500, {}),
            col(QStringLiteral("条形码"), 1400, {}, true),
            col(QStringLiteral("最后进货价"), 1000, {}, true)};
}

QString getsp_row(int n, const dao::Recordset& rs, const QString& stock)
{
    const QChar tab('\t');
    // Fields are read by position, so the select must keep its order. The cells use another order:
    // field 0, field 2, the stock text passed in, then fields 3, 1 and 4.
    return QString::number(n) + tab + rs.field(0).toString() + tab + rs.field(2).toString() + tab + stock + tab +
           rs.field(3).toString() + tab + rs.field(1).toString() + tab + money(rs.field(4).toMoney());
}

QString getsp_total_row(dao::Money stockSum)
{
    // Three tabs skip the first three cells and put the sum under 库存量; the three after it complete
    // the seven cells.
    return QStringLiteral("\t\t\t") + dwsl_text(stockSum) + QStringLiteral("\t\t\t");
}

} // namespace dialogs
