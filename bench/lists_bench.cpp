// 同一次运行里比较：50,000 个客户、50,000 个类别行经缓存列表载入与保存，
// 和直接用 SQLite 预编译语句读出（转成同样的记录）与删掉再插入同样的行。
#include "data/db.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_lb.h"
#include "data/schema.h"
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

static const int N = 50000;
static const int Rounds = 3;

// 两边交替跑 Rounds 轮，各取最好的一次（内存分配与页缓存对两边一样）
static std::pair<double, double> best(const std::function<void()>& raw, const std::function<void()>& list)
{
    double r = 1e9, l = 1e9;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer e;
        e.start();
        raw();
        r = std::min(r, e.nsecsElapsed() / 1e9);
        e.restart();
        list();
        l = std::min(l, e.nsecsElapsed() / 1e9);
    }
    return {r, l};
}

static QString text(sqlite3_stmt* st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

static void bindText(sqlite3_stmt* st, int c, const QString& s)
{
    QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

static const char* kKhCols =
    "[客户],[客户编号],[客户联系人],[客户电话],[客户手机],[客户传真],[客户email],[客户http],[客户邮编],[客户地址],"
    "[客户业务员],[客户税号],[客户开户行1],[客户帐号1],[客户开户行2],[客户帐号2],[客户开户行3],[客户帐号3],"
    "[客户开户行4],[客户帐号4],[客户流水号],[使用],[未分配款],[总收款],[总金额],[总去零金额],[欠款期限],[欠款上限],"
    "[类别],[期初应收款]";

// 客户的 21 个文字字段（按表里的顺序）
static QString Kh::*const kKhTexts[21] = {&Kh::mc, &Kh::bh, &Kh::lxr, &Kh::dh, &Kh::sj, &Kh::cz, &Kh::email,
                                          &Kh::wz, &Kh::yb, &Kh::dz, &Kh::ywy, &Kh::sh, &Kh::khh1, &Kh::zh1,
                                          &Kh::khh2, &Kh::zh2, &Kh::khh3, &Kh::zh3, &Kh::khh4, &Kh::zh4, &Kh::lsh};

static Kh makeCustomer(int i)
{
    Kh k;
    for (int f = 0; f < 21; ++f) k.*kKhTexts[f] = QStringLiteral("客户%1字段%2").arg(i).arg(f);
    k.bh = QStringLiteral("K%1").arg(i, 6, 10, QChar('0'));
    k.sy = 1;
    k.zsk = dao::Money::fromRaw(i * 12345);
    k.zje = dao::Money::fromRaw(i * 23456);
    k.qkqx = 30;
    k.lb = QStringLiteral("KL%1").arg(i % 50);
    return k;
}

static void rawInsertCustomers(sqlite3* db, const std::vector<Kh>& rows)
{
    sqlite3_exec(db, "BEGIN; DELETE FROM [客户信息];", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    QByteArray sql = QByteArray("INSERT INTO [客户信息] (") + kKhCols + ") VALUES (" + QByteArray("?,").repeated(29) + "?)";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (const Kh& k : rows) {
        for (int f = 0; f < 21; ++f) bindText(st, f + 1, k.*kKhTexts[f]);
        sqlite3_bind_int(st, 22, k.sy);
        sqlite3_bind_double(st, 23, k.wfpk.toDouble());
        sqlite3_bind_double(st, 24, k.zsk.toDouble());
        sqlite3_bind_double(st, 25, k.zje.toDouble());
        sqlite3_bind_double(st, 26, k.zqlje.toDouble());
        sqlite3_bind_int(st, 27, k.qkqx);
        sqlite3_bind_double(st, 28, k.qksx.toDouble());
        bindText(st, 29, k.lb);
        sqlite3_bind_double(st, 30, k.qcysk.toDouble());
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

static std::vector<Kh> rawReadCustomers(sqlite3* db)
{
    std::vector<Kh> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("SELECT ") + kKhCols + " FROM [客户信息]").constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Kh k;
        for (int f = 0; f < 21; ++f) k.*kKhTexts[f] = text(st, f);
        k.sy = sqlite3_column_int(st, 21);
        k.wfpk = dao::Money::fromDouble(sqlite3_column_double(st, 22));
        k.zsk = dao::Money::fromDouble(sqlite3_column_double(st, 23));
        k.zje = dao::Money::fromDouble(sqlite3_column_double(st, 24));
        k.zqlje = dao::Money::fromDouble(sqlite3_column_double(st, 25));
        k.qkqx = sqlite3_column_int(st, 26);
        k.qksx = dao::Money::fromDouble(sqlite3_column_double(st, 27));
        k.lb = text(st, 28);
        k.qcysk = dao::Money::fromDouble(sqlite3_column_double(st, 29));
        out.push_back(std::move(k));
    }
    sqlite3_finalize(st);
    return out;
}

static void rawInsertCategories(sqlite3* db, const std::vector<Lb>& rows, const char* xm)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM [类别] WHERE [项目]=?", -1, &del, nullptr);
    sqlite3_bind_text(del, 1, xm, -1, SQLITE_STATIC);
    sqlite3_step(del);
    sqlite3_finalize(del);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,?,?)", -1, &st,
                       nullptr);
    for (const Lb& l : rows) {
        bindText(st, 1, l.mc);
        bindText(st, 2, l.bh);
        sqlite3_bind_int(st, 3, l.sy);
        sqlite3_bind_int(st, 4, l.cc);
        sqlite3_bind_text(st, 5, xm, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

static std::vector<Lb> rawReadCategories(sqlite3* db, const char* xm)
{
    std::vector<Lb> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT [类别],[类别编号],[类别使用],[类别层次] FROM [类别] WHERE [项目]=? ORDER BY [id]", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, xm, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(Lb{text(st, 0), text(st, 1), sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)});
    sqlite3_finalize(st);
    return out;
}

static void report(const char* what, double raw, double list)
{
    std::printf("%-34s raw %7.3f s   list %7.3f s   ratio %.2f\n", what, raw, list, list / raw);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_sjk_lj = dir.path();
    {
        dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
        schema::create(db, QStringLiteral("main"));
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(mainDbPath().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);

    std::vector<Kh> customers;
    for (int i = 0; i < N; ++i) customers.push_back(makeCustomer(i));
    std::vector<Lb> categories;
    for (int i = 0; i < N; ++i)
        categories.push_back(Lb{QStringLiteral("类别%1").arg(i), QStringLiteral("%1").arg(i, 8, 10, QChar('0')), i % 2,
                                1 + i % 3});
    std::printf("%d customers, %d goods categories, %d accounts; best of %d\n", N, N, N, Rounds);

    size_t n = 0;
    rawInsertCustomers(raw, customers);
    load_khxx();
    auto [rawKhInsert, khSave] = best([&] { rawInsertCustomers(raw, customers); }, [&] { save_khxx(); });
    auto [rawKhRead, khLoad] = best([&] { n = rawReadCustomers(raw).size(); }, [&] { load_khxx(); });
    if (n != size_t(N) || g_khxx.count() != N) std::printf("row count mismatch: %zu %d\n", n, g_khxx.count());
    report("customers: read / load_khxx", rawKhRead, khLoad);
    report("customers: insert / save_khxx", rawKhInsert, khSave);

    rawInsertCategories(raw, categories, "商品");
    auto [rawLbRead, lbLoad] = best([&] { n = rawReadCategories(raw, "商品").size(); }, [&] { load_splb(); });
    if (n != size_t(N) || g_splb.count() != N) std::printf("row count mismatch: %zu %d\n", n, g_splb.count());
    report("goods categories: read / load_splb", rawLbRead, lbLoad);

    // 商品类别没有保存过程；同一张 [类别] 表、同样上限的会计科目用 save_kjkm
    rawInsertCategories(raw, categories, "会计科目");
    load_kjkm();
    auto [rawKmInsert, kmSave] = best([&] { rawInsertCategories(raw, categories, "会计科目"); }, [&] { save_kjkm(); });
    auto [rawKmRead, kmLoad] = best([&] { n = rawReadCategories(raw, "会计科目").size(); }, [&] { load_kjkm(); });
    report("accounts: read / load_kjkm", rawKmRead, kmLoad);
    report("accounts: insert / save_kjkm", rawKmInsert, kmSave);

    sqlite3_close(raw);
    return 0;
}
