/*
 * Imports the documents section by section: rows are appended to the main database through
 * copyTable, and each section derives from them what it needs of signed stock movements, payment
 * postings and sums per partner and bank account. Purchases and wholesale share importLines and
 * importHeaders, steered by two TradeDocs descriptions. A kind's lines must be imported before its
 * headers, because importLines takes status, date and direction from the file's header table,
 * which importHeaders empties. The sums stay in Run until the merge sections add them to the
 * balances, so those have to run later.
 */
#include "exchange/import_docs.h"
#include "common/posting.h"
#include "exchange/import_copy.h"
#include <QSet>
#include <algorithm>

namespace imp {

namespace {

const QString kSale = QStringLiteral("销售");

// 记不了的笔或写不进的行属于哪张单据：批量说出它（成批写进的行不一定是刚记的那一笔的）
[[noreturn]] void postingFailed(const QString& what, const PostingBatch& postings)
{
    throw dao::DaoError(dao::err::Unrecognised,
                        QStringLiteral("%1 %2 的收付款或去零未能记帐。").arg(what, postings.failedDocument()));
}

// 进货与批发：单据头与明细两张表，一个描述
struct TradeDocs {
    const char* lines;          // 明细表
    const char* headers;        // 总表
    const char* number;         // 单据编号字段
    const char* warehouse;      // 明细的仓库字段
    const char* caption;
    // A document of another type still writes a movement with its amount, but with quantity 0.
    const char* stockKind;      // 动数量的单据类型
    const char* business;       // 库存动态的业务
    bool outgoing;              // 非退货时货出库
    const char* partner;        // 总表的单位编号字段
    const char* unitType;
    const char* paid;           // 已付款 / 已收款
    const char* note;
    // Pointer to member that picks the sum list in Run, so one function body fills either
    // customers or suppliers.
    AmountList Run::*partners;
    int bankSign;               // 已付款从帐户出（-1），已收款进帐户（+1）
    // Both posting methods must share this exact signature, since importHeaders calls them through
    // one pointer.
    bool (PostingBatch::*post)(const QString&, const QString&, const QString&, dao::Money, const QString&,
                               const QDateTime&, const QString&, bool, const QString&, const QString&);
    const char* postKind;       // 应付款 / 应收款
};

// In a purchase goods come in (outgoing false) and money leaves the account (bankSign -1);
// wholesale is the reverse. The values go by position, so a field added to TradeDocs needs its
// value at the same place in both.
const TradeDocs kPurchase{"进货明细表", "进货总表", "进货单编号", "分发仓库", "进货记录", "采购", "进货", false,
                          "供应商编号", "供应商", "已付款", kImportNotePurchase, &Run::suppliers, -1, &PostingBatch::add_fkd, "应付款"};
const TradeDocs kWholesale{"批发明细表", "批发总表", "批发单编号", "仓库", "批发记录", "销售", "批发", true,
                           "客户编号", "客户", "已收款", kImportNoteWholesale, &Run::customers, +1, &PostingBatch::add_skd, "应收款"};

QString q(const char* s) { return QString::fromUtf8(s); }

// 单据是否记帐：只有“有效”的单据动库存、记收付款与合计；作废与其他状态都不记
bool posts(const dao::Recordset& rs) { return text(rs, QStringLiteral("状态")) == QStringLiteral("有效"); }

// For a document that does not count, only valid is meaningful; the others keep their defaults and
// are not read.
struct Header {
    bool valid = false;
    bool isReturn = false;
    bool movesStock = false;
    dao::Value date;
};

// Reads all headers into a hash first, then copies the lines and looks up each line's header for
// direction, date and whether quantity moves. The header table is only read here and stays filled
// for importHeaders.
void importLines(Run& run, const TradeDocs& d)
{
    const QString headers = q(d.headers), lines = q(d.lines), number = q(d.number);
    QHash<int, Header> byNumber;
    {
        dao::Recordset rs = run.file.openRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(headers),
                                                   dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const int n = docNumber(rs, headers, number);
            // When a number occurs twice, the header stored first wins.
            if (byNumber.contains(n)) continue;
            Header h;
            h.valid = posts(rs);
            // A void document needs a readable number but not a readable date or return flag, so
            // bad values there do not stop the import.
            if (h.valid) {
                // Nonzero of either sign marks a return; Null reads as 0 and means a normal
                // document.
                h.isReturn = money(rs, headers, QStringLiteral("退货")) != Money();
                h.movesStock = text(rs, QStringLiteral("单据类型")) == q(d.stockKind);
                h.date = dateOf(run, rs, headers, QStringLiteral("日期")).stored;
            }
            byNumber.insert(n, h);
        }
    }
    const QString warehouse = q(d.warehouse), business = q(d.business);
    copyTable(run, {lines, q(d.caption)}, [&](const dao::Recordset& rs) {
        const int n = docNumber(rs, lines, number);
        auto it = byNumber.constFind(n);
        // A line without a header aborts the import, since neither its date nor its direction is
        // known. A line whose header is void is still copied to the main table but moves no stock.
        if (it == byNumber.constEnd())
            throw dao::DaoError(dao::err::NoCurrentRow,
                                QStringLiteral("[%1] 里单据 %2 的行在 [%3] 里没有单据头。").arg(lines).arg(n).arg(headers));
        if (!it->valid) return;
        // Purchase: false != false, goods in, +1. Purchase return: false != true, goods out, -1.
        // Wholesale goes out with -1 and its return comes in with +1, so 10 returned pieces give
        // +10.
        const bool out = d.outgoing != it->isReturn;
        const Money sign = out ? Money::fromInt(-1) : Money::fromInt(1);
        Movement m;
        m.spbh = text(rs, QStringLiteral("商品编号"));
        m.ck = text(rs, warehouse);
        m.rq = it->date;
        m.sl = it->movesStock ? money(rs, lines, QStringLiteral("数量小计")) * sign : Money();
        m.yw = business;
        m.djbh = n;
        if (d.outgoing) {       // 批发：金额按成本，实际金额按售价
            m.je = money(rs, lines, QStringLiteral("成本价")) * sign;
            m.sjje = money(rs, lines, QStringLiteral("金额")) * sign;
        } else {                // 进货：金额按进价
            m.je = money(rs, lines, QStringLiteral("金额")) * sign;
        }
        addMovement(run, m);
    });
}

// Copies the headers and, for each valid one, posts the payment and the rounding and adds to the
// partner and bank sums. Other headers are copied without any posting, though logClosedMonth
// records them whatever their status.
void importHeaders(Run& run, const TradeDocs& d)
{
    const QString headers = q(d.headers), number = q(d.number), paidField = q(d.paid);
    logClosedMonth(run, headers, QStringLiteral("日期"), number, false);
    // Lives outside the callback so that postings of many documents share batches; finish below
    // writes what is still queued.
    PostingBatch postings(run.main);
    copyTable(run, {headers, q(d.caption)}, [&](const dao::Recordset& rs) {
        if (!posts(rs)) return;
        const int n = docNumber(rs, headers, number);
        const QString partner = text(rs, q(d.partner));
        const QDateTime date = dateOf(run, rs, headers, QStringLiteral("日期")).at;
        const QString staff = text(rs, QStringLiteral("工号"));
        const QString bank = text(rs, QStringLiteral("银行帐户"));
        // Total, rounding and paid go into the partner sums in this order, and mergePartners reads
        // them back as a[0], a[1] and a[2]. The key is upper-cased so that codes differing only in
        // case share one entry.
        const Money total = money(rs, headers, QStringLiteral("合计金额"));
        const Money rounding = money(rs, headers, QStringLiteral("去零"));
        const Money paid = money(rs, headers, paidField);
        if (!(postings.*d.post)(partner, q(d.unitType), q(d.postKind), paid, q(d.note), date, bank, false,
                                QString::number(n), staff)
            || !postings.add_qljl(partner, q(d.unitType), rounding, date, n, staff))
            postingFailed(headers, postings);
        (run.*d.partners).add(partner.toUpper(), total, rounding, paid);
        // 100 paid on a purchase adds -100 to the account's sum, 100 received on a wholesale
        // document adds +100.
        run.banks.add(bank, d.bankSign < 0 ? -paid : paid);
    });
    // Batched rows may fail only when they are written, so this result matters as much as those of
    // the single calls.
    if (!postings.finish()) postingFailed(headers, postings);
}

} // namespace

