#include "common/posting.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"
#include <functional>
#include <vector>

namespace {

using dao::Money;
using AfterCommit = std::function<void()>;

// 一张表里的运行数字与它的缓存列表
template <class E>
struct Totals {
    lists::CachedList<E>& list;
    const char* table;
    const char* keyField;
    QString E::*key;
    std::vector<std::pair<const char*, Money E::*>> fields;
};

// 代码为 code 的第一行的各字段加上增量（在当前事务里），读回新数；
// 返回提交后让列表跟上表的那一步（表里没有这一行时什么也不做）
template <class E>
AfterCommit addToRow(dao::Database& db, const Totals<E>& t, const QString& code, const std::vector<Money>& deltas)
{
    const QString table = QString::fromUtf8(t.table);
    const dao::Value id = db.scalar(
        QStringLiteral("SELECT rowid FROM [%1] WHERE [%2]=? ORDER BY rowid LIMIT 1").arg(table, QString::fromUtf8(t.keyField)),
        {code});
    if (id.isNull()) return {};
    QStringList sets, cols;
    dao::Params params;
    for (size_t f = 0; f < t.fields.size(); ++f) {
        const QString name = QString::fromUtf8(t.fields[f].first);
        sets << QStringLiteral("[%1]=round(coalesce([%1],0)+?,4)").arg(name);
        cols << '[' + name + ']';
        params.push_back(deltas[f]);
    }
    params.push_back(id);
    db.execute(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid=?").arg(table, sets.join(',')), params);
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT %1 FROM [%2] WHERE rowid=?").arg(cols.join(','), table),
                                         dao::dbOpenSnapshot, {id});
    std::vector<Money> now;
    for (size_t f = 0; f < t.fields.size(); ++f) now.push_back(rs.field(int(f)).toMoney());
    return [&list = t.list, key = t.key, fields = t.fields, code, now] {
        if (const int i = list.find(key, code)) {
            E& e = list.edit(i);
            for (size_t f = 0; f < fields.size(); ++f) e.*(fields[f].second) = now[f];
        }
        list.noteTableAccess();     // 调用方的事务回滚时重新载入
    };
}

Totals<Yhzh> accounts() { return {g_yhzh, "银行帐户", "名称", &Yhzh::mc, {{"金额", &Yhzh::je}}}; }
Totals<Kh> customers() { return {g_khxx, "客户信息", "客户编号", &Kh::bh, {{"未分配款", &Kh::wfpk}, {"总收款", &Kh::zsk}}}; }
Totals<Gys> suppliers() { return {g_gysxx, "供应商信息", "供应商编号", &Gys::bh, {{"未分配款", &Gys::wfpk}, {"总付款", &Gys::zfk}}}; }

// 收款与付款的不同之处
struct Kind {
    const char* table;          // [收款单]
    const char* numberField;    // 收款单编号
    const char* amountField;    // 收款金额
    const char* counter;        // [后台编号表] 的 新收款单编号
    const char* totalsKind;     // 改合计的单据类型：应收款
    const char* frontMark;      // 前台导入的备注标记：前台收款
    const char* partnerField;   // 往来单位加在哪个字段：支出
    int sign;                   // 帐户余额与客户合计的方向：收款 +1
};

const Kind kReceipt{"收款单", "收款单编号", "收款金额", "新收款单编号", "应收款", "前台收款", "支出", +1};
const Kind kPayment{"付款单", "付款单编号", "付款金额", "新付款单编号", "应付款", "前台付款", "收入", -1};

bool post(const Kind& k, const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
          const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    if (je.isZero()) return true;
    const Money signedAmount = k.sign > 0 ? je : -je;
    std::vector<AfterCommit> after;
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        const int n = take_djbh(db, QString::fromUtf8(k.counter));
        db.execute(QStringLiteral("INSERT INTO [%1] ([%2],[日期],[单位编号],[单位类型],[%3],[备注],[银行帐户],[单据类型],[单据号],[经手人]) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?)")
                       .arg(QString::fromUtf8(k.table), QString::fromUtf8(k.numberField), QString::fromUtf8(k.amountField)),
                   {n, rq, dwbh, dwlx, je, bz, yhzh, djlx, djh, jsr});
        if (gxye) after.push_back(addToRow(db, accounts(), yhzh, {signedAmount}));
        if (djlx != QString::fromUtf8(k.totalsKind) || bz.contains(QString::fromUtf8(k.frontMark))) return;
        if (dwlx == QStringLiteral("客户"))
            after.push_back(addToRow(db, customers(), dwbh, {signedAmount, signedAmount}));
        else if (dwlx == QStringLiteral("供应商"))
            after.push_back(addToRow(db, suppliers(), dwbh, {-signedAmount, -signedAmount}));
        else if (dwlx == QStringLiteral("往来单位"))
            after.push_back(addToRow(db, Totals<Wldw>{g_wldwxx, "往来单位信息", "往来单位编号", &Wldw::bh,
                                                      {{k.partnerField, k.sign > 0 ? &Wldw::zc : &Wldw::sr}}},
                                     dwbh, {je}));
    });
    if (ok)
        for (const AfterCommit& f : after)
            if (f) f();
    return ok;
}

} // namespace

bool add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(kReceipt, dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr);
}

bool add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    return post(kPayment, dwbh, dwlx, djlx, je, bz, rq, yhzh, gxye, djh, jsr);
}

bool add_qljl(const QString& dwbh, const QString& dwlx, Money qlje, const QDateTime& rq, int djbh, const QString& jsr)
{
    if (qlje.isZero()) return true;
    return dao::guarded(dao::Writes, [&] {
        openMain().execute(QStringLiteral("INSERT INTO [去零记录] ([日期],[单位编号],[单位类型],[去零金额],[单据编号],[经手人]) "
                                          "VALUES (?,?,?,?,?,?)"),
                           {rq, dwbh, dwlx, qlje, djbh, jsr});
    });
}
