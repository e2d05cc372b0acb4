/*
 * The overloads sit in the global namespace because gtest finds PrintTo by argument-dependent
 * lookup, and that is where the Qt types live. A list prints as [a | b].
 */
#pragma once
// gtest 失败信息里把 QString 印成文字（而不是字节）
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
