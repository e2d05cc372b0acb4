// 同一次运行里比较：50,000 个客户、50,000 个类别行经缓存列表载入与保存，和直接用 SQLite 预编译
// 语句做同样的事：读出（转成同样的记录）；改 1,000 个客户后按编号更新；会计科目把最后一个科目
// 移到最前面（整棵树都要重写）。
#include "data/db.h"
#include "data/lists_kh.h"
#include "data/lists_kjkm.h"
#include "data/lists_lb.h"
#include "data/schema.h"
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>

static const int N = 50000;
// Must not exceed N, or the evenly spaced picks in main would name the same customer twice.
static const int Edited = 1000;
static const int Rounds = 3;

// 两边交替跑 Rounds 轮，各取最好的一次（内存分配与页缓存对两边一样）
static std::pair<double, double> best(const std::function<void()>& raw, const std::function<void()>& list)
{
    // Start values far above any real time, so the first round replaces them.
    double r = 1e9, l = 1e9;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer e;
        e.start();
        raw();
        r = std::min(r, e.nsecsElapsed() / 1e9);
        // Restarting here keeps the raw side's time out of the list side's.
        e.restart();
        list();
        l = std::min(l, e.nsecsElapsed() / 1e9);
    }
    return {r, l};
}

// Columns count from 0. The length is passed along, so text with an embedded zero byte is not cut
// short; NULL gives an empty string.
static QString text(sqlite3_stmt* st, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, which is needed
// because u is destroyed on return. An empty string is bound as empty text, not as NULL.
static void bindText(sqlite3_stmt* st, int c, const QString& s)
{
    QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Insert and read both rely on this order by position: the 21 texts of kKhTexts, then 使用, four
// running totals, 欠款期限, 欠款上限, 类别 and 期初应收款, 30 in all. A change here must be carried into both
// functions.
static const char* kKhCols =
    "[客户],[客户编号],[客户联系人],[客户电话],[客户手机],[客户传真],[客户email],[客户http],[客户邮编],[客户地址],"
    "[客户业务员],[客户税号],[客户开户行1],[客户帐号1],[客户开户行2],[客户帐号2],[客户开户行3],[客户帐号3],"
    "[客户开户行4],[客户帐号4],[客户流水号],[使用],[未分配款],[总收款],[总金额],[总去零金额],[欠款期限],[欠款上限],"
    "[类别],[期初应收款]";

// 客户的 21 个文字字段（按表里的顺序）
static QString Kh::*const kKhTexts[21] = {&Kh::mc, &Kh::bh, &Kh::lxr, &Kh::dh, &Kh::sj, &Kh::cz, &Kh::email,
                                          &Kh::wz, &Kh::yb, &Kh::dz, &Kh::ywy, &Kh::sh, &Kh::khh1, &Kh::zh1,
                                          &Kh::khh2, &Kh::zh2, &Kh::khh3, &Kh::zh3, &Kh::khh4, &Kh::zh4, &Kh::lsh};

// The result depends on i alone. The loop fills all texts first, then the code is overwritten with
// a fixed-width unique one: i = 120 gives K000120 and category KL20. The code must stay unique
// because updates look customers up by it.
static Kh makeCustomer(int i)
{
    Kh k;
    for (int f = 0; f < 21; ++f) k.*kKhTexts[f] = QStringLiteral("客户%1字段%2").arg(i).arg(f);
    k.bh = QStringLiteral("K%1").arg(i, 6, 10, QChar('0'));
    k.sy = 1;
    k.qkqx = 30;
    k.lb = QStringLiteral("KL%1").arg(i % 50);
    return k;
}

// 运行合计不经列表写：原始插入给几个固定的数
static void rawInsertCustomers(sqlite3* db, const std::vector<Kh>& rows)
{
    // The delete shares the transaction with the inserts, so a call replaces the whole table, and
    // one commit covers all rows instead of one per row.
    sqlite3_exec(db, "BEGIN; DELETE FROM [客户信息];", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // 29 times "?," plus a last "?" makes 30 placeholders, one for each name in kKhCols.
    QByteArray sql = QByteArray("INSERT INTO [客户信息] (") + kKhCols + ") VALUES (" + QByteArray("?,").repeated(29) + "?)";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Kh& k = rows[i];
        for (int f = 0; f < 21; ++f) bindText(st, f + 1, k.*kKhTexts[f]);
        sqlite3_bind_int(st, 22, k.sy);
        sqlite3_bind_double(st, 23, 0);
        // The two totals that are not zero vary by row: row 100 stores 123.45 and 234.56.
        sqlite3_bind_double(st, 24, double(i) * 1.2345);
        sqlite3_bind_double(st, 25, double(i) * 2.3456);
        sqlite3_bind_double(st, 26, 0);
        sqlite3_bind_int(st, 27, k.qkqx);
        sqlite3_bind_double(st, 28, k.qksx.toDouble());
        bindText(st, 29, k.lb);
        sqlite3_bind_double(st, 30, k.qcysk.toDouble());
        sqlite3_step(st);
        // reset keeps the old bindings, which does no harm since all 30 are bound again for the
        // next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// 运行合计读进旁边的数组（记录里的合计只能由载入填）
static std::vector<Kh> rawReadCustomers(sqlite3* db)
{
    std::vector<Kh> out;
    // Filled and then dropped: it keeps the cost of converting the four totals inside the measured
    // read.
    std::vector<std::array<dao::Money, 4>> totals;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("SELECT ") + kKhCols + " FROM [客户信息]").constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Kh k;
        for (int f = 0; f < 21; ++f) k.*kKhTexts[f] = text(st, f);
        k.sy = sqlite3_column_int(st, 21);
        totals.push_back({dao::Money::fromDouble(sqlite3_column_double(st, 22)),
                          dao::Money::fromDouble(sqlite3_column_double(st, 23)),
                          dao::Money::fromDouble(sqlite3_column_double(st, 24)),
                          dao::Money::fromDouble(sqlite3_column_double(st, 25))});
        k.qkqx = sqlite3_column_int(st, 26);
        k.qksx = dao::Money::fromDouble(sqlite3_column_double(st, 27));
        k.lb = text(st, 28);
        k.qcysk = dao::Money::fromDouble(sqlite3_column_double(st, 29));
        out.push_back(std::move(k));
    }
    sqlite3_finalize(st);
    return out;
}

// Replaces the rows of one 项目 and leaves the others alone, so the goods categories and the
// accounts can share the table. The order of rows matters, because rawReadCategories sorts by
// [id].
static void rawInsertCategories(sqlite3* db, const std::vector<Lb>& rows, const char* xm)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM [类别] WHERE [项目]=?", -1, &del, nullptr);
    // SQLITE_STATIC makes no copy, so xm must stay valid until the statement is done; the callers
    // pass string literals.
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

// The four selected columns fill Lb by position, so the select list must follow the order of its
// members.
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

// 按编号更新这些客户的电话与地址
static void rawUpdateCustomers(sqlite3* db, const std::vector<Kh>& rows, const std::vector<int>& which)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE [客户信息] SET [客户电话]=?,[客户地址]=? WHERE [客户编号]=?", -1, &st, nullptr);
    // which holds positions in rows, not customer codes. The code bound as the third parameter is
    // the search key and is never changed by the edits.
    for (int i : which) {
        bindText(st, 1, rows[size_t(i)].dh);
        bindText(st, 2, rows[size_t(i)].dz);
        bindText(st, 3, rows[size_t(i)].bh);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The ratio is list over raw: 0.100 s raw and 0.150 s through the list prints 1.50, so above 1 the
// list is slower.
static void report(const char* what, double raw, double list)
{
    std::printf("%-36s raw %7.3f s   list %7.3f s   ratio %.2f\n", what, raw, list, list / raw);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_sjk_lj = dir.path();
    {
        // Creates the file and its tables in an inner scope, so this handle is gone before the raw
        // connection is opened.
        dao::Database db = dao::DBEngine().createDatabase(mainDbPath(), dao::Engine::defaultConnect());
        schema::create(db, QStringLiteral("main"));
    }
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's locking on this connection, which is fine while one thread uses it.
    // It stays open beside the list functions, so each raw write must end with its COMMIT before a
    // list function writes.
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
    // Both sides read the table filled just above. The raw row count goes into n so that the check
    // below can compare both sides with N.
    auto [rawKhRead, khLoad] = best([&] { n = rawReadCustomers(raw).size(); }, [&] { load_khxx(); });
    if (n != size_t(N) || g_khxx.count() != N) std::printf("row count mismatch: %zu %d\n", n, g_khxx.count());
    report("customers: read / load_khxx", rawKhRead, khLoad);

    // 每轮改同样 1,000 个客户的电话与地址（文字每轮不同，两边都真的写）
    std::vector<int> which;
    // Spreads the picks evenly over the table: with these constants every 50th customer, 0, 50,
    // 100 up to 49950.
    for (int k = 0; k < Edited; ++k) which.push_back(int((long long)k * N / Edited));
    int round = 0;
    // The raw and the list side share the counter, so over three rounds raw writes texts 1, 3, 5
    // and the list 2, 4, 6. The list is not told of a raw update, but the list round that follows
    // sets the same customers anew.
    auto editCustomers = [&](bool inList) {
        ++round;
        for (int i : which) {
            Kh& k = customers[size_t(i)];
            k.dh = QStringLiteral("电话%1-%2").arg(i).arg(round);
            k.dz = QStringLiteral("地址%1-%2").arg(i).arg(round);
            if (inList) {
                // find gives the position that edit expects. It relies on the code being in the
                // list, which holds after load_khxx has read all customers.
                Kh& e = g_khxx.edit(g_khxx.find(&Kh::bh, k.bh));
                e.dh = k.dh;
                e.dz = k.dz;
            }
        }
    };
    // Making the new texts is timed on both sides; the list side also pays for finding and editing
    // its records.
    auto [rawKhUpdate, khSave] = best([&] { editCustomers(false); rawUpdateCustomers(raw, customers, which); },
                                      [&] { editCustomers(true); save_khxx(); });
    report("customers: 1,000 edited / save_khxx", rawKhUpdate, khSave);

    rawInsertCategories(raw, categories, "商品");
    auto [rawLbRead, lbLoad] = best([&] { n = rawReadCategories(raw, "商品").size(); }, [&] { load_splb(); });
    if (n != size_t(N) || g_splb.count() != N) std::printf("row count mismatch: %zu %d\n", n, g_splb.count());
    report("goods categories: read / load_splb", rawLbRead, lbLoad);

    // 会计科目：科目编辑窗口的做法（清空列表、按先序加回），最后一个科目移到最前面，整棵树重写
    rawInsertCategories(raw, categories, "会计科目");
    load_kjkm();
    auto [rawKmRead, kmLoad] = best([&] { n = rawReadCategories(raw, "会计科目").size(); }, [&] { load_kjkm(); });
    report("accounts: read / load_kjkm", rawKmRead, kmLoad);
    // A copy of the categories with the last one in front; the others keep their order, so the
    // count stays N.
    std::vector<Lb> withFirst{categories.back()};
    withFirst.insert(withFirst.end(), categories.begin(), categories.end() - 1);
    // The moved entry, i = 49999, was built with level 1 + 1 = 2, but a tree listed in preorder
    // has to begin at level 1.
    withFirst.front().cc = 1;
    double rawKmRewrite = 1e9, kmSave = 1e9;
    // best() does not fit here: before each measurement the original order has to be restored, and
    // that must stay outside the timing.
    for (int r = 0; r < Rounds; ++r) {
        rawInsertCategories(raw, categories, "会计科目");
        QElapsedTimer e;
        // Timing starts after the restore, so it covers deleting and inserting the whole tree
        // once.
        e.start();
        rawInsertCategories(raw, withFirst, "会计科目");
        rawKmRewrite = std::min(rawKmRewrite, e.nsecsElapsed() / 1e9);

        // The raw rewrite has left the moved order in the table. Restoring and loading it again
        // gives save_kjkm a real difference to write.
        rawInsertCategories(raw, categories, "会计科目");
        load_kjkm();
        g_kjkm.clear();
        for (const Lb& l : withFirst) g_kjkm.append(l);
        // Only the save is timed; the clearing and appending above are not.
        e.restart();
        save_kjkm();
        kmSave = std::min(kmSave, e.nsecsElapsed() / 1e9);
    }
    if (g_kjkm.count() != N) std::printf("chart not saved\n");
    report("accounts: rewrite all / save_kjkm", rawKmRewrite, kmSave);

    sqlite3_close(raw);
    return 0;
}
