/*
 * Helpers for tests that print and export for real. A test puts a script or the built tiber_prn
 * into the program folder, printAndExport drives the print window and collects the PDF text and
 * the worksheet cells in a Printout, and expectEveryVisibleColumn compares that with the grid it
 * came from. The files are read through the command line tools unzip and pdftotext, so a missing
 * or unreadable file shows up as empty text or an empty map, not as an error.
 */
#pragma once
// 测试用的打印程序：程序文件夹里代替 tiber_prn 的脚本，或构建出来的真的 tiber_prn；读它写的 PDF 与 .xlsx；
// 窗口把表格交给打印窗口后，打到“PDF 文件”、导出 .xlsx，查每个可见列都在里面。
#include "platform/grid/flexgrid.h"
#include "print/frmprn.h"
#include "print/frmprn_data.h"
#include "print/prn_job.h"
#include "support/uiscript.h"
#include "support/widgets.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

namespace printtest {

// 写一个 sh 脚本当打印程序（在程序文件夹里运行）；缺省马上成功结束
inline void fakePrintProgram(const QString& body = QStringLiteral("exit 0"))
{
    QFile f(prn_program_path());
    // Removing the old file first means the script starts as a new one, with neither the content
    // nor the permissions of an earlier program.
    f.remove();
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    // A newly written file is not executable; without this bit the script could not be started as
    // a program.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// 构建的 bin 文件夹（测试程序旁的 ../bin）
inline QString builtBin() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"); }

// 程序文件夹里放上真的打印程序与缺省模板（复制：它按自己所在的文件夹找打印数据）
inline void installPrintProgram(const QString& folder)
{
    // QFile::copy does not overwrite, so a tiber_prn or template already in the folder stays as it
    // is.
    QFile::copy(builtBin() + QStringLiteral("/tiber_prn"), folder + QStringLiteral("/tiber_prn"));
    QFile(folder + QStringLiteral("/tiber_prn")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& t : QDir(builtBin()).entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(builtBin() + '/' + t, folder + '/' + t);
}

// .xlsx 里的一个部分（如 "xl/worksheets/sheet1.xml"）
inline QString sheetText(const QString& xlsx, const QString& part)
{
    QProcess unzip;
    // With -p unzip writes the part to standard output, so nothing is unpacked to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// 工作表里的格子：引用（如 "B3"）→ 文字；数的格子前面加 "#"
inline QMap<QString, QString> sheetCells(const QString& xlsx)
{
    QXmlStreamReader x(sheetText(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QMap<QString, QString> cells;
    // Reference and type are kept from the c element until its t or v child is reached, since the
    // text stands in the child and the position in the parent.
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
        } else if (x.name() == u"t") {
            cells[ref] = x.readElementText();
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // A cell without a type, or with type n, holds a number: 12.5 is stored as #12.5,
            // while a cell whose text is 12.5 stays without the mark. This lets a test tell a
            // figure from text that looks like one.
            cells[ref] = type.isEmpty() || type == u"n" ? "#" + v : v;
        }
    }
    return cells;
}

// 工作表里格子的数字格式：引用 → 格式串（"0.00"、"0.0%" …；常规为空）
inline QMap<QString, QString> sheetFormats(const QString& xlsx)
{
    // These ids are predefined by the format and need not be listed in styles.xml, so they are set
    // beforehand; formats defined in the file are added to them.
    static const QMap<int, QString> builtIn{{1, "0"}, {2, "0.00"}, {9, "0%"}, {10, "0.00%"}};
    QMap<int, QString> codes = builtIn;           // numFmtId → 格式串
    QList<int> xfs;                               // 格子样式号 → numFmtId
    QXmlStreamReader styles(sheetText(xlsx, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        // xf elements also occur in cellStyleXfs. Only those inside cellXfs may be counted,
        // because a cell's style number is an index into that list.
        if (styles.isEndElement() && styles.name() == u"cellXfs") inCellXfs = false;
        if (!styles.isStartElement()) continue;
        const QXmlStreamAttributes a = styles.attributes();
        if (styles.name() == u"numFmt") codes[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        else if (styles.name() == u"cellXfs") inCellXfs = true;
        else if (inCellXfs && styles.name() == u"xf") xfs << a.value("numFmtId").toInt();
    }
    QMap<QString, QString> formats;
    QXmlStreamReader sheet(sheetText(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement() || sheet.name() != u"c") continue;
        const int xf = sheet.attributes().value("s").toInt();
        // Two lookups: with s = 2 and xfs[2] = 10 the result is 0.00%. A cell without s uses style
        // 0, and an id without a known code gives an empty string.
        formats[sheet.attributes().value("r").toString()] = codes.value(xfs.value(xf));
    }
    return formats;
}

// PDF 的文字：layout 时按版面排（列对得齐），否则按画的次序（一格折成几行的字连在一起）
inline QString pdfText(const QString& pdf, bool layout = true)
{
    QProcess p;
    // The final - sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {layout ? QStringLiteral("-layout") : QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Printout {
    QString pdf;                       // pdftotext -layout 读出的文字
    QString pdfWords;                  // 按画的次序读出、去掉空白的文字：折了行的表头连在一起
    QMap<QString, QString> sheet;      // .xlsx 的格子（sheetCells）
};

// press 让窗口把表格交给打印窗口；在打印窗口里打到“PDF 文件”再导出 .xlsx（程序文件夹里须有真的打印程序）
inline Printout printAndExport(testsupport::UiScript& ui, const QString& folder, const std::function<void()>& press)
{
    const QString pdf = folder + QStringLiteral("/打印.pdf"), xlsx = folder + QStringLiteral("/导出.xlsx");
    // Files left from an earlier call must not be taken for the result of this one.
    QFile::remove(pdf);
    QFile::remove(xlsx);
    // The answers are queued in the order they will be needed: the print window first, then the
    // path asked for by cmdprn, then the one asked for by cmdouttoexcel. All of this has to stand
    // before press(), which opens the window.
    ui.answerModal([](QWidget* w) {
          testsupport::choose(w, QStringLiteral("cmbprinter"), kPdfPrinter);
          testsupport::click(w, QStringLiteral("cmdprn"));
          testsupport::click(w, QStringLiteral("cmdouttoexcel"));
          return 0;
      })
        .answerText(pdf)
        .answerText(xlsx);
    press();
    // An answer left in the queue means that a window or a file question never came up.
    EXPECT_EQ(ui.pending(), 0);
    QString words = pdfText(pdf, false);
    words.remove(QRegularExpression(QStringLiteral("\\s")));
    return {pdfText(pdf), words, sheetCells(xlsx)};
}

// 每个可见列（宽度大于 15 缇）的表头文字都印出来、导出来；靠右的列里第一个数印出来，导出成数
inline void expectEveryVisibleColumn(const platform::FlexGrid& grid, const Printout& out)
{
    // ASSERT leaves only this function; the calling test goes on and is marked as failed.
    ASSERT_FALSE(out.pdf.isEmpty()) << "no PDF";
    ASSERT_FALSE(out.sheet.isEmpty()) << "no .xlsx";
    const QList<int> cols = prn_visible_cols(grid.table());
    ASSERT_LE(cols.size(), 26) << "one letter per column";
    for (int p = 0; p < cols.size(); ++p) {
        const int c = cols[p];
        // The letter follows the position among the visible columns, not the grid column: if
        // columns 0, 2 and 5 are visible, column 5 is exported as C. One letter is enough only up
        // to 26 columns, hence the check above.
        const QString letter(QChar(u'A' + p));
        QStringList column;                 // 工作表里这一列的格子
        for (auto it = out.sheet.begin(); it != out.sheet.end(); ++it)
            if (it.key().startsWith(letter) && it.key().at(1).isDigit()) column << it.value();
        for (int r = 0; r < grid.fixedRows(); ++r) {
            const QString head = grid.textMatrix(r, c).trimmed();
            if (head.isEmpty()) continue;
            // Whitespace was taken out of pdfWords, so the spaces in the heading must go too. The
            // exported cell is compared with the grid text unchanged.
            EXPECT_TRUE(out.pdfWords.contains(QString(head).remove(u' '))) << "header " << head.toStdString() << " not printed";
            EXPECT_TRUE(column.contains(grid.textMatrix(r, c))) << "header " << head.toStdString() << " not exported";
        }
        if (prn_align(grid.colAlignment(c)) != 1) continue;
        for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
            bool number = false;
            const double v = grid.textMatrix(r, c).toDouble(&number);
            if (!number) continue;
            EXPECT_TRUE(out.pdfWords.contains(grid.textMatrix(r, c).trimmed())) << "figure " << grid.textMatrix(r, c).toStdString();
            const bool exported = std::any_of(column.begin(), column.end(), [&](const QString& s) {
                // qFuzzyCompare compares relative to the size of the numbers and is of no use
                // close to 0; adding 1 to both sides makes it work for a figure of 0.
                return s.startsWith(u'#') && qFuzzyCompare(s.mid(1).toDouble() + 1, v + 1);
            });
            EXPECT_TRUE(exported) << "figure " << grid.textMatrix(r, c).toStdString() << " not exported as a number";
            break;
        }
    }
}

} // namespace printtest
