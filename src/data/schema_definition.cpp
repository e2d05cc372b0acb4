/*
 * Reduces SQL text to a form in which statements that differ in layout, comments, ASCII letter
 * case or name quoting compare equal as strings. sqlTokens cuts the text into tokens and joined
 * writes a run of them back in one spelling. normalisedSql does this for a whole statement, while
 * parseTable walks the same tokens to split a CREATE TABLE into columns, constraints and trailing
 * options, giving nullopt when the shape doesn't fit.
 */
#include "data/schema_definition.h"
#include <algorithm>

namespace schema {

namespace {

// The kind keeps a keyword apart from a quoted name with the same letters: isKeyword accepts a
// Word alone, isName takes both.
struct SqlToken {
    enum Kind { Word, Quoted, Literal, Punct } kind;
    QString text;   // 名称与关键字：小写，不带引号；常量：原样
};

// SQLite 的名称只按 ASCII 不分大小写
QString asciiLower(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    return s;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80; }

// 引号里的一段（两个引号算一个），i 在开头的引号上；返回结尾的引号之后
qsizetype quotedEnd(const QString& sql, qsizetype i, QChar close)
{
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == close) {
            // A doubled quote stands for one quote character, so 'a''b' is a single token.
            // Brackets have no such escape and end at the first ].
            if (close != QLatin1Char(']') && j + 1 < sql.size() && sql[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

QList<SqlToken> sqlTokens(const QString& sql)
{
    QList<SqlToken> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype end = quotedEnd(sql, i, c);
            out.append({SqlToken::Literal, sql.mid(i, end - i)});
            i = end;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = quotedEnd(sql, i, close);
            QString name = sql.mid(i + 1, end - i - 2);
            if (close != QLatin1Char(']')) name.replace(QString(2, close), QString(close));
            out.append({SqlToken::Quoted, asciiLower(name)});
            i = end;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype j = i + 1;
            // A sign belongs to the number just after an e, so 1e-5 is one token while 1-5 stops
            // before the minus.
            while (j < n && (isNameChar(sql[j]) || sql[j] == QLatin1Char('.')
                             || ((sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')) && (sql[j - 1] == QLatin1Char('e') || sql[j - 1] == QLatin1Char('E')))))
                ++j;
            out.append({SqlToken::Literal, asciiLower(sql.mid(i, j - i))});
            i = j;
        } else if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
            // This branch must come before the one for names, or x'AB' would split into the word x
            // and a string. Hex digits ignore case, so this literal can be lowered.
            const qsizetype end = quotedEnd(sql, i + 1, QLatin1Char('\''));
            out.append({SqlToken::Literal, asciiLower(sql.mid(i, end - i))});
            i = end;
        } else if (isNameChar(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            out.append({SqlToken::Word, asciiLower(sql.mid(i, j - i))});
            i = j;
        } else {
            out.append({SqlToken::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

bool isName(const SqlToken& t) { return t.kind == SqlToken::Word || t.kind == SqlToken::Quoted; }
bool isPunct(const SqlToken& t, char c) { return t.kind == SqlToken::Punct && t.text == QLatin1Char(c); }
bool isKeyword(const SqlToken& t, const char* word) { return t.kind == SqlToken::Word && t.text == QLatin1String(word); }

// 名称不论带不带引号都写成一种样子
QString joined(QList<SqlToken>::const_iterator from, QList<SqlToken>::const_iterator to)
{
    // Keywords get quotes too, since a Word may be either: [Name] TEXT becomes "name" "text". A
    // quote inside a name is doubled to keep its end unambiguous.
    QStringList parts;
    for (auto t = from; t != to; ++t)
        parts << (isName(*t) ? QLatin1Char('"') + QString(t->text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"')
                             : t->text);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// IF NOT EXISTS and a final semicolon stay in the result, so either one makes two statements
// differ.
QString normalisedSql(const QString& sql)
{
    const QList<SqlToken> tokens = sqlTokens(sql);
    return joined(tokens.cbegin(), tokens.cend());
}

std::optional<TableDefinition> parseTable(const QString& sql)
{
    const QList<SqlToken> t = sqlTokens(sql);
    qsizetype i = 0;
    const auto keyword = [&](const char* word) {
        // Advances only on a match, so a failed test for an optional word leaves the position
        // unchanged.
        if (i < t.size() && isKeyword(t[i], word)) return ++i, true;
        return false;
    };
    if (!keyword("create") || !keyword("table")) return std::nullopt;
    if (keyword("if") && !(keyword("not") && keyword("exists"))) return std::nullopt;
    if (i + 2 < t.size() && isName(t[i]) && isPunct(t[i + 1], '.')) i += 2;   // 库名.表名
    if (i + 1 >= t.size() || !isName(t[i]) || !isPunct(t[i + 1], '(')) return std::nullopt;
    TableDefinition d;
    d.name = t[i].text;
    i += 2;

    // The first token of an element decides what it is. A column named "check" in quotes is
    // Quoted, not a Word, and so counts as a column.
    static const char* const constraintWords[] = {"constraint", "primary", "unique", "check", "foreign"};
    int depth = 0;
    qsizetype start = i;
    // In a DECIMAL(10,2), b INT the comma at depth 1 is passed over and the one at depth 0 ends
    // the first element. A closing bracket at depth 0 ends the whole body.
    for (; i < t.size(); ++i) {
        if (isPunct(t[i], '(')) {
            ++depth;
            continue;
        }
        const bool close = isPunct(t[i], ')');
        if (close && depth > 0) {
            --depth;
            continue;
        }
        if (!close && !(depth == 0 && isPunct(t[i], ','))) continue;
        // Rejects an empty element, as in () or after a trailing comma, which also ensures that
        // from points at a real token.
        if (start == i) return std::nullopt;
        const auto from = t.cbegin() + start, to = t.cbegin() + i;
        const bool constraint = std::any_of(std::begin(constraintWords), std::end(constraintWords),
                                            [&](const char* w) { return isKeyword(*from, w); });
        if (constraint)
            d.constraints << joined(from, to);
        else
            d.columns.append({from->text, joined(from, to)});
        start = i + 1;
        // Leaves i on the closing bracket, so the options begin at i + 1.
        if (close) break;
    }
    if (i >= t.size()) return std::nullopt;    // 没有右括号
    d.options = joined(t.cbegin() + i + 1, t.cend());
    return d;
}

} // namespace schema
