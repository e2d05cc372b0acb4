/*
 * Holds the fixed chart of accounts and merges it, together with one account per bank, into the
 * category table. The tree is stored flat: rows in [id] order form a pre-order walk and the level
 * column gives the depth. add_builtin_kjkm reads the stored rows, asks wanted for the full target
 * list, inserts what is missing in memory, then rewrites the table from the first changed position
 * on.
 */
#include "data/kjkm_builtin.h"
#include <QSet>

namespace {

const QString kXm = QStringLiteral("会计科目");
// Has to equal the prefix plus the chart's name for this row, because wanted compares it with bh
// to find where the bank accounts go.
const QString kBankTotal = QStringLiteral("__全部银行存款合计");

struct Row {
    int64_t id = 0;             // 0：这次加的
    Lb e;
};

// 想要的科目：内建的，“全部银行存款合计”之后是各银行帐户
std::vector<Lb> wanted(dao::Database& db)
{
    std::vector<Lb> out;
    QSet<QString> banks;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [名称] FROM [银行帐户] ORDER BY rowid"), dao::dbOpenSnapshot);
    std::vector<Lb> bankRows;
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.field(0).toString();
        const QString code = kBuiltinKjkmPrefix + name;
        // Cash already has its own chart row. Bank names differing only in case would give the
        // same code, so the first one wins.
        if (name.isEmpty() || name == QStringLiteral("现金") || banks.contains(code.toUpper())) continue;
        banks.insert(code.toUpper());
        bankRows.push_back({name, code, 0, 3});
    }
    for (const Lb& e : builtin_kjkm()) {
        out.push_back(e);
        if (e.bh == kBankTotal) out.insert(out.end(), bankRows.begin(), bankRows.end());
    }
    return out;
}

int indexOf(const std::vector<Row>& rows, const QString& code)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].e.bh.compare(code, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// 行 i 连同它的下级之后的位置
int afterSubtree(const std::vector<Row>& rows, int i)
{
    // With levels 2, 3, 3, 2 and i = 0 the result is 3, the index of the next row that is not
    // deeper.
    int j = i + 1;
    while (j < int(rows.size()) && rows[size_t(j)].e.cc > rows[size_t(i)].e.cc) ++j;
    return j;
}

} // namespace

const std::vector<Lb>& builtin_kjkm()
{
    static const std::vector<Lb> chart = [] {
        const char* rows[][2] = {
            {"1", "资产类"},
            {"2", "现金"}, {"2", "全部银行存款合计"}, {"2", "应收款合计"}, {"2", "库存商品总值合计"},
            {"2", "借出商品"}, {"2", "待摊费用"},
            {"1", "负债类"},
            {"2", "应付款合计"}, {"2", "借入商品"},
            {"1", "权益类"},
            {"2", "本年利润"},
            {"1", "收入类"},
            {"2", "销售收入"}, {"2", "商品报溢收入"}, {"2", "商品获赠收入"}, {"2", "去零金额_采购"},
            {"2", "成本调价收入"}, {"2", "其它收入"}, {"3", "调帐收入"},
            {"1", "支出类"},
            {"2", "销售成本"}, {"2", "商品报损"}, {"2", "商品赠出"}, {"2", "去零金额_销售"},
            {"2", "费用合计"}, {"3", "调帐亏损"},
        };
        std::vector<Lb> out;
        for (const auto& r : rows) {
            const QString name = QString::fromUtf8(r[1]);
            out.push_back({name, kBuiltinKjkmPrefix + name, 0, QString::fromUtf8(r[0]).toInt()});
        }
        return out;
    }();
    return chart;
}

int add_builtin_kjkm(dao::Database& db)
{
    std::vector<Row> rows;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT [id],[类别],[类别编号],[类别使用],[类别层次] FROM [类别] WHERE [项目]=? ORDER BY [id]"),
        dao::dbOpenSnapshot, {kXm});
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(0).toLong(),
                        {rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toInt(), rs.field(4).toInt()}});
    rs.close();

    const std::vector<Lb> want = wanted(db);
    int added = 0;
    size_t firstChange = rows.size();
    for (size_t k = 0; k < want.size(); ++k) {
        const Lb& w = want[k];
        if (indexOf(rows, w.bh) >= 0) continue;
        int parent = -1, sibling = -1;          // 表里的上级与前一个兄弟
        // Walks back through the wanted list, skipping deeper entries. Earlier entries are already
        // in rows, either found or just inserted, so the nearest one of equal level serves as
        // sibling and the first shallower one as parent.
        for (size_t j = k; j-- > 0;) {
            if (want[j].cc < w.cc) {
                parent = indexOf(rows, want[j].bh);
                break;
            }
            if (want[j].cc == w.cc && sibling < 0) sibling = indexOf(rows, want[j].bh);
        }
        // On an empty table the first class goes to 0, cash to 1 as first child, and the bank
        // total to 2, after cash.
        const int at = sibling >= 0 ? afterSubtree(rows, sibling) : parent >= 0 ? parent + 1 : 0;
        // The depth follows the parent's stored level, not the chart's, so a parent that sits
        // deeper in the table takes its new child along.
        const int depth = parent >= 0 ? rows[size_t(parent)].e.cc + 1 : 1;
        rows.insert(rows.begin() + at, Row{0, {w.mc, w.bh, 0, depth}});
        // Rows before the smallest insertion point keep their place and their id. When everything
        // is added at the end, no old row is rewritten.
        firstChange = std::min(firstChange, size_t(at));
        ++added;
    }
    if (!added) return 0;

    // 插入点以后的行按新的先序重写
    for (size_t i = firstChange; i < rows.size(); ++i)
        if (rows[i].id) db.execute(QStringLiteral("DELETE FROM [类别] WHERE [id]=?"), {rows[i].id});
    // Inserting in list order lets the new ids rise in pre-order, which is the order the next read
    // by [id] relies on.
    for (size_t i = firstChange; i < rows.size(); ++i) {
        const Lb& e = rows[i].e;
        db.execute(QStringLiteral("INSERT INTO [类别] ([类别],[类别编号],[类别使用],[类别层次],[项目]) VALUES (?,?,?,?,?)"),
                   {e.mc, e.bh, e.sy, e.cc, kXm});
    }
    return added;
}
