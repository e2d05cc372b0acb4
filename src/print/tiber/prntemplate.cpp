/*
 * Reads template XML into a Template and fills [name] placeholders in text. read_template and
 * check_template_text run the same parse(), so the editor's check applies the rules that loading
 * does. The helpers don't return errors. They raise them on the shared QXmlStreamReader, which
 * ends the reading loops, and the two entry points look at hasError() once parsing is over. Each
 * element reader has to leave the stream at the end of its own element, because
 * readNextStartElement() takes the next end tag as the end of the parent.
 */
#include "print/tiber/prntemplate.h"
#include <QFile>
#include <QXmlStreamReader>

namespace tiber {

namespace {

// 属性值不对时报错（带行号），返回缺省值
void badValue(QXmlStreamReader& x, const char* name, QStringView value, const QString& expected)
{
    // The first error wins: raising again would replace its message with that of a later
    // consequence.
    if (!x.hasError())
        x.raiseError(QStringLiteral("<%1> 的属性 %2=\"%3\" 不对，应是%4")
                         .arg(x.name().toString(), QLatin1String(name), value.toString(), expected));
}

// 属性值只能是 allowed 之一；没有这个属性时给 def
QString oneOf(QXmlStreamReader& x, const char* name, const QStringList& allowed, const QString& def)
{
    const auto at = x.attributes();
    if (!at.hasAttribute(QLatin1String(name))) return def;
    const QString v = at.value(QLatin1String(name)).toString();
    // The match is exact and case-sensitive, so paper="a4" is an error and not A4.
    if (allowed.contains(v)) return v;
    badValue(x, name, v, allowed.join(QStringLiteral("、")));
    return def;
}

Qt::Alignment alignOf(QXmlStreamReader& x)
{
    const QString a = oneOf(x, "align", {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")},
                            QStringLiteral("left"));
    if (a == u"center") return Qt::AlignHCenter;
    if (a == u"right") return Qt::AlignRight;
    return Qt::AlignLeft;
}

// 正数属性（毫米、磅、行列数；zeroOk 时可以是 0）；没有时给 def，不对时报错
double number(QXmlStreamReader& x, const char* name, double def, bool zeroOk = false)
{
    const auto at = x.attributes();
    // A missing attribute returns def unchecked, so a default of 0 can mean "not given". Without
    // zeroOk a written size="0" is still refused.
    if (!at.hasAttribute(QLatin1String(name))) return def;
    bool ok = false;
    const double v = at.value(QLatin1String(name)).toDouble(&ok);
    if (ok && (v > 0 || (zeroOk && v == 0))) return v;
    badValue(x, name, at.value(QLatin1String(name)), zeroOk ? QStringLiteral("不小于 0 的数") : QStringLiteral("正数"));
    return def;
}

void unknownElement(QXmlStreamReader& x)
{
    if (!x.hasError()) x.raiseError(QStringLiteral("不认识的元素 <%1>").arg(x.name().toString()));
}

TextLine readLine(QXmlStreamReader& x)
{
    TextLine l;
    // Attributes are read first, since readElementText() moves on to the end tag, where
    // attributes() is empty.
    l.align = alignOf(x);
    l.size = number(x, "size", 0);
    l.bold = oneOf(x, "bold", {QStringLiteral("0"), QStringLiteral("1")}, QStringLiteral("0")) == u"1";
    if (x.hasError()) return l;
    // By default this raises an error on a child element, so a line holds plain text only.
    l.text = x.readElementText();
    return l;
}

// 读一个只含 <line> 的段
QList<TextLine> readLines(QXmlStreamReader& x)
{
    QList<TextLine> out;
    while (!x.hasError() && x.readNextStartElement()) {
        if (x.name() == u"line") out << readLine(x);
        else unknownElement(x);
    }
    return out;
}

void readTable(QXmlStreamReader& x, Template& t)
{
    // With no source attribute this gives an empty string and the table is read as a list of
    // columns; a source other than "grid" is an error.
    if (oneOf(x, "source", {QStringLiteral("grid")}, {}) == u"grid") {
        t.table = Template::Grid;
        // A grid takes its columns from the job data, so content inside the element is ignored.
        x.skipCurrentElement();
        return;
    }
    t.table = Template::Columns;
    while (!x.hasError() && x.readNextStartElement()) {
        if (x.name() != u"column") {
            unknownElement(x);
            return;
        }
        const auto at = x.attributes();
        Column c;
        c.field = at.value(QLatin1String("field")).toString();
        c.title = at.value(QLatin1String("title")).toString();
        c.width = number(x, "width", 20);
        c.align = alignOf(x);
        t.columns << c;
        // Moves to </column>. Without it the loop would take that tag for the end of the table and
        // stop after the first column.
        if (!x.hasError()) x.skipCurrentElement();
    }
}

Template parse(QXmlStreamReader& x)
{
    Template t;
    if (!x.readNextStartElement() || x.name() != u"report") {
        x.raiseError(QStringLiteral("模板的根元素应是 <report>"));
        return t;
    }
    while (!x.hasError() && x.readNextStartElement()) {
        const auto at = x.attributes();
        const auto n = x.name();
        if (n == u"page") {
            // Passing the current value as the default keeps the Template's initial setting when
            // the attribute is absent.
            t.paper = oneOf(x, "paper", {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"), QStringLiteral("Letter")},
                            t.paper);
            t.pageWidth = number(x, "width", 0);
            t.pageHeight = number(x, "height", 0);
            t.orientation = oneOf(x, "orientation", {QStringLiteral("portrait"), QStringLiteral("landscape"), QStringLiteral("job")},
                                  t.orientation);
            t.margin = number(x, "margin", t.margin, true);
            if (!x.hasError()) x.skipCurrentElement();
        } else if (n == u"font") {
            if (at.hasAttribute(QLatin1String("family"))) t.fontFamily = at.value(QLatin1String("family")).toString();
            if (at.hasAttribute(QLatin1String("size"))) {
                t.fontSize = at.value(QLatin1String("size")).toString();
                // The size stays text because "job" is resolved later. number() is called just for
                // its error check and its result is dropped.
                if (t.fontSize != u"job") number(x, "size", 10);
            }
            if (!x.hasError()) x.skipCurrentElement();
        } else if (n == u"title") {
            t.title = readLines(x);
        } else if (n == u"header") {
            t.header = readLines(x);
        } else if (n == u"footer") {
            t.footer = readLines(x);
        } else if (n == u"pagefooter") {
            t.pageFooter = readLines(x);
        } else if (n == u"table") {
            readTable(x, t);
        } else if (n == u"labels") {
            t.table = Template::Labels;
            // number() accepts fractions, and 0.5 becomes 0 as an int; qMax keeps at least one
            // label per page in each direction.
            t.labelColumns = qMax(1, int(number(x, "columns", 2)));
            t.labelRows = qMax(1, int(number(x, "rows", 6)));
            t.labelWidth = number(x, "width", 95);
            t.labelHeight = number(x, "height", 45);
            if (!x.hasError()) t.labelLines = readLines(x);
        } else {
            unknownElement(x);
        }
    }
    return t;
}

QString errorText(const QXmlStreamReader& x)
{
    return QStringLiteral("第 %1 行第 %2 列：%3").arg(x.lineNumber()).arg(x.columnNumber()).arg(x.errorString());
}

} // namespace

Template read_template(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("打不开模板文件 %1：%2").arg(path, f.errorString());
        return {};
    }
    QXmlStreamReader x(&f);
    Template t = parse(x);
    if (x.hasError()) {
        *error = QStringLiteral("模板文件 %1 有错，%2").arg(path, errorText(x));
        return {};
    }
    // An empty error is the sign of success that run_job tests, so text left from earlier must go.
    error->clear();
    return t;
}

QString check_template_text(const QByteArray& text)
{
    QXmlStreamReader x(text);
    parse(x);
    return x.hasError() ? errorText(x) : QString();
}

// Copies text and replaces each [name] in one pass from left to right; values from lookup are not
// expanded again. With a = 7, "No [a][b" gives "No 7[b": the first pair is replaced and pos
// becomes 6, then no closing bracket is found and the rest is copied as it stands.
QString expand(const QString& text, const std::function<QString(const QString&)>& lookup)
{
    QString out;
    int pos = 0;
    while (pos < text.size()) {
        int open = text.indexOf('[', pos);
        int close = open < 0 ? -1 : text.indexOf(']', open + 1);
        if (close < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        out += lookup(text.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return out;
}

} // namespace tiber
