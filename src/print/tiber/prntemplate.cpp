#include "print/tiber/prntemplate.h"
#include <QFile>
#include <QXmlStreamReader>

namespace tiber {

namespace {

Qt::Alignment alignOf(QStringView a)
{
    if (a == u"center") return Qt::AlignHCenter;
    if (a == u"right") return Qt::AlignRight;
    return Qt::AlignLeft;
}

double number(const QXmlStreamAttributes& at, const char* name, double def)
{
    bool ok = false;
    double v = at.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : def;
}

TextLine readLine(QXmlStreamReader& x)
{
    TextLine l;
    const auto at = x.attributes();
    l.align = alignOf(at.value(QLatin1String("align")));
    l.size = number(at, "size", 0);
    l.bold = at.value(QLatin1String("bold")) == u"1";
    l.text = x.readElementText();
    return l;
}

// 读一个只含 <line> 的段
QList<TextLine> readLines(QXmlStreamReader& x)
{
    QList<TextLine> out;
    while (x.readNextStartElement()) {
        if (x.name() == u"line") out << readLine(x);
        else x.skipCurrentElement();
    }
    return out;
}

void readTable(QXmlStreamReader& x, Template& t)
{
    if (x.attributes().value(QLatin1String("source")) == u"grid") {
        t.table = Template::Grid;
        x.skipCurrentElement();
        return;
    }
    t.table = Template::Columns;
    while (x.readNextStartElement()) {
        if (x.name() != u"column") {
            x.skipCurrentElement();
            continue;
        }
        const auto at = x.attributes();
        Column c;
        c.field = at.value(QLatin1String("field")).toString();
        c.title = at.value(QLatin1String("title")).toString();
        c.width = number(at, "width", 20);
        c.align = alignOf(at.value(QLatin1String("align")));
        t.columns << c;
        x.skipCurrentElement();
    }
}

Template parse(QXmlStreamReader& x)
{
    Template t;
    if (!x.readNextStartElement() || x.name() != u"report") {
        x.raiseError(QStringLiteral("模板的根元素应是 <report>"));
        return t;
    }
    while (x.readNextStartElement()) {
        const auto at = x.attributes();
        const auto n = x.name();
        if (n == u"page") {
            if (at.hasAttribute(QLatin1String("paper"))) t.paper = at.value(QLatin1String("paper")).toString();
            t.pageWidth = number(at, "width", 0);
            t.pageHeight = number(at, "height", 0);
            if (at.hasAttribute(QLatin1String("orientation")))
                t.orientation = at.value(QLatin1String("orientation")).toString();
            t.margin = number(at, "margin", t.margin);
            x.skipCurrentElement();
        } else if (n == u"font") {
            if (at.hasAttribute(QLatin1String("family"))) t.fontFamily = at.value(QLatin1String("family")).toString();
            if (at.hasAttribute(QLatin1String("size"))) t.fontSize = at.value(QLatin1String("size")).toString();
            x.skipCurrentElement();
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
            t.labelColumns = qMax(1, int(number(at, "columns", 2)));
            t.labelRows = qMax(1, int(number(at, "rows", 6)));
            t.labelWidth = number(at, "width", 95);
            t.labelHeight = number(at, "height", 45);
            t.labelLines = readLines(x);
        } else {
            x.skipCurrentElement();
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
    error->clear();
    return t;
}

QString check_template_text(const QByteArray& text)
{
    QXmlStreamReader x(text);
    parse(x);
    return x.hasError() ? errorText(x) : QString();
}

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
