#include "closing/ggdjrq.h"
#include "closing/jz_run.h"
#include "common/months.h"
#include "data/db.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"

namespace closing {

namespace {

// 各类单据：日期字段、编号字段、库存动态的业务、收付款表与单位类型
struct Kind {
    const char* table;
    const char* dateField;
    const char* keyField;
    const char* business;       // 空：没有库存动态
    const char* money;          // 空：没有收付款
    const char* partnerType;
};

const Kind kDocKinds[] = {
    {"零售记录", "时间", "单据编号", "零售", "收款单", "零售"},
    {"出入金记录", "时间", "单据编号", nullptr, nullptr, nullptr},
    {"转仓单", "时间", "转仓单编号", "转仓", nullptr, nullptr},
    {"盘点记录表", "盘点时间", "盘点编号", "盘点", nullptr, nullptr},
    {"进货总表", "日期", "进货单编号", "进货", "付款单", "供应商"},
    {"批发总表", "日期", "批发单编号", "批发", "收款单", "客户"},
};

const Kind* kindOf(const QString& table)
{
    for (const Kind& k : kDocKinds)
        if (table == QString::fromUtf8(k.table)) return &k;
    return nullptr;
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

} // namespace

std::vector<GgdjrqRow> load_ggdrrq(const QString& kind)
{
    std::vector<GgdjrqRow> out;
    dao::Database db = openMain();
    dao::Recordset rs = kind.isEmpty()
        ? db.openRecordset(QStringLiteral("SELECT [表名],[单据号],[时间] FROM [更改导入日期] ORDER BY rowid"), dao::dbOpenSnapshot)
        : db.openRecordset(QStringLiteral("SELECT [表名],[单据号],[时间] FROM [更改导入日期] WHERE [表名]=? ORDER BY rowid"),
                           dao::dbOpenSnapshot, {kind});
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.field(0).toString(), rs.field(1).toLong(), rs.field(2).toDateTime()});
    return out;
}

bool save_ggdjrq(const std::vector<GgdjrqRow>& rows)
{
    return guarded_closing([&] {
        dao::Database db = openMain();
        const QString open = get_xyjzyf();
        if (open.isEmpty()) throw Abandoned{};
        const QDate first = QDate(open.left(4).toInt(), open.mid(5, 2).toInt(), 1);
        const QDate next = first.addMonths(1);
        for (const GgdjrqRow& r : rows) {
            if (r.sj.date() >= first) continue;
            ui::msgbox(QStringLiteral("时间应选取在:%1年%2月").arg(first.year()).arg(first.month()) + '\r' + QStringLiteral("更改失败."),
                       ui::vbOKOnly, QStringLiteral("提示"));
            throw Abandoned{};
        }
        for (const GgdjrqRow& r : rows) {
            const QDateTime& to = r.sj;
            const Kind* k = kindOf(r.bm);
            if (!k) continue;
            db.execute(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE [%3]=?").arg(utf8(k->table), utf8(k->dateField), utf8(k->keyField)), {to, r.djh});
            if (k->business)
                db.execute(QStringLiteral("UPDATE [库存动态表] SET [日期]=? WHERE [单据编号]=? AND [业务]=?"), {to, r.djh, utf8(k->business)});
            if (k->money)
                db.execute(QStringLiteral("UPDATE [%1] SET [日期]=? WHERE [单据号]=? AND [单位类型]=?").arg(utf8(k->money)),
                           {to, QString::number(r.djh), utf8(k->partnerType)});
            if (to.date() < next)
                db.execute(QStringLiteral("DELETE FROM [更改导入日期] WHERE [单据号]=? AND [表名]=?"), {r.djh, r.bm});
            else
                db.execute(QStringLiteral("UPDATE [更改导入日期] SET [时间]=? WHERE [单据号]=? AND [表名]=?"), {to, r.djh, r.bm});
        }
    });
}

} // namespace closing
