// 修复丢了单据时消息里说的“仍算着丢失的单据”的合计：说的表与列在表结构里都有；收付款、费用支出、其它收入与凭证
// 经真的保存记一张，改动的存着的合计恰好是消息里为它的表说的那些列（批发、进货单的导入：tests/exchange）
#include "accounting/qtsz.h"
#include "accounting/voucher.h"
#include "accounting_fixture.h"
#include "common/posting.h"
#include "data/dbfile/salvage_message.h"
#include "data/schema.h"
#include "data/schema_definition.h"
#include "fixtures/stored_totals.h"
#include <QSet>
#include <functional>

namespace {

using dao::Money;

// 表结构里主库的表与它们的列（小写）
QHash<QString, QSet<QString>> schemaColumns()
{
    QHash<QString, QSet<QString>> tables;
    for (const QString& s : schema::statements(QStringLiteral("main")))
        if (const std::optional<schema::TableDefinition> t = schema::parseTable(s))
            for (const auto& c : t->columns) tables[t->name].insert(c.name);
    return tables;
}

TEST(CountedTotals, NameTablesAndColumnsOfTheSchema)
{
    const QHash<QString, QSet<QString>> tables = schemaColumns();
    QSet<QString> documents;
    for (const CountedTotals& c : counted_totals()) {
        SCOPED_TRACE(c.documents.toStdString());
        EXPECT_TRUE(tables.contains(c.documents.toLower()));
        EXPECT_FALSE(documents.contains(c.documents)) << "one line per table";
        documents.insert(c.documents);
        ASSERT_FALSE(c.totals.isEmpty());
        for (const StoredTotals& t : c.totals) {
            ASSERT_TRUE(tables.contains(t.table.toLower())) << t.table.toStdString();
            for (const QString& column : t.columns)
                EXPECT_TRUE(tables[t.table.toLower()].contains(column.toLower())) << t.table.toStdString() << " " << column.toStdString();
        }
    }
}

using CountedTotalsPosted = accounting_test::Chart;

// 现金借 500、工行贷 200；客户甲贷 100、供应商丙借 50（应收、应付），往来单位丁贷 30（应收）、借 10（应付）；短期借款贷 230
Jzpz everyPartnerVoucher()
{
    Jzpz v;
    v.rq = "2006年01月05日";
    v.gh = "ADMIN";
    v.jbr = "张三";
    v.lines = {
        {"收现金", "资产类", "现金", m("500"), m("0"), ""},
        {"付工行", "全部银行存款合计", "工行", m("0"), m("200"), ""},
        {"甲还款", "应收款合计", "甲", m("0"), m("100"), "客户", "K1"},
        {"付丙", "应付款合计", "丙", m("50"), m("0"), "供应商", "G1"},
        {"丁还款", "应收款合计", "丁", m("0"), m("30"), "往来单位", "W1"},
        {"付丁", "应付款合计", "丁", m("10"), m("0"), "往来单位", "W1"},
        {"借款", "负债类", "短期借款", m("0"), m("230"), ""},
    };
    return v;
}

// 单据表与记它的真的保存：各次保存改动的合计合起来恰好是消息为这张表说的
TEST_F(CountedTotalsPosted, MoveExactlyTheColumnsTheMessageNames)
{
    const QDateTime at(QDate(2006, 1, 5), QTime(0, 0));
    const auto receipt = [&](const char* dwbh, const char* dwlx) {
        return [=] { return add_skd(dwbh, dwlx, "应收款", m("7"), "一笔", at, "现金", true, "1", "ADMIN"); };
    };
    const auto payment = [&](const char* dwbh, const char* dwlx) {
        return [=] { return add_fkd(dwbh, dwlx, "应付款", m("7"), "一笔", at, "工行", true, "1", "ADMIN"); };
    };
    const struct {
        const char* documents;
        std::vector<std::function<bool()>> saves;
    } cases[] = {
        {"收款单", {receipt("K1", "客户"), receipt("G1", "供应商"), receipt("W1", "往来单位")}},
        {"付款单", {payment("K1", "客户"), payment("G1", "供应商"), payment("W1", "往来单位")}},
        {"费用支出", {[] { return save_qtsz(kFyzc, cashExpense()).has_value(); }}},
        {"其它收入", {[] { return save_qtsz(kQtsr, cashExpense()).has_value(); }}},
        {"记帐凭证", {[] { return save_jzpz(everyPartnerVoucher()).has_value(); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents);
        QSet<QString> moved;
        for (const auto& save : c.saves) {
            const QHash<QString, QStringList> before = fixtures::stored_totals();
            ASSERT_TRUE(save()) << ui.lastText().toStdString();
            moved += fixtures::moved_totals(before, fixtures::stored_totals());
        }
        EXPECT_EQ(fixtures::listed(moved), fixtures::listed(fixtures::totals_named_for(QString::fromUtf8(c.documents))));
    }
}

} // namespace
