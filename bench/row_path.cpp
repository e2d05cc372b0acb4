// 每个报表都走的路：一个语句的行经数据访问层（记录集、值、金额、日期）读进内存，再排成报表的行放进表格
// （关着重绘，最后一行合计），与同一个语句直接经 sqlite3_* 把每格按存的种类读进一个平的格数组（文字接在一块内存里）比
// （统一量法，bench_compare.h）。
// 两边出的行（行数与摘要，表格的每一列连同合计行）须相同。参数：行数，缺省 1,000,000。
#include "bench_compare.h"
#include "platform/dao/dao.h"
#include "platform/grid/flexgrid.h"
#include "reportframe/report_grid.h"
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <sqlite3.h>

using dao::Money;

namespace {

// Both readers run this exact text, and both pick cells by position: read_layer through field(0)
// to field(9), plain_digest through cell(0) to cell(9). A change to the column order here has to
// be made in both. There is no ORDER BY, so the row-by-row comparison relies on the two runs
// scanning the same table in the same order.
const char* kSelect = "SELECT [编号],[客户],[日期],[流水号],[金额],[已收],[应收],[期限],[制单人],[状态] FROM [单据]";

void generate(dao::Database& db, int n)
{
    // The REAL columns turn whole-number results such as (i%300)*5 into floating point when read,
    // so on the plain side the amounts arrive as SQLITE_FLOAT, while 编号 and 流水号 arrive as
    // SQLITE_INTEGER.
    db.execute(QStringLiteral("CREATE TABLE [单据]([编号] INTEGER, [客户] TEXT, [日期] TEXT, [流水号] INTEGER, [金额] REAL, "
                              "[已收] REAL, [应收] REAL, [期限] TEXT, [制单人] TEXT, [状态] TEXT)"));
    // arg() replaces only the lowest-numbered marker, here %1, so i%3, i%50 and i%11 survive as
    // SQL operators; chaining a second arg() would overwrite i%3. Days grow with i: with n =
    // 1,000,000 the first 2,739 rows fall on 2023-01-01, which gives long runs of equal dates.
    // Rows where i is a multiple of 11 get a NULL 应收 and multiples of 3 an empty 期限, so blanks
    // pass through both paths.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO [单据] SELECT i, '客户名称'||(i%20000), "
                              "datetime('2023-01-01', '+'||(i*365/%1)||' days', '+'||(i%600)||' minutes'), i%50+1, "
                              "(i%300)*10.5, (i%300)*5, CASE WHEN i%11=0 THEN NULL ELSE (i%300)*5.5 END, "
                              "CASE WHEN i%3=0 THEN '' ELSE date('2023-02-01', '+'||(i*365/%1)||' days')||' 00:00:00' END, "
                              "'00'||(i%9), '有效' FROM n")
                   .arg(n));
}

// 经数据访问层读出的一行
struct Doc {
    qint64 number = 0, serial = 0;
    QString customer, staff, state;
    QDate day, due;
    QTime clock;
    Money amount;
    // These two may be blank in the grid. An empty optional stands for NULL, which is different
    // from an amount of 0.
    std::optional<Money> received, receivable;
};

// Keeps NULL apart from zero: row 11 has a NULL 应收 and gives an empty optional, while row 300
// stores (300%300)*5.5 = 0 and gives a real zero. The digest records the two differently.
std::optional<Money> money_or_empty(const dao::Value& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toMoney();
}

// Walks the recordset once and copies each row into a Doc, so that fill_grid can work from memory
// after the recordset is closed.
std::vector<Doc> read_layer(dao::Database& db)
{
    std::vector<Doc> out;
    dao::Recordset rs = db.openRecordset(QString::fromUtf8(kSelect), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        Doc d;
        d.number = rs.field(0).toLong();
        d.customer = rs.field(1).toString();
        // The value is fetched once and split into day and time, since 日期 holds both in one text.
        const dao::Value day = rs.field(2);
        d.day = day.toDate();
        d.clock = day.toClock();
        d.serial = rs.field(3).toLong();
        d.amount = rs.field(4).toMoney();
        d.received = money_or_empty(rs.field(5));
        d.receivable = money_or_empty(rs.field(6));
        d.due = rs.field(7).toDate();
        d.staff = rs.field(8).toString();
        d.state = rs.field(9).toString();
        // d is local to one pass of the loop, so its strings can be moved out instead of copied.
        out.push_back(std::move(d));
    }
    return out;
}

