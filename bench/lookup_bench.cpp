// 50,000 个客户在内存里，1,000,000 次按编号与按名称查找（经索引），
// 与同一列表上的逐条查找比较；逐条查找只跑一部分，按次数折算。
// 窗口的常见做法：按编号找到客户、改它的电话（不是键），1,000 轮；改编号（键）的轮次作对照。
#include "data/lists_kh.h"
#include "data/lookups.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

static const int N = 50000;
static const int Lookups = 1000000;
// A full scan per key is too slow for all lookups, so only the first 2,000 keys are scanned.
static const int ScanLookups = 2000;
static const int EditRounds = 1000;
static const int KeyEditRounds = 100;

// Ignores case by comparing upper-case forms and returns the first match. An empty result can mean
// no match or an empty field; the callers count only results that are not empty.
static QString linear(QString Kh::*key, QString Kh::*result, const QString& value)
{
    const QString want = value.toUpper();
    for (const Kh& k : g_khxx)
        if ((k.*key).toUpper() == want) return k.*result;
    return {};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 0; i < N; ++i) {
        Kh k;
        k.bh = QStringLiteral("K%1").arg(i, 6, 10, QChar('0'));
        k.mc = QStringLiteral("客户名称%1").arg(i);
        g_khxx.append(k);
    }
    // 查找的键：大小写混着，十分之一不存在
    QRandomGenerator rng(7);
    QStringList codes, names;
    for (int i = 0; i < Lookups; ++i) {
        // Draws from 0 to 54999; values from 50000 up belong to no customer and must miss.
        int k = rng.bounded(N + N / 10);
        QString c = QStringLiteral("k%1").arg(k, 6, 10, QChar('0'));
        // Odd positions keep the small k and even ones get a capital K, so matching has to ignore
        // case.
        codes << (i % 2 ? c : c.toUpper());
        names << QStringLiteral("客户名称%1").arg(k);
    }

    QElapsedTimer t;
    t.start();
    // One lookup by each key before the timed loops, so the cost of building the indexes lands in
    // build and not in byCode or byName.
    get_khmc(codes[0]);
    get_khbh(names[0]);
    const double build = t.nsecsElapsed() / 1e9;

    long long hits = 0;
    t.restart();
    for (const QString& c : codes) hits += !get_khmc(c).isEmpty();
    const double byCode = t.nsecsElapsed() / 1e9;
    t.restart();
    for (const QString& n : names) hits += !get_khbh(n).isEmpty();
    const double byName = t.nsecsElapsed() / 1e9;

    // The same 2,000 keys go through the scan and the index, and the hit totals must agree at the
    // end. Both are counted before the edits below change any code.
    long long scanHits = 0, sampleHits = 0;
    t.restart();
    for (int i = 0; i < ScanLookups; ++i) scanHits += !linear(&Kh::bh, &Kh::mc, codes[i]).isEmpty();
    // Scales the sample by 1,000,000 / 2,000 = 500, so 0.2 s measured is reported as 100 s.
    const double scanCode = t.nsecsElapsed() / 1e9 * (double(Lookups) / ScanLookups);
    t.restart();
    for (int i = 0; i < ScanLookups; ++i) scanHits += !linear(&Kh::mc, &Kh::bh, names[i]).isEmpty();
    const double scanName = t.nsecsElapsed() / 1e9 * (double(Lookups) / ScanLookups);
    for (int i = 0; i < ScanLookups; ++i)
        sampleHits += !get_khmc(codes[i]).isEmpty() + !get_khbh(names[i]).isEmpty();

    std::printf("%d customers, %d lookups each way (hits %lld); index build for both keys %.3f s\n", N, Lookups, hits, build);
    std::printf("by code:  index %.3f s   linear scan %.1f s (from %d lookups)\n", byCode, scanCode, ScanLookups);
    std::printf("by name:  index %.3f s   linear scan %.1f s (from %d lookups)\n", byName, scanName, ScanLookups);

    // 找到再改：两个索引都已建好
    t.restart();
    for (int r = 0; r < EditRounds; ++r) {
        // find returns 0 when nothing matches, so positions that can be edited are not zero.
        const int i = g_khxx.find(&Kh::bh, codes[r]);
        if (i) g_khxx.edit(i).dh = QStringLiteral("电话%1").arg(r);
        // A lookup by the other key after the edit, so index work caused by the edit falls within
        // the timing.
        hits += !get_khbh(names[r]).isEmpty();
    }
    const double editOther = t.nsecsElapsed() / 1e9;
    t.restart();
    for (int r = 0; r < KeyEditRounds; ++r) {
        const int i = g_khxx.find(&Kh::bh, codes[r]);
        // K000042 becomes k000042x. The customer is then no longer found under its old code, so a
        // key that comes up again simply skips the edit.
        if (i) g_khxx.edit(i).bh = g_khxx.at(i).bh.toLower() + QStringLiteral("x");
        hits += !get_khbh(names[r]).isEmpty();
    }
    // Scaled by 1000 / 100 = 10 to stand beside the phone figure.
    const double editKey = t.nsecsElapsed() / 1e9 * (double(EditRounds) / KeyEditRounds);
    std::printf("find + edit, %d rounds:  phone (not a key) %.3f s   code (a key) %.1f s (from %d rounds)\n", EditRounds,
                editOther, editKey, KeyEditRounds);
    if (scanHits != sampleHits) std::printf("MISMATCH between index and scan: %lld vs %lld\n", sampleHits, scanHits);
    return 0;
}
