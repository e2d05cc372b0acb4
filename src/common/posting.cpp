#include "common/posting.h"
#include "common/numbers.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_totals.h"
#include "data/lists_wldw.h"
#include "data/lists_yhzh.h"

namespace {

using dao::Money;

// 收款与付款的不同之处
struct Kind {
    const char* table;          // [收款单]
    const char* numberField;    // 收款单编号
    const char* amountField;    // 收款金额
    const char* counter;        // [后台编号表] 的 新收款单编号
    const char* totalsKind;     // 改合计的单据类型：应收款
    const char* frontMark;      // 前台导入的备注标记：前台收款
    lists::RunningTotal Wldw::*partnerTotal;    // 往来单位加在哪个合计：支出
    int sign;                   // 帐户余额与客户合计的方向：收款 +1
};

const Kind kReceipt{"收款单", "收款单编号", "收款金额", "新收款单编号", "应收款", "前台收款", &Wldw::zc, +1};
const Kind kPayment{"付款单", "付款单编号", "付款金额", "新付款单编号", "应付款", "前台付款", &Wldw::sr, -1};

bool post(const Kind& k, const QString& dwbh, const QString& dwlx, const QString& djlx, Money je, const QString& bz,
          const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr)
{
    if (je.isZero()) return true;
    const Money a = k.sign > 0 ? je : -je;     // 帐户余额与客户合计的增量
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        const int n = take_djbh(db, QString::fromUtf8(k.counter));
        db.execute(QStringLiteral("INSERT INTO [%1] ([%2],[日期],[单位编号],[单位类型],[%3],[备注],[银行帐户],[单据类型],[单据号],[经手人]) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?)")
                       .arg(QString::fromUtf8(k.table), QString::fromUtf8(k.numberField), QString::fromUtf8(k.amountField)),
                   {n, rq, dwbh, dwlx, je, bz, yhzh, djlx, djh, jsr});
        if (gxye) add_to_totals(g_yhzh, &Yhzh::mc, yhzh, {{&Yhzh::je, a}});
        if (djlx != QString::fromUtf8(k.totalsKind) || bz.contains(QString::fromUtf8(k.frontMark))) return;
        if (dwlx == QStringLiteral("客户"))
            add_to_totals(g_khxx, &Kh::bh, dwbh, {{&Kh::wfpk, a}, {&Kh::zsk, a}});
        else if (dwlx == QStringLiteral("供应商"))
            add_to_totals(g_gysxx, &Gys::bh, dwbh, {{&Gys::wfpk, -a}, {&Gys::zfk, -a}});
        else if (dwlx == QStringLiteral("往来单位"))
            add_to_totals(g_wldwxx, &Wldw::bh, dwbh, {{k.partnerTotal, je}});
    });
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