const report::Columns& columns()
{
    using report::Column;
    // Built on the first call and shared by the header and the total row. The order must match the
    // cells appended in fill_grid, the kinds in kShown and the order in plain_digest. 编号 has width
    // 0 but still holds a value that the digest compares.
    static const report::Columns cols{
        Column::number(QStringLiteral("序号"), 650), Column::date(QStringLiteral("日期"), 1200),
        Column::text(QStringLiteral("客户"), 3000),  Column::number(QStringLiteral("流水号"), 1000),
        Column::money(QStringLiteral("金额"), 1000), Column::money(QStringLiteral("已收"), 1000),
        Column::money(QStringLiteral("应收"), 1000), Column::date(QStringLiteral("期限"), 1200),
        Column::text(QStringLiteral("制单人"), 800), Column::text(QStringLiteral("状态"), 800),
        Column::number(QStringLiteral("编号"), 0)};
    return cols;
}

// Fills the grid in three steps: header, one row per Doc, then the total. Cells are added strictly
// left to right, so each call on the row stands for the next column of columns().
void fill_grid(platform::FlexGrid& grid, const std::vector<Doc>& docs)
{
    report::set_header(&grid, columns());
    grid.setRedraw(false);
    // 行按日期排着：日期的文字与上一行的相同时不再排（窗口都这样做）
    QDate lastDay, lastDue;
    // Null texts mark that nothing has been formatted yet; lastDay alone could not show that,
    // because it starts as an invalid date.
    QString dayText, dueText;
    for (size_t i = 0; i < docs.size(); ++i) {
        const Doc& d = docs[i];
        if (dayText.isNull() || d.day != lastDay) {
            lastDay = d.day;
            dayText = d.day.toString(QStringLiteral("yyyy-MM-dd"));
        }
        // A blank due date leaves the cached text alone. With rows 1 and 2 due on 2023-02-01, row
        // 3 blank and row 4 due the same day again, row 4 reuses the text made for row 1.
        if (d.due.isValid() && d.due != lastDue) {
            lastDue = d.due;
            dueText = d.due.toString(QStringLiteral("yyyy-MM-dd"));
        }
        report::Row r;
        r.number(Money::fromInt(qint64(i) + 1), QString::number(i + 1));
        r.date(d.day, dayText);
        r.text(d.customer).number(Money::fromInt(d.serial), QString::number(d.serial));
        r.money(d.amount).money(d.received).money(d.receivable);
        // Validity is tested again because dueText may still hold the date of an earlier row,
        // which a blank cell must not show.
        r.date(d.due, d.due.isValid() ? dueText : QString());
        r.text(d.staff).text(d.state).number(Money::fromInt(d.number), QString::number(d.number));
        report::append_row(&grid, r);
    }
    report::RowMarks marks;
    // plain_digest expects the total row to have 合计 in the third cell (客户), sums under the three
    // amounts and no sum under 流水号 or 编号, so a change to these arguments has to be mirrored there.
    report::append_total(&grid, columns(), marks, QStringLiteral("合计"), QColor(), 2);
    grid.setRedraw(true);
}

// plain：同一个语句，每格按存的种类读进一个平的格数组，文字接在一块连续的内存里。两块内存留着下一次再用
// （清空不还内存）：量的是读，不是每次重新要几百兆内存、第一次写进去的缺页
struct PlainCell {
    // type tells which of the other members counts. A NULL cell keeps the defaults, so its text
    // has size 0 and reads as empty.
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    // An offset is stored instead of a pointer because text may move as it grows. Being 32 bits
    // wide, the offsets limit the joined text to 4 GiB.
    uint32_t at = 0, size = 0;   // 文字在 text 里的位置
};
struct PlainRows {
    int columns = 0;
    std::vector<PlainCell> cells;   // 逐行接着
    std::string text;
    // The test avoids dividing by zero before the first read, when columns is still 0.
    size_t rows() const { return columns ? cells.size() / size_t(columns) : 0; }
    // With 10 columns, row 2 and column 3 is cell 2*10+3 = 23. Neither index is checked here.
    const PlainCell& cell(size_t r, int c) const { return cells[r * size_t(columns) + size_t(c)]; }
    // The view points into text and is good only until the next read_plain changes that string.
    std::string_view textOf(const PlainCell& c) const { return std::string_view(text).substr(c.at, c.size); }
};

// Replaces the contents of out with the whole result. If preparing fails, st stays null, the
// column count is 0 and out ends up with no rows.
void read_plain(sqlite3* db, PlainRows& out)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
    out.cells.clear();
    out.text.clear();
    out.columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < out.columns; ++c) {
            // The reference stays valid for this pass because nothing else is added to cells
            // before it is filled.
            PlainCell& cell = out.cells.emplace_back();
            cell.type = sqlite3_column_type(st, c);
            switch (cell.type) {
            case SQLITE_INTEGER: cell.i = sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: cell.d = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                // The offset is the length before appending, so it must be taken first. The byte
                // count, not a terminator, decides how much is copied.
                cell.at = uint32_t(out.text.size());
                cell.size = uint32_t(sqlite3_column_bytes(st, c));
                out.text.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), cell.size);
                break;
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
}

