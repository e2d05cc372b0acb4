// 表格：500,000 行 × 10 列，经 addItem 与经 textMatrix 填入（报表的做法：先关 redraw），
// 排序一次，滚动；同一次运行里与普通的 QStandardItemModel 填同样的行比较，并给出内存峰值。
#include "platform/grid/flexgrid.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using platform::FlexGrid;

static const int N = 500000;
static const int C = 10;

// 各列的文字：编号、名称、规格、单位、数量、单价、金额、日期、备注
static QString cell(int i, int c)
{
    // Text depends on the row and column numbers alone, so each way of filling gets identical data
    // and runs can be repeated.
    static const QString dates[] = {"2024-01-15", "2024-02-03", "2024-03-28", "2024-04-09", "2024-05-30"};
    switch (c) {
    case 0: return QString::number(i + 1);
    case 1: return QStringLiteral("SP") + QString::number(100000 + i * 7919 % N);
    case 2: return QStringLiteral("商品名称") + QString::number(i % 9973);
    case 3: return QStringLiteral("规格") + QString::number(i % 37);
    case 4: return QStringLiteral("个");
    case 5: return QString::number(i % 1000);
    case 6: return QString::number((i % 5000) / 100.0, 'f', 2);
    // Quantity times price, from the same formulas as the two columns before it: row 1234 has
    // quantity 234 and price 12.34, so 2887.56.
    case 7: return QString::number((i % 1000) * ((i % 5000) / 100.0), 'f', 2);
    case 8: return dates[i % 5];
    // Rows divisible by three get a remark and the others an empty cell, so the grid also has to
    // deal with blanks.
    default: return i % 3 ? QString() : QStringLiteral("备注");
    }
}

// One row as addItem takes it: cells parted by tabs, with none before the first, so ten cells have
// nine tabs. The reserve avoids growing the string again and again.
static QString tabbedRow(int i)
{
    QString s;
    s.reserve(96);
    for (int c = 0; c < C; ++c) {
        if (c) s += '\t';
        s += cell(i, c);
    }
    return s;
}

// A peak for the whole process, in MB from the KiB that Linux reports; it never goes down, so the
// order of the tests decides what a reading means.
static long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Row 0 holds the headings, so data starts at row 1 and the last data row is N.
static std::unique_ptr<FlexGrid> header()
{
    auto g = std::make_unique<FlexGrid>();
    g->setCols(C);
    g->setRows(1);
    for (int c = 0; c < C; ++c) g->setTextMatrix(0, c, QStringLiteral("列%1").arg(c));
    return g;
}

// Reads the timer without restarting it; each test has to call start itself.
static double seconds(QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept, so the same run can be watched on a
    // real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer t;
    std::printf("rows=%d cols=%d\n", N, C);

    // 造数据本身的时间（两边的填充都含这一份）
    t.start();
    // The total length is printed below, which keeps the texts from being built for nothing.
    qsizetype sink = 0;
    for (int i = 0; i < N; ++i) sink += tabbedRow(i).size();
    const double making = seconds(t);
    std::printf("making the row texts         %7.3f s  (%lld chars)\n", making, (long long)sink);

    double addItemFill = 0, matrixFill = 0;
    {
        // The block destroys this grid before the next one is filled, so the two are never in
        // memory together.
        auto g = header();
        t.start();
        g->setRedraw(false);
        for (int i = 0; i < N; ++i) g->addItem(tabbedRow(i));
        g->setRedraw(true);
        // Read after redraw is on again, so whatever the grid put off until then is counted.
        addItemFill = seconds(t);
        std::printf("FlexGrid addItem fill        %7.3f s\n", addItemFill);

        g->resize(900, 600);
        g->show();
        // Lets the first showing happen before the timer starts, so that scrolling alone is
        // measured.
        QCoreApplication::processEvents();
        t.start();
        for (int k = 0; k < 200; ++k) {
            // Jumps about instead of moving row by row, so each step paints other rows: k = 5
            // gives 523645 % 500000 = 23645, and adding 1 for the heading makes row 23646.
            g->setTopRow(1 + (k * 104729) % N);
            // repaint draws at once, while update would merge the requests and leave most of the
            // 200 steps unpainted.
            g->view()->viewport()->repaint();
        }
        std::printf("FlexGrid 200 scroll+repaint  %7.3f s  top row %d\n", seconds(t), g->topRow());

        t.start();
        g->setCol(7);
        g->sort(platform::flexSortNumericAscending);
        std::printf("FlexGrid numeric sort (col 7) %6.3f s  first=%s last=%s\n", seconds(t),
                    qPrintable(g->textMatrix(1, 7)), qPrintable(g->textMatrix(N, 7)));
        t.start();
        // Col and ColSel mark the range of key columns, here 2 and 3, and so replace the single
        // column 7 of the sort before.
        g->setCol(2);
        g->setColSel(3);
        g->sort(platform::flexSortStringNoCaseAscending);
        std::printf("FlexGrid text sort (cols 2-3) %6.3f s  first=%s\n", seconds(t), qPrintable(g->textMatrix(1, 2)));
    }
    {
        auto g = header();
        t.start();
        g->setRedraw(false);
        // One row more than the data, for the heading; all rows exist before the first cell is
        // set.
        g->setRows(N + 1);
        for (int i = 0; i < N; ++i)
            for (int c = 0; c < C; ++c) g->setTextMatrix(i + 1, c, cell(i, c));
        g->setRedraw(true);
        matrixFill = seconds(t);
        std::printf("FlexGrid textMatrix fill     %7.3f s\n", matrixFill);
    }
    // Has to be read before the QStandardItemModel is filled, as the peak would include that model
    // afterwards.
    const long gridPeak = peakMb();
    std::printf("peak memory after the grid   %7ld MB\n", gridPeak);

    double standardFill = 0;
    {
        QStandardItemModel model(0, C);
        t.start();
        for (int i = 0; i < N; ++i) {
            QList<QStandardItem*> items;
            items.reserve(C);
            // appendRow hands the items over to the model, which deletes them with itself.
            for (int c = 0; c < C; ++c) items << new QStandardItem(cell(i, c));
            model.appendRow(items);
        }
        standardFill = seconds(t);
        std::printf("QStandardItemModel fill      %7.3f s\n", standardFill);
    }
    std::printf("speed-up incl. making texts: addItem %.1fx, textMatrix %.1fx\n", standardFill / addItemFill,
                standardFill / matrixFill);
    // Takes the cost of making the texts off both sides: with 1 s of making, a 5 s model and a 3 s
    // grid the speed-up is 4 / 2 = 2.0 instead of 1.7.
    std::printf("speed-up of the fills alone: addItem %.1fx, textMatrix %.1fx\n",
                (standardFill - making) / (addItemFill - making), (standardFill - making) / (matrixFill - making));
    std::printf("peak memory of the whole run %7ld MB\n", peakMb());
    return 0;
}