// Rows are copied and logged one by one, without touching the bank sums.
void import_crjjl(Run& run)
{
    logClosedMonth(run, QStringLiteral("出入金记录"), QStringLiteral("时间"), QStringLiteral("单据编号"), false);
    copyTable(run, {QStringLiteral("出入金记录"), QStringLiteral("出入金记录")});
}

void import_ywyspjl(Run& run)
{
    copyTable(run, {QStringLiteral("业务员商品记录"), QStringLiteral("业务员商品记录")});
}

// Several rows with the same number form one ticket. Each row gives a stock movement and its share
// of the cash, while each ticket gives a single receipt, posted after the copy from its first row.
void import_lsjl(Run& run)
{
    const QString table = QStringLiteral("零售记录");
    const QString numberField = QStringLiteral("单据编号"), contentField = QStringLiteral("内容"),
                  totalField = QStringLiteral("合计金额"), timeField = QStringLiteral("时间"), staffField = QStringLiteral("工号");
    logClosedMonth(run, table, timeField, numberField, true);
    const QString cash = QStringLiteral("现金");
    // 一条符号规则：“销售”行货出、钱进；其余的行（退货等）货进、钱出
    auto signOf = [&](const QString& content) { return content == kSale ? Money::fromInt(1) : Money::fromInt(-1); };
    // 每张小票的第一行（存放次序）在复制时顺便记下；单据编号都是整数时收款单不必再读一遍表
    struct Ticket {
        qint64 number;
        dao::Value content, total, time, staff;
    };
    std::vector<Ticket> tickets;
    QSet<qint64> seen;
    // Once false it stays false: the tickets gathered so far are then ignored and the first rows
    // are queried again from the file.
    bool allInt = true;
    int columns[4] = {-1, -1, -1, -1};
    Money cashIn;       // 各行进出现金的合计，复制完一次记进帐户
    copyTable(run, {table, QStringLiteral("零售记录")},
              [&](const dao::Recordset& rs) {
                  // A sale of 2 pieces, amount 30, cost 20, gives cash +30, quantity -2, cost -20
                  // and actual amount -30. The same row as a return gives the opposite sign for
                  // all four.
                  const Money sign = signOf(text(rs, contentField));
                  const Money amount = money(rs, table, QStringLiteral("金额"));
                  cashIn += amount * sign;
                  Movement m;
                  m.spbh = text(rs, QStringLiteral("商品编号"));
                  m.ck = text(rs, QStringLiteral("仓库"));
                  m.rq = dateOf(run, rs, table, timeField).stored;
                  m.sl = -money(rs, table, QStringLiteral("数量小计")) * sign;
                  m.je = -money(rs, table, QStringLiteral("成本价")) * sign;
                  m.yw = QStringLiteral("零售");
                  const dao::Value number = rs.field(numberField);
                  m.djbh = docNumber(number, table, numberField);
                  m.sjje = -amount * sign;
                  addMovement(run, m);
                  if (!allInt) return;
                  // Column positions are looked up on the first row, because the recordset is
                  // opened inside copyTable.
                  if (columns[0] < 0) {
                      int k = 0;
                      for (const QString& f : {contentField, totalField, timeField, staffField}) columns[k++] = rs.fieldIndex(f);
                  }
                  if (!number.isInt() || std::find(std::begin(columns), std::end(columns), -1) != std::end(columns)) {
                      allInt = false;
                      return;
                  }
                  const qint64 n = number.toLong();
                  // copyTable reads by rowid, so the row kept is the first one stored, the same
                  // one the min(rowid) query below selects.
                  if (seen.contains(n)) return;
                  seen.insert(n);
                  tickets.push_back({n, rs.field(columns[0]), rs.field(columns[1]), rs.field(columns[2]), rs.field(columns[3])});
              },
              [&] {
                  // This callback runs before copyTable empties the file table, which the fallback
                  // query further down depends on.
                  run.banks.add(cash, cashIn);
                  // 每张小票一张收款单：金额与符号取小票的第一行（存放次序），按单据编号的次序
                  PostingBatch postings(run.main);
                  // at(字段名) 给出这张小票第一行的值
                  auto post = [&](const auto& at) {
                      const int n = docNumber(at(numberField), table, numberField);
                      // The first row decides the sign for the whole ticket: a total of 50 on a
                      // ticket that starts with a return row posts -50.
                      const Money amount = money(at(totalField), table, totalField) * signOf(at(contentField).toString());
                      if (!postings.add_skd(QString::fromUtf8(kImportRetailPartner), QStringLiteral("零售"), QStringLiteral("应收款"),
                                            amount, QString::fromUtf8(kImportNoteRetail),
                                            dateOf(run, at(timeField), table, timeField).at, cash, false,
                                            QString::number(n), at(staffField).toString()))
                          postingFailed(table, postings);
                  };
                  if (allInt) {
                      // Gives the numeric order that ORDER BY yields for integer numbers in the
                      // other branch.
                      std::sort(tickets.begin(), tickets.end(),
                                [](const Ticket& a, const Ticket& b) { return a.number < b.number; });
                      for (const Ticket& t : tickets)
                          post([&](const QString& f) {
                              // A name matching none of the four tests yields the staff value, so
                              // post may ask only for these five fields.
                              return f == numberField ? dao::Value(t.number) : f == contentField ? t.content
                                  : f == totalField   ? t.total : f == timeField ? t.time : t.staff;
                          });
                  } else {
                      dao::Recordset rs = run.file.openRecordset(
                          QStringLiteral("SELECT * FROM [零售记录] WHERE rowid IN "
                                         "(SELECT min(rowid) FROM [零售记录] GROUP BY [单据编号]) ORDER BY [单据编号]"),
                          dao::dbOpenSnapshot);
                      for (; !rs.eof(); rs.moveNext()) post([&](const QString& f) { return rs.field(f); });
                  }
                  if (!postings.finish()) postingFailed(table, postings);
              });
}

