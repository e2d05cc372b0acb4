#pragma once
// 期初单据：[批发总表] / [进货总表] 里流水号、当日流水号都为 0、备注为 kOpeningRemark 的行。
// 期初应收应付录入时写；年结存删掉原有的，给有余额的单位各写一张，日期是年结存的月份的最后一天。
#include <QString>

inline const QString kOpeningRemark = QStringLiteral("期初建帐");
