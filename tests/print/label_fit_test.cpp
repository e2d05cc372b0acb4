// 标价签上名称长的商品：条形码的条和一行名称的标签上一样高，名称变小或截短；印到纸上每张都扫得出来。
#include "print/tiber/prntemplate.h"
#include "print/tiber/tiber.h"
#include "fixtures/databases.h"
#include "printprogram.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// 12 位数字加上校验位
QString withCheckDigit(const QString& twelve)
{
    // The weights 1 and 3 alternate, starting with 1 at index 0. For 690123450000 the sum is
    // 6+27+0+3+2+9+4+15 = 66, so the digit is 10 - 6 = 4. The outer % 10 turns 10 into 0 when the
    // sum is a multiple of ten.
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += twelve[i].digitValue() * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

struct Goods {
    QString name, spec;
};

// 第一张是名称一行的标签，后面的名称与规格越来越长
const Goods kGoods[] = {
    {"矿泉水", "550ml"},
    {"康师傅经典红烧牛肉面五连包超值家庭装附赠精美餐具", "5×105g"},
    {"农夫山泉天然饮用水（适合婴幼儿冲调奶粉）家庭装大桶水十九升配送上门押金另计每桶二十元空桶可退", "19L"},
    {"SUPERLONGIMPORTEDPRODUCTNAMEWITHOUTANYSPACESATALLFORTESTINGTHELABELLAYOUT", "1pc"},
    {"进口特级初榨橄榄油西班牙原装进口冷压工艺礼盒装两瓶", "500ml×2瓶/盒 玻璃瓶装 避光保存 开封后请于三个月内食用完毕"},
    {QString("名称很长的商品").repeated(20),
     "规格也很长的规格也很长的规格也很长的规格也很长的规格也很长的规格也很长的"},
};
constexpr int kLabels = int(std::size(kGoods));

// 一张标签里条形码的条：条数与最矮的条有多高（像素）。从最长的一条竖的黑线的中间横着找各条
struct Bars {
    // Both stay 0 when the label has no dark pixel, so a blank label fails the count check.
    int count = 0;
    int shortest = 0;
};
// Takes the longest vertical dark run as a bar, then walks along the row through its middle,
// counts the bars crossed there and measures each one.
Bars barsIn(const QImage& page, const QRect& label)
{
    // contains() is tested first, so anything outside the label counts as light. This ends the
    // loops in runThrough at the label's edge and keeps pixel() within the label.
    auto dark = [&](int x, int y) { return label.contains(x, y) && qGray(page.pixel(x, y)) < 128; };
    auto runThrough = [&](int x, int y, int* top) {
        int a = y, b = y;
        while (dark(x, a - 1)) --a;
        while (dark(x, b + 1)) ++b;
        if (top) *top = a;
        return b - a + 1;
    };
    int bestX = -1, bestTop = 0, best = 0;
    for (int x = label.left(); x <= label.right(); ++x)
        for (int y = label.top(); y <= label.bottom(); ++y) {
            if (!dark(x, y)) continue;
            int top = 0;
            const int h = runThrough(x, y, &top);
            if (h > best) best = h, bestX = x, bestTop = top;
            // Goes on below the run just measured. The pixel at top + h is known to be light, so
            // the loop's ++y may step over it.
            y = top + h;
        }
    Bars out;
    if (bestX < 0) return out;
    const int mid = bestTop + best / 2;
    out.shortest = best;
    for (int x = label.left(); x <= label.right(); ++x) {
        // Counts a bar at its left edge only: dark here, light one pixel to the left.
        if (!dark(x, mid) || dark(x - 1, mid)) continue;
        ++out.count;
        int end = x;
        while (dark(end + 1, mid)) ++end;
        // Measures in the middle of the bar's width, away from its edges; for x = 100 and end =
        // 103 that is column 101.
        out.shortest = std::min(out.shortest, runThrough((x + end) / 2, mid, nullptr));
    }
    return out;
}

} // namespace

