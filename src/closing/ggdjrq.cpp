/*
 * Moves imported documents to a new date, working from the log table [更改导入日期]. Log rows are read,
 * narrowed to one kind and overlaid with the dates the user has given, then numbered, sorted and
 * turned into cell texts. Saving checks the rows against the log and the first open month again,
 * then rewrites the dates of each document and its dependent rows and deletes its log row. A table
 * of document kinds tells which dependent rows there are. Dates given for documents that have left
 * the log are set apart and reported instead of written.
 */
#include "closing/ggdjrq.h"
#include "closing/jz_run.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "common/posting.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include <numeric>
#include <set>

namespace closing {

namespace {

// 各类单据：日期字段、编号字段，以及别的表里属于这张单据、带日期的行（导入时与单据一起写下的）
struct Kind {
    const char* table;
    const char* dateField;
    const char* keyField;
    const char* business;       // 库存动态的业务；空：没有库存动态
    const char* money;          // 导入记的收付款表；空：没有收付款
    const char* partnerType;    // 收付款与去零的单位类型
    const char* partnerField;   // 单据的单位编号字段；空：单位编号是 kImportRetailPartner
    const char* note;           // 导入记的收付款的备注
    bool rounding;              // 导入记的 [去零记录]（单据的日期）
    const char* staffKind;      // [业务员商品记录] 的业务类型；空：没有
};

// A null in a column switches off the matching step in redate: a 转仓单 touches only its own table
// and [库存动态表], while 批发总表 goes through every step. The business, partner type and note texts are
// compared with stored rows, so changing one here changes which rows its update finds.
const Kind kDocKinds[] = {
    {"零售记录", "时间", "单据编号", "零售", "收款单", "零售", nullptr, kImportNoteRetail, false, nullptr},
    {"出入金记录", "时间", "单据编号", nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr},
    {"转仓单", "时间", "转仓单编号", "转仓", nullptr, nullptr, nullptr, nullptr, false, nullptr},
    {"盘点记录表", "盘点时间", "盘点编号", "盘点", nullptr, nullptr, nullptr, nullptr, false, nullptr},
    {"进货总表", "日期", "进货单编号", "进货", "付款单", "供应商", "供应商编号", kImportNotePurchase, true, nullptr},
    {"批发总表", "日期", "批发单编号", "批发", "收款单", "客户", "客户编号", kImportNoteWholesale, true, "批发"},
};

// The table name must match exactly. The pointer leads into the static table above and stays
// valid; an unknown name gives null, which the caller has to check.
const Kind* kindOf(const QString& table)
{
    for (const Kind& k : kDocKinds)
        if (table == QString::fromUtf8(k.table)) return &k;
    return nullptr;
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

// 单据的名称，以顿号相连：“零售记录 902、零售记录 903”
QString named(const std::vector<GgdjrqRow>& rows)
{
    QStringList names;
    for (const GgdjrqRow& r : rows) names << r.bm + ' ' + QString::number(r.djh);
    return names.join(QStringLiteral("、"));
}

} // namespace

std::vector<GgdjrqRow> load_ggdrrq()
{
    std::vector<GgdjrqRow> out;
    dao::Database db = openMain();
    dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT [表名],[单据号],[时间] FROM [更改导入日期] ORDER BY rowid"), dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.field(0).toString(), rs.field(1).toLong(), rs.field(2).toDateTime()});
    return out;
}

std::vector<GgdjrqItem> ggdjrq_items(const std::vector<GgdjrqRow>& log, const QString& kind, const GgdjrqGiven& given)
{
    std::vector<GgdjrqItem> out;
    for (const GgdjrqRow& r : log) {
        if (!kind.isEmpty() && r.bm != kind) continue;
        // Numbers are given after the filter: if the third log row is the first of its kind, it
        // gets 1.
        GgdjrqItem item{int(out.size()) + 1, r};
        if (const auto g = given.find(ggdjrq_key(r)); g != given.end()) item.row.sj = g->second;
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<GgdjrqRow> ggdjrq_drop_gone(GgdjrqGiven& given, const std::vector<GgdjrqRow>& log)
{
    std::set<GgdjrqKey> logged;
    for (const GgdjrqRow& r : log) logged.insert(ggdjrq_key(r));
    std::vector<GgdjrqRow> gone;
    // erase returns the next element, so the iterator is moved by hand only when the entry stays.
    // The result follows the map's order, by table name and then number, not the log's.
    for (auto g = given.begin(); g != given.end();) {
        if (logged.count(g->first)) {
            ++g;
            continue;
        }
        gone.push_back({g->first.first, g->first.second, g->second});
        g = given.erase(g);
    }
    return gone;
}

QString ggdjrq_gone_text(const std::vector<GgdjrqRow>& gone)
{
    return named(gone) + QStringLiteral("：已不在更改导入日期表里（别的电脑已改过日期或删除），这里给的新日期没有保存。");
}

QStringList ggdjrq_cells(const GgdjrqItem& item)
{
    return {QString::number(item.xh), item.row.bm, QString::number(item.row.djh),
            general_date_text(item.row.sj.date(), item.row.sj.time())};
}

std::vector<int> ggdjrq_sort_order(const std::vector<GgdjrqItem>& items, int col)
{
    // 一列比较：负为甲在前，正为乙在前
    const auto compare = [](const GgdjrqItem& a, const GgdjrqItem& b, int c) -> int {
        switch (c) {
        case 0: return a.xh < b.xh ? -1 : a.xh > b.xh;
        case 1: return a.row.bm.compare(b.row.bm, Qt::CaseInsensitive);
        // Numbers are compared as text here, so 10 comes before 9.
        case 2: return QString::number(a.row.djh).compare(QString::number(b.row.djh), Qt::CaseInsensitive);
        default: return a.row.sj < b.row.sj ? -1 : a.row.sj > b.row.sj;
        }
    };
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Columns to the right break ties: a click on column 2 compares the number and then the
        // time, but not the name. A negative col counts as 0. Rows equal in all the compared
        // columns keep their listed order thanks to the stable sort.
        for (int c = std::max(col, 0); c <= 3; ++c)
            if (const int d = compare(items[size_t(a)], items[size_t(b)], c)) return d < 0;
        return false;
    });
    return order;
}

bool ggdjrq_date_allowed(const QDate& day, const std::optional<QDate>& first)
{
    // With first = 2024-02-01, 2024-02-29 passes and 2024-03-01 does not.
    return !first || (day >= *first && day < first->addMonths(1));
}

QString ggdjrq_refusal(const QDate& first)
{
    return QStringLiteral("时间应选取在:%1年%2月").arg(first.year()).arg(first.month()) + '\r' + QStringLiteral("更改失败.");
}

QString ggdjrq_unreadable_text(const QString& typed)
{
    const QString text = typed.trimmed();
    return (text.isEmpty() ? QStringLiteral("更改日期没有输入，没有更改。") : QStringLiteral("更改日期“%1”读不出来，没有更改。").arg(text)) +
           '\r' + QStringLiteral("请按 2024-03-20 或 2024年03月20日 的样子输入，后面可带时刻，如 2024-03-20 15:30。");
}

namespace {

// 一张单据与属于它的行改到 to：单据表里它的各行、库存动态、导入记的收付款（单据号、单位与导入的备注都对上）、
// 导入记的去零（单据号、单位与单据原来的日期都对上；单据收款的去零在收款的日期，不动）、业务员商品记录。
// 单据已不在时什么也不改
void redate(dao::Database& db, const Kind& k, qint64 djh, const QDateTime& to)
{
    const QString table = utf8(k.table), date = utf8(k.dateField), key = utf8(k.keyField);
    // One document may have several rows under the same number; the first by rowid supplies the
    // partner and the old date for them all.
    dao::Recordset head = db.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [%2]=? ORDER BY rowid LIMIT 1").arg(table, key),
                                           dao::dbOpenSnapshot, {djh});
    if (head.eof()) return;
    const QString partner = k.partnerField ? head[utf8(k.partnerField)].toString() : utf8(kImportRetailPartner);
    // The old date has to be read before the next update overwrites it, since the rounding rows
    // are found by it.
    const QDateTime was = dao::Value::parseDate(head[date].toString());
    head.close();
    db.execute(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [%3]=?").arg(table, date, key), {to, djh});
    if (k.business)
        db.execute(QStringLiteral("UPDATE [库存动态表] SET [日期]=? WHERE [单据编号]=? AND [业务]=?"), {to, djh, utf8(k.business)});
    // 单据号 is bound as text here, while the other updates bind the number itself.
    if (k.money)
        db.execute(QStringLiteral("UPDATE [%1] SET [日期]=? WHERE [单据号]=? AND [单位类型]=? AND [单位编号]=? AND [备注]=?")
                       .arg(utf8(k.money)),
                   {to, QString::number(djh), utf8(k.partnerType), partner, utf8(k.note)});
    // Without a readable old date there is nothing to match the rounding rows by, so they are left
    // as they are.
    if (k.rounding && was.isValid())
        db.execute(QStringLiteral("UPDATE [去零记录] SET [日期]=? WHERE [单据编号]=? AND [单位类型]=? AND [单位编号]=? AND [日期]=?"),
                   {to, djh, utf8(k.partnerType), partner, was});
    if (k.staffKind)
        db.execute(QStringLiteral("UPDATE [业务员商品记录] SET [时间]=? WHERE [单据编号]=? AND [业务类型]=?"),
                   {to, djh, utf8(k.staffKind)});
}

// 保存时给的日期已不可用（别的电脑结了帐或撤消了结帐）：第一个未结帐月份，落进已结帐月份的与在它之后的各是哪几张
QString outside_text(const QDate& first, const std::vector<GgdjrqRow>& closed, const std::vector<GgdjrqRow>& later)
{
    QString text = ggdjrq_refusal(first);
    if (!closed.empty()) text += '\r' + named(closed) + QStringLiteral("：给的新日期在已结帐的月份里。");
    if (!later.empty()) text += '\r' + named(later) + QStringLiteral("：给的新日期在%1年%2月之后。").arg(first.year()).arg(first.month());
    return text;
}

} // namespace

std::optional<GgdjrqSaved> save_ggdjrq(const std::vector<GgdjrqRow>& rows)
{
    GgdjrqSaved saved;
    const bool ok = guarded_closing([&] {
        // Cleared inside the body, so that a repeated run would not add to the lists of an earlier
        // one.
        saved = {};
        dao::Database db = openMain();
        const std::optional<QDate> first = first_open_day();
        // 日志里已没有的单据（别的电脑保存了或删掉了）不写
        for (const GgdjrqRow& r : rows) {
            const bool logged = db.scalar(QStringLiteral("SELECT count(*) FROM [更改导入日期] WHERE [单据号]=? AND [表名]=?"),
                                          {r.djh, r.bm})
                                    .toLong() > 0;
            (logged ? saved.written : saved.gone).push_back(r);
        }
        // 给的日期已不可用（别的电脑结了帐或撤消了结帐）：一张也不写，说是哪几张
        std::vector<GgdjrqRow> closed, later;
        // Checking every row before the first write lets one message name all the refused
        // documents. Using *first is fine here: when there is no first open month, each date is
        // allowed and this branch is not reached.
        for (const GgdjrqRow& r : saved.written)
            if (!ggdjrq_date_allowed(r.sj.date(), first)) (r.sj.date() < *first ? closed : later).push_back(r);
        if (!closed.empty() || !later.empty()) {
            tell(outside_text(*first, closed, later));
            throw Abandoned{};
        }
        for (const GgdjrqRow& r : saved.written) {
            const Kind* k = kindOf(r.bm);
            if (!k) continue;
            redate(db, *k, r.djh, r.sj);
            db.execute(QStringLiteral("DELETE FROM [更改导入日期] WHERE [单据号]=? AND [表名]=?"), {r.djh, r.bm});
        }
    });
    if (!ok) return std::nullopt;
    return saved;
}

QString ggdjrq_saved_text(const GgdjrqSaved& saved)
{
    // Each row passed to the save lands in one of the two lists, so both being empty means none
    // was passed.
    if (saved.gone.empty())
        return saved.written.empty() ? QStringLiteral("没有更改过的单据日期，没有保存。") : QStringLiteral("保存操作成功！");
    QString text = ggdjrq_gone_text(saved.gone);
    if (!saved.written.empty()) text += QStringLiteral("\r其余单据的新日期已保存。");
    return text;
}

} // namespace closing
