/*
 * Offers the code and name translations that forms, reports and saving code share, so callers need
 * not know the list types behind them. A form looks up a code when a name is typed, keeps it, and
 * passes both to a confirm function when saving.
 */
#pragma once
// 代码与名称互查：只读内存里的列表。两边转大写后比较（不去空格），第一个相等的条目胜出，
// 没有时给空文本。每个列表按需建索引（lists.h），平均 O(1)，结果与逐条查找相同。
// 名称 → 代码（键入的名称）：列表里没有时先从表里重新载入一次再找（CachedList::findTyped）。
// 报表每行都查的客户、供应商名称给出列表里的文字本身（不复制），到列表下一次改动或载入为止有效，要留着用时复制一份。
#include "data/lists.h"
#include "data/typed_partner.h"
#include <QString>
#include <QStringList>
#include <optional>

// The reference is cheap per report row but ends with the next list change; assign it to a QString
// to keep it.
const QString& get_gysmc(const QString& code);   // 供应商编号 → 供应商
QString get_gysbh(const QString& name);     // 供应商 → 供应商编号
const QString& get_khmc(const QString& code);    // 客户编号 → 客户
// 一批客户编号 → 客户（按编号取，不分大小写）；客户索引还没建时只为这几个编号走一遍列表
lists::BatchLookup get_khmcs(const QStringList& codes);
QString get_khbh(const QString& name);      // 客户 → 客户编号
// An unknown customer and a customer without a salesperson both give empty text.
QString get_kh_ywy(const QString& code);    // 客户编号 → 客户业务员（业务员编号）
QString get_ywymc(const QString& code);     // 业务员编号 → 业务员
QString get_ywybh(const QString& name);     // 业务员 → 业务员编号
QString get_splbbh(const QString& name);    // 商品类别名称 → 类别编号
QString get_splbmc(const QString& code);
QString get_khlbbh(const QString& name);    // 客户类别
QString get_khlbmc(const QString& code);
QString get_gyslbbh(const QString& name);   // 供应商类别
QString get_gyslbmc(const QString& code);
QString get_kjkmbh(const QString& name);    // 会计科目
QString get_kjkmmc(const QString& code);

// 保存时在保存的事务里再认一次键入的名称（lists::confirmTyped）：code 是键入时认出的代码；给出表里现在
// 叫这个名称的代码（别的电脑改了名、删了时重新载入列表再找），没有时空文字
QString confirm_khbh(const QString& name, const QString& code);
// Empty text means the name no longer matches a supplier, so the caller must test for it before
// storing the code.
QString confirm_gysbh(const QString& name, const QString& code);
QString confirm_ywybh(const QString& name, const QString& code);
QString confirm_kjkmbh(const QString& name, const QString& code);

// 键入的客户、供应商在表里现在是哪一行（lists::confirmTypedRow）；认不出时无值
std::optional<lists::PartnerRow> confirm_kh(const lists::TypedPartner& typed);
// Test the optional before using the row.
std::optional<lists::PartnerRow> confirm_gys(const lists::TypedPartner& typed);
