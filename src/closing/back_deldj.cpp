/*
 * Deletes the documents of a closed period by running a table of DELETE statements, chosen by kind
 * and narrowed by dates and, for three of the kinds, by one partner. Dates, closed months and
 * partner are checked first and the user is asked; then, inside guarded_closing, whatever another
 * computer may have changed meanwhile is checked again. A refusal there shows its message and
 * throws Abandoned before the first DELETE runs. The log row is written last, after the deletions.
 */
#include "closing/back_deldj.h"
#include "accounting/doc_checks.h"
#include "accounting/party_kinds.h"
#include "closing/jz_run.h"
#include "common/dateformats.h"
#include "common/months.h"
#include "common/rights.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "platform/dao/convention.h"
#include "platform/ui/prompt.h"
#include <QDateTime>

namespace closing {

namespace {
// The values are also positions in deldj_kinds() and in the combo box filled from it, so both
// orders must stay equal. After the header's 0, 1 and 2 come Ls = 3, Crj = 4, Pd = 5, Zc = 6, Jzpz
// = 7 and All = 8; the static_assert stops the build if a new entry shifts All.
enum { Kh = kDeldjKh, Gys = kDeldjGys, Wldw = kDeldjWldw, Ls, Crj, Pd, Zc, Jzpz, All };
static_assert(All == kDeldjAll);

// 一条删除语句：哪几类要做、表、日期字段、单位的条件
struct Statement {
    // All has to be listed explicitly, because the deletion loop only tests membership; a
    // statement without it would be left out of “所有”.
    QList<int> kinds;
    const char* sql;            // %1 为期间的条件（[日期]>=? AND [日期]<?），%2 为单位的条件
    const char* dateField;
    // Customer and Supplier compare one code column. Money compares the partner type as well,
    // because those tables hold rows of several partner types and a code alone does not say which
    // one is meant.
    enum { None, Customer, Supplier, Money } partner;
};

// Order matters: detail rows are found through their header rows, so each 明细表 statement stands
// before the one for its 总表. Swapped, the subquery would find no headers any more and the detail
// rows would stay behind.
const Statement kStatements[] = {
    {{Kh, All}, "DELETE FROM [批发明细表] WHERE [批发单编号] IN (SELECT [批发单编号] FROM [批发总表] WHERE %1%2)", "日期", Statement::Customer},
    {{Kh, All}, "DELETE FROM [批发总表] WHERE %1%2", "日期", Statement::Customer},
    {{Gys, All}, "DELETE FROM [进货明细表] WHERE [进货单编号] IN (SELECT [进货单编号] FROM [进货总表] WHERE %1%2)", "日期", Statement::Supplier},
    {{Gys, All}, "DELETE FROM [进货总表] WHERE %1%2", "日期", Statement::Supplier},
    {{Ls, All}, "DELETE FROM [零售记录] WHERE %1", "时间", Statement::None},
    {{Crj, All}, "DELETE FROM [出入金记录] WHERE %1", "时间", Statement::None},
    {{Zc, All}, "DELETE FROM [转仓单] WHERE %1", "时间", Statement::None},
    {{Pd, All}, "DELETE FROM [盘点记录表] WHERE %1", "盘点时间", Statement::None},
    {{Kh, Gys, Wldw, All}, "DELETE FROM [收款单] WHERE %1%2", "日期", Statement::Money},
    {{Kh, Gys, Wldw, All}, "DELETE FROM [付款单] WHERE %1%2", "日期", Statement::Money},
    {{Kh, Gys, Wldw, All}, "DELETE FROM [费用支出] WHERE %1%2", "日期", Statement::Money},
    {{Kh, Gys, Wldw, All}, "DELETE FROM [其它收入] WHERE %1%2", "日期", Statement::Money},
    {{Kh, Gys, All}, "DELETE FROM [去零记录] WHERE %1%2", "日期", Statement::Money},
    {{Jzpz, All}, "DELETE FROM [记帐凭证] WHERE %1", "日期", Statement::None},
};

} // namespace

const QStringList& deldj_kinds()
{
    static const QStringList kinds{QStringLiteral("客户"), QStringLiteral("供应商"), QStringLiteral("其它往来单位"),
                                   QStringLiteral("零售单"), QStringLiteral("出入金记录"), QStringLiteral("盘点单"),
                                   QStringLiteral("转仓单"), QStringLiteral("记帐凭证"), QStringLiteral("所有")};
    return kinds;
}

bool deldj_needs_partner(int kind) { return kind == Kh || kind == Gys || kind == Wldw; }

bool back_deldj(int kind, const lists::TypedPartner& partner, const QString& start, const QString& end, const QString& staff,
                lists::PartnerRow* meant)
{
    const QDate from = parse_date_text(start), to = parse_date_text(end);
    if (!from.isValid() || !to.isValid()) {
        tell(QStringLiteral("时间段输入有误，请核对！"));
        return false;
    }
    if (from > to) {
        tell(QStringLiteral("起始日期不能在终止日期之后，请核对！"));
        return false;
    }
    // 整段在已结帐的月份里；问用户之后在删除的事务里再查一次（别的电脑可能撤消了结帐）
    auto closedPeriod = [&] {
        const std::optional<QDate> open = first_open_day();
        if (!open) {
            tell(QStringLiteral("系统后台还未启动结帐，删除单据操作失败！"));
            return false;
        }
        // The first open day itself is already outside: with 1 March as the first open day, a
        // period ending on 28 February passes and one ending on 1 March is refused.
        if (from >= *open || to >= *open) {
            tell(QStringLiteral("不能删除未进行结帐的单据,操作失败！"));
            return false;
        }
        return true;
    };
    bool closed = false;
    // closed stays false unless the check ran through and agreed, so a failed read and a refusal
    // both end here.
    if (!dao::guarded(dao::Reads, [&] { closed = closedPeriod(); }) || !closed) return false;
    const bool withPartner = deldj_needs_partner(kind);
    if (withPartner && partner.text.isEmpty()) {
        ui::msgbox(QStringLiteral("请先输入单位。"), ui::vbOKOnly);
        return false;
    }
    const QString type = kind == Kh ? kDwlxCustomer : kind == Gys ? kDwlxSupplier : kDwlxOther;
    const QString unknown = lists::notOnFileText(type, partner.text);
    const QString changed = QStringLiteral("输入的%1已在别处改动，没有删除，请重新核对。").arg(type);
    // 键入的单位现在的样子：问话说出它
    std::optional<lists::PartnerRow> asked;
    if (withPartner) {
        if (!dao::guarded(dao::Reads, [&] { asked = confirm_dw(type, partner); })) return false;
        if (!asked) {
            tell(unknown);
            return false;
        }
        if (meant) *meant = *asked;
        if (partner.movedFrom(*asked)) {       // 键入的名称已不是编号框显示的那一行的
            tell(changed);
            return false;
        }
    }
    const QString question = QStringLiteral("你确认现在要删除单据吗？");
    // asked has a value only for the three partner kinds; the others get the plain question
    // without a name.
    const QString named = asked ? QStringLiteral("%1：%2（编号：%3）").arg(deldj_kinds().at(kind), asked->name, asked->code) + '\r' + question
                                : question;
    // No is the default button, so pressing Enter alone deletes nothing.
    if (ui::msgbox(named, ui::vbYesNo | ui::vbDefaultButton2, ui::kPromptTitle) != ui::vbYes) return false;

    // The end is midnight after the last day, compared with <, so rows with a time on that day are
    // included: 1 to 31 May becomes >= 1 May 00:00 and < 1 June 00:00. These two values fill the
    // two question marks of periodOf, and later conditions append theirs behind them.
    const dao::Params period{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    auto periodOf = [](const char* field) { return QStringLiteral("[%1]>=? AND [%1]<?").arg(QString::fromUtf8(field)); };
    bool refused = false;
    const bool ok = guarded_closing([&] {
        dao::Database db = openMain();
        const std::optional<Yg> yg = staff_in(db, staff.toUpper());
        if (!yg || !holds_right(yg->qx, kDeldjRight)) {
            refused = true;
            tell(kNoRightMessage);
            throw Abandoned{};
        }
        if (!closedPeriod()) throw Abandoned{};
        // 问话框开着时别的电脑可能改了：还得是问过的那一行
        QString code;
        if (withPartner) {
            const std::optional<lists::PartnerRow> now = confirm_dw(type, partner);
            if (now && meant) *meant = *now;
            // Identity is judged by code. The code from this second read, not the one read before
            // the question, goes into the conditions below.
            if (!now || now->code != asked->code) {
                refused = true;
                tell(now ? changed : unknown);
                throw Abandoned{};
            }
            code = now->code;
        }
        // 未完成收付款的单据：在事务里读，读到的就是要删的
        const std::pair<int, const char*> open[] = {{Kh, "批发总表|客户编号|应收款|在此期间有未完成收款的批发单，删除操作失败。"},
                                                    {Gys, "进货总表|供应商编号|应付款|在此期间有未完成付款的进货单，删除操作失败。"}};
        // Each text splits at | into table, partner column, amount column and refusal message.
        // “所有” tests both tables for all partners, 客户 or 供应商 only its own table for the one code,
        // and the remaining kinds skip both.
        for (const auto& [side, spec] : open) {
            if (kind != side && kind != All) continue;
            const QStringList p = QString::fromUtf8(spec).split('|');
            dao::Params q = period;
            QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE %2 AND [%3]<>0").arg(p[0], periodOf("日期"), p[2]);
            if (kind == side) {
                sql += QStringLiteral(" AND [%1]=?").arg(p[1]);
                q.push_back(code);
            }
            // SELECT 1 makes the value non-null as soon as one row matches, so null means that
            // nothing is outstanding. One row is enough, hence LIMIT 1.
            if (!db.scalar(sql + QStringLiteral(" LIMIT 1"), q).isNull()) {
                refused = true;
                tell(p[3]);
                throw Abandoned{};
            }
        }
        for (const Statement& s : kStatements) {
            if (!s.kinds.contains(kind)) continue;
            // Each statement starts from a fresh copy of the two period values. Added values must
            // follow the order of the question marks: dates first, then type, then code.
            dao::Params q = period;
            QString partner;
            if (kind != All && s.partner == Statement::Money) {
                partner = QStringLiteral(" AND [单位类型]=? AND [单位编号]=?");
                q.push_back(type);
                q.push_back(code);
            } else if (kind != All && s.partner != Statement::None) {
                partner = s.partner == Statement::Customer ? QStringLiteral(" AND [客户编号]=?") : QStringLiteral(" AND [供应商编号]=?");
                q.push_back(code);
            }
            const QString sql = QString::fromUtf8(s.sql);
            // Statements of kind None have no %2 and get one argument only. For “所有” the partner
            // text is empty, so %2 simply disappears and the period alone decides.
            db.execute(s.partner == Statement::None ? sql.arg(periodOf(s.dateField)) : sql.arg(periodOf(s.dateField), partner), q);
        }
        // The log keeps only the two dates, not the kind or the partner. It is written even if the
        // statements matched no rows.
        db.execute(QStringLiteral("INSERT INTO [删除记录] ([时间1],[时间2]) VALUES (?,?)"),
                   {short_date_text(from), short_date_text(to)});
    });
    if (ok) tell(QStringLiteral("删除操作成功！"));
    return ok && !refused;
}

} // namespace closing
