/*
 * Builds a Money from a UTF-8 literal by way of Money::fromString.
 */
#pragma once
// 测试里写金额：m("12.50")
#include "platform/dao/money.h"

inline dao::Money m(const char* s) { return dao::Money::fromString(QString::fromUtf8(s)); }
