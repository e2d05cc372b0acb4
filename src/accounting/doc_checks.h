#pragma once
// 会计单据（凭证、收款单、付款单、费用与收入、单据结算）保存时共用的几步：提示、日期与结帐月份的检查、
// 子过程失败或重读的数已变时整体回滚、红冲的标记。
#include "data/typed_partner.h"
#include "platform/dao/dao.h"
#include <QDate>
#include <QString>
#include <optional>

inline const QString kHcMark = QStringLiteral(":红冲:");

// 提示框：OK 按钮，标题“提示”
void doc_tell(const QString& text);

// 日期框的文字：空或不是日期时提示“增加失败”“日期有误，请查对！”并无值
std::optional<QDate> doc_date(const QString& text);

// 单据日期不早于第一个未结帐月份的第一天；早了提示并为假（没有结帐过的月份时都行）
bool doc_after_closed_month(const QDate& rq);

// 某行的科目（或单位）名称已认不出代码时的提示：“增加失败”与第几行的哪个名称（名称为空时说明细科目在本机
// 找不到）
QString doc_missing_text(size_t row, const QString& name);

// 保存的事务里再认一次键入的单位名称（按单位类型，lookups.h 的 confirm_khbh 等）：给出表里现在叫这个名称的
// 编号，没有时空文字；不认得的单位类型给出 dwbh 原样
QString confirm_dwbh(const QString& dwlx, const QString& dwmc, const QString& dwbh);
// 键入的单位（编号或名称，按单位类型）在表里现在是哪一行（lists::confirmTypedRow）；认不出或不认得的单位类型时无值
std::optional<lists::PartnerRow> confirm_dw(const QString& dwlx, const lists::TypedPartner& typed);

// 确认时键入的单位现在是哪一行（confirm_dw），认出时 dwbh、dwmc 得到它（已在别处改动时也是，窗口按它显示两个框）：
// 认不出时提示资料里没有它（lists::notOnFileText）；键入的名称已不是键入时编号框显示的那一行的（别处改了名）时
// 提示“已在别处改动，没有保存”；这两样为假
bool doc_partner(const QString& dwlx, const lists::TypedPartner& typed, QString& dwbh, QString& dwmc);
// 保存的事务里再认一次：还得是确认时认出的编号 meant（不分大小写）、键入时显示的那一行，给出表里的编号；
// 认不出或已是另一行时抛出 SaveRefused（资料里没有、已在别处改动）。now 不空时得到认出的那一行（已是另一行时也给）
QString doc_partner_still(const QString& dwlx, const lists::TypedPartner& typed, const QString& meant,
                          lists::PartnerRow* now = nullptr);

// 子过程（记帐、科目标记）失败：它已提示并撤销了自己的一层；抛出它让整个保存回滚
struct CalleeFailed {};
inline void posted(bool ok)
{
    if (!ok) throw CalleeFailed{};
}

// 保存的事务里重读的数已不是窗口读取时的样子：抛出它让整个保存回滚，回滚后提示 text
struct SaveRefused {
    QString text;
};

// 能不能红冲 table 里系统单据号为 stdjh 的单据：不在、已红冲过（备注里有 kHcMark）或本身是红冲单时
// 给出不能红冲的消息；能时无值。备注为 Null 的单据没红冲过
std::optional<QString> reversal_refusal(dao::Database& db, const QString& table, qint64 stdjh);

// 红冲：能红冲时在原单的备注后面加上 kHcMark（备注留着）；否则抛出 SaveRefused。在保存的事务里调用
void mark_reversed(dao::Database& db, const QString& table, qint64 stdjh);