// Each row becomes two movements: 5 pieces at cost 40 from A to B give A -5 and -40, B +5 and +40.
void import_zcd(Run& run)
{
    const QString table = QStringLiteral("转仓单");
    logClosedMonth(run, table, QStringLiteral("时间"), QStringLiteral("转仓单编号"), true);
    copyTable(run, {table, QStringLiteral("转仓单")}, [&](const dao::Recordset& rs) {
        Movement out;
        out.spbh = text(rs, QStringLiteral("商品编号"));
        out.ck = text(rs, QStringLiteral("仓库"));
        out.rq = dateOf(run, rs, table, QStringLiteral("时间")).stored;
        out.sl = -money(rs, table, QStringLiteral("已转数量小计"));
        out.je = -money(rs, table, QStringLiteral("成本价"));
        out.yw = QStringLiteral("转仓");
        out.djbh = docNumber(rs, table, QStringLiteral("转仓单编号"));
        // Copies product, date, business and number; only warehouse and signs differ on the
        // receiving side.
        Movement in = out;
        in.ck = text(rs, QStringLiteral("转仓仓库"));
        in.sl = -out.sl;
        in.je = -out.je;
        addMovement(run, out);
        addMovement(run, in);
    });
}

void import_pdjl(Run& run)
{
    const QString table = QStringLiteral("盘点记录表");
    logClosedMonth(run, table, QStringLiteral("盘点时间"), QStringLiteral("盘点编号"), true);
    copyTable(run, {table, QStringLiteral("盘点记录")}, [&](const dao::Recordset& rs) {
        Movement m;
        m.spbh = text(rs, QStringLiteral("商品编号"));
        m.ck = text(rs, QStringLiteral("仓库"));
        m.rq = dateOf(run, rs, table, QStringLiteral("盘点时间")).stored;
        // The movement is the difference found by the count: 12 before and 9 counted gives -3. The
        // cost is passed on as stored.
        m.sl = money(rs, table, QStringLiteral("盘点数量小计")) - money(rs, table, QStringLiteral("盘点前数量小计"));
        m.je = money(rs, table, QStringLiteral("成本价"));
        m.yw = QStringLiteral("盘点");
        m.djbh = docNumber(rs, table, QStringLiteral("盘点编号"));
        addMovement(run, m);
    });
}

void import_jhmx(Run& run) { importLines(run, kPurchase); }
void import_jhzb(Run& run) { importHeaders(run, kPurchase); }
void import_pfmx(Run& run) { importLines(run, kWholesale); }
void import_pfzb(Run& run) { importHeaders(run, kWholesale); }

} // namespace imp