// 表格的每一列：序号、日期、客户、流水号、金额、已收、应收、期限、制单人、状态、编号
const ShownColumns kShown{Shown::Value, Shown::Text,  Shown::Text, Shown::Value, Shown::Value, Shown::Value,
                          Shown::Value, Shown::Text, Shown::Text, Shown::Text,  Shown::Value};

// plain 一边的表格的行：单据各一行（序号是行号，日期只要日子，空的期限为空），最后合计行（三个金额列的和）
RowDigest plain_digest(const PlainRows& rows)
{
    // Feeds the digest the cells the grid should show, in grid order rather than SELECT order,
    // closing each row with endRow().
    RowDigest d;
    Money sums[3];
    // Whole numbers and floating-point numbers both become Money, so the digest compares amounts
    // and not storage kinds; NULL gives an empty optional.
    const auto value = [&](const PlainCell& cell) -> std::optional<Money> {
        if (cell.type == SQLITE_INTEGER) return Money::fromInt(cell.i);
        if (cell.type == SQLITE_FLOAT) return Money::fromDouble(cell.d);
        return std::nullopt;
    };
    // Keeps the first ten bytes: "2023-01-01 00:01:00" becomes "2023-01-01", the same form as
    // fill_grid's yyyy-MM-dd. An empty 期限 stays empty.
    const auto day = [&](const PlainCell& cell) { return cell.type == SQLITE_TEXT ? rows.textOf(cell).substr(0, 10) : std::string_view(); };
    const auto number = [&](const std::optional<Money>& v) { v ? d.value(*v) : d.none(); };
    for (size_t r = 0; r < rows.rows(); ++r) {
        const auto cell = [&](int c) -> const PlainCell& { return rows.cell(r, c); };
        d.value(Money::fromInt(qint64(r) + 1));
        d.text(day(cell(2)));
        d.text(rows.textOf(cell(1)));
        number(value(cell(3)));
        for (int c = 4; c <= 6; ++c) {
            const std::optional<Money> v = value(cell(c));
            number(v);
            // Columns 4, 5 and 6 go to sums 0, 1 and 2. A NULL 应收 is left out of its sum, though
            // it still took a cell in the digest.
            if (v) sums[c - 4] += *v;
        }
        d.text(day(cell(7)));
        d.text(rows.textOf(cell(8)));
        d.text(rows.textOf(cell(9)));
        number(value(cell(0)));
        d.endRow();
    }
    // The total row needs eleven cells like the others: four before the amounts, three sums, then
    // three empty texts and an empty number.
    d.none(), d.text(std::string_view()), d.text(std::string_view("合计")), d.none();
    for (const Money& s : sums) d.value(s);
    d.text(std::string_view()), d.text(std::string_view()), d.text(std::string_view()), d.none();
    d.endRow();
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to be set before
    // it; the benchmark then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument runs with 1 row.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    dao::Database db = dao::DBEngine().createDatabase(dir.path() + QStringLiteral("/rows.mdb"));
    dao::DBEngine().beginTrans();
    generate(db, n);
    dao::DBEngine().commitTrans();

    // Grid and plain rows live outside the timed functions so that their last contents can be
    // compared afterwards.
    platform::FlexGrid grid;
    PlainRows plainRows;
    double readOnly = 0;
    // The plain reader goes first and the data layer second. docs is destroyed inside the second
    // function, so freeing the rows belongs to its work. readOnly is overwritten each round and
    // keeps the last one.
    const Compared c = compare_cpu([&] { read_plain(db.raw(), plainRows); },
                                   [&] {
                                       CpuTimer t;
                                       const std::vector<Doc> docs = read_layer(db);
                                       readOnly = t.nsecsElapsed() / 1e9;
                                       fill_grid(grid, docs);
                                   });
    // Digests are taken after all rounds, which keeps their cost out of both times.
    require_same_rows(QStringLiteral("rows"), plain_digest(plainRows), grid_digest(grid, kShown));
    const auto [lo, hi] = c.ratioRange();
    std::printf("%d rows through the data layer into the grid: window %.3f s (last read %.3f s); plain %.3f s; "
                "ratio %.2f (CPU, median of 5), rounds' ratios %.2f-%.2f\n",
                n, c.window, readOnly, c.plain, c.ratio(), lo, hi);
    return 0;
}