TEST(PriceLabels, LongNamesKeepTheBarcodeHeightAndEveryLabelScans)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm missing";
    fixtures::Databases dbs;
    QString error;
    const tiber::Template t = tiber::read_template(printtest::builtBin() + "/打印格式_标价签_12个双列_条形码_01.fr3", &error);
    ASSERT_EQ(error, "");
    tiber::JobData job;
    job.fields = QStringList{"单据_序号", "商品_商品名称", "商品_规格型号", "单据_单位1", "商品_商品编号", "商品_货架号",
                             "商品_零售价", "商品_条形码"};
    QStringList codes;
    for (int i = 0; i < kLabels; ++i) {
        // Eight fixed digits and the index padded to four make the twelve digits that
        // withCheckDigit needs, with a different code for each label.
        codes << withCheckDigit(QString("69012345%1").arg(i, 4, 10, QChar('0')));
        job.rows.push_back({QString::number(i + 1), kGoods[i].name, kGoods[i].spec, "瓶", QString("SP%1").arg(i, 5, 10, QChar('0')),
                            "A-01", "12345.50", codes.last()});
    }
    const QString pdf = dbs.dirs().file("标价签.pdf");
    ASSERT_TRUE(tiber::write_pdf(job, t, pdf, &error)) << error.toStdString();
    constexpr int kDpi = 300;
    QProcess ppm;
    // Only the first page is rendered. pdftoppm adds the page number to the given prefix, so the
    // file name is looked up afterwards by pattern.
    ppm.start("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-png", "-f", "1", "-l", "1", pdf, dbs.dirs().file("page")});
    ASSERT_TRUE(ppm.waitForFinished(60000));
    const QStringList pages = QDir(dbs.dirs().program()).entryList({"page*.png"});
    ASSERT_EQ(pages.size(), 1);
    const QImage page(dbs.dirs().file(pages[0]));
    ASSERT_FALSE(page.isNull());

    // 标签在纸上的位置：页边距、每张的宽与高（毫米），去掉 1 毫米的边
    const double dpmm = kDpi / 25.4;
    auto labelRect = [&](int k) {
        // Labels fill a row before the next one starts: with two columns, k = 3 gives column 1 and
        // row 1.
        const double x = t.margin + (k % t.labelColumns) * t.labelWidth, y = t.margin + (k / t.labelColumns) * t.labelHeight;
        return QRectF((x + 1) * dpmm, (y + 1) * dpmm, (t.labelWidth - 2) * dpmm, (t.labelHeight - 2) * dpmm).toRect();
    };
    const Bars oneLine = barsIn(page, labelRect(0));
    // Three guard patterns of 2 bars each and 12 encoded digits of 2 bars each make 6 + 24 = 30.
    EXPECT_EQ(oneLine.count, 30) << "EAN-13: 30 bars";
    // At 300 dpi a millimetre is about 11.8 pixels, so 8 mm is about 94.5.
    EXPECT_GE(oneLine.shortest, 8 * dpmm) << "bars of a one-line label at least 8 mm";
    for (int k = 1; k < kLabels; ++k) {
        SCOPED_TRACE(kGoods[k].name.toStdString());
        const Bars b = barsIn(page, labelRect(k));
        EXPECT_EQ(b.count, 30);
        // Two pixels, about 0.17 mm, are allowed for rounding in the rendered image.
        EXPECT_GE(b.shortest, oneLine.shortest - 2) << "bars " << b.shortest / dpmm << " mm";
    }

    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "--raw", dbs.dirs().file(pages[0])});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The order in which zbarimg reports codes need not be that of the labels, so both lists are
    // sorted. Equality then means that each code was read, with none missing or extra.
    found.sort();
    codes.sort();
    EXPECT_EQ(found, codes);

    // 两行的名称缩小后整个印出来；太长的截短，末尾是 "…"
    const QString text = printtest::pdfText(pdf, false).remove(QRegularExpression("\\s"));
    EXPECT_TRUE(text.contains(kGoods[1].name)) << text.toStdString();
    EXPECT_TRUE(text.contains(kGoods[5].name.left(20)));
    EXPECT_FALSE(text.contains(kGoods[5].name));
    EXPECT_TRUE(text.contains(u'…'));
}
