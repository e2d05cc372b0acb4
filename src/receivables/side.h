#pragma once
// 应收与应付两边：客户与批发单、供应商与进货单。两边的窗口是同一个类，按这里的表名、字段名与文字工作。
#include "platform/dao/money.h"
#include "reportframe/report_window.h"
#include <QString>

namespace receivables {

enum class Side { Receivable, Payable };

struct SideText {
    report::Partner partner;
    QString kind;        // 单位类型：客户 / 供应商
    QString head;        // 批发总表 / 进货总表
    QString key;         // 批发单编号 / 进货单编号
    QString partnerField;// 客户编号 / 供应商编号
    QString serial;      // 客户流水号 / 供应商流水号
    QString due;         // 应收款 / 应付款（单据的未结金额，也是月结存表的名字与字段）
    QString term;        // 收款期限 / 付款期限
    QString docName;     // 批发单 / 进货单
    QString codeTitle;   // 客户编号 / 供应商编号
    QString nameTitle;   // 客户名称 / 供应商名称
    QString plural;      // 客户 / 供应商（“隐藏本期无发生额的…”、“请先选中…。”）
};

const SideText& side_text(Side s);
// 两边各自的一段文字（窗口名、标题、列名）
inline QString by_side(Side s, const char* receivable, const char* payable)
{
    return QString::fromUtf8(s == Side::Receivable ? receivable : payable);
}

// 缓存的客户或供应商列表（1..count）
int partner_count(Side s);
const QString& partner_code(Side s, int i);
const QString& partner_name(Side s, int i);
const QString& partner_category(Side s, int i);
QString category_name(Side s, const QString& code);   // get_khlbmc / get_gyslbmc
QString name_of(Side s, const QString& code);         // get_khmc / get_gysmc
// 编号对应的列表序号（不分大小写，第一个）；没有时 0
int find_partner(Side s, const QString& code);

// 缓存的运行合计：总金额、总收（付）款、总去零金额、未分配款
struct PartnerTotals {
    dao::Money zje, paid, zqlje, wfpk;
};
PartnerTotals partner_totals(Side s, int i);

} // namespace receivables
