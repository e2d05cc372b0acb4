/*
 * Turns the last closed month into opening figures and deletes the documents before the following
 * month. cmdyear_jc asks for the month, checks it, confirms and makes the backup; only then does
 * make_njc do the work in one exclusive transaction. Inside it the old opening capital is computed
 * first, then documents are deleted and replaced by opening receipts and opening documents, and
 * last the [资产负债权益期初] rows are written. The map named carried links these steps: it holds what the
 * receipts and documents already bring over, so that the opening rows do not count it twice.
 */
#include "closing/njc.h"
#include "closing/jz_run.h"
#include "closing/jzb.h"
#include "common/numbers.h"
#include "common/opening_doc.h"
#include "common/year_end.h"
#include "data/db.h"
#include "data/lists_kjkm.h"
#include "platform/dao/convention.h"
#include "platform/folders.h"
#include "platform/newfile.h"
#include "platform/ui/prompt.h"
#include "platform/window/staff.h"
#include "shell/backup.h"
#include "statements/chart.h"
#include "statements/zcfzb.h"
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace closing {

using dao::Money;

namespace {
const QString kLr = QStringLiteral("__本年利润");

// 科目对应的现金或银行帐户的名称：__现金 是“现金”，全部银行存款合计下的科目是它的名称；别的为空
QString accountOf(const Chart& chart, int k)
{
    if (chart.at(k).bh.compare(QStringLiteral("__现金"), Qt::CaseInsensitive) == 0) return QStringLiteral("现金");
    // A row without a parent gives a negative index, which must not be passed to chart.at.
    const int up = chart.parent(k);
    if (up >= 0 && chart.at(up).bh.compare(QStringLiteral("__全部银行存款合计"), Qt::CaseInsensitive) == 0)
        return chart.at(k).mc.trimmed();
    return {};
}

// 客户与供应商两边的不同之处
struct CarrySide {
    const char* partners;       // 客户信息
    const char* code;           // 客户编号
    const char* documents;      // 批发总表
    const char* lines;          // 批发明细表
    const char* number;         // 批发单编号
    const char* serial;         // 客户流水号
    const char* term;           // 收款期限
    const char* paidDoc;        // 已收款
    const char* owedDoc;        // 应收款
    const char* kind;           // 销售
    const char* money;          // 收款单
    const char* moneyAmount;    // 收款金额
    const char* partnerType;    // 客户
    const char* paidTotal;      // 总收款
    const char* opening;        // 期初应收款
    // Besides choosing the balance table, this value tells carryPartners whether it is on the
    // customer side, where documents also have [业务员].
    JzTable snapshot;
    const char* balance;        // 应收款(M) 的 应收款
    const char* line;           // 资产负债表里带着它的行
};

// The values are matched to the fields by position and nearly all are plain strings, so two
// swapped names would still compile and send the SQL to the wrong column.
const CarrySide kCarryCustomers{"客户信息", "客户编号", "批发总表", "批发明细表", "批发单编号", "客户流水号", "收款期限", "已收款", "应收款",
                                "销售", "收款单", "收款金额", "客户", "总收款", "期初应收款", JzTable::Ysk, "应收款", "__应收款合计"};
const CarrySide kCarrySuppliers{"供应商信息", "供应商编号", "进货总表", "进货明细表", "进货单编号", "供应商流水号", "付款期限", "已付款", "应付款",
                                "采购", "付款单", "付款金额", "供应商", "总付款", "期初应付款", JzTable::Yfk, "应付款", "__应付款合计"};

QString f(const char* s) { return QString::fromUtf8(s); }

// Reads a key and an amount per row into a map. Keys are upper-cased, so every lookup must use
// toUpper() as well; a key that is not found reads as zero. If two rows give the same key, the
// later one replaces the earlier.
QHash<QString, Money> sumsBy(dao::Database& db, const QString& sql, const dao::Params& p = {})
{
    QHash<QString, Money> out;
    dao::Recordset rs = db.openRecordset(sql, dao::dbOpenSnapshot, p);
    for (; !rs.eof(); rs.moveNext()) out.insert(rs.field(0).toString().toUpper(), rs.field(1).toMoney());
    return out;
}

// 一边的单据与往来：删掉 D 之前的单据与全部期初单据，重写每个单位的合计，写期初单据；返回期初单据的合计
Money carryPartners(dao::Database& db, const CarrySide& s, int year, int month, const QDateTime& cut, const QDateTime& dated,
                    const QString& staff)
{
    const QString docs = f(s.documents), code = f(s.code), number = f(s.number);
    // The detail lines go first, because they are found through the head rows that the next
    // statement deletes.
    db.execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] IN (SELECT [%2] FROM [%3] WHERE [日期]<?)").arg(f(s.lines), number, docs), {cut});
    db.execute(QStringLiteral("DELETE FROM [%1] WHERE [日期]<?").arg(docs), {cut});
    if (db.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(f(s.partners))).toLong() == 0) return {};
    // Opening documents are recognised by both serial numbers being 0, which is also how the
    // insert below writes them. They must go before the sums are taken, or the previous opening
    // balance would be counted again on top of the new one.
    db.execute(QStringLiteral("DELETE FROM [%1] WHERE [%2]=0 AND [当日流水号]=0").arg(docs, f(s.serial)));

    const QHash<QString, Money> balance =
        sumsBy(db, QStringLiteral("SELECT [%1],[%2] FROM [%3] GROUP BY 1").arg(code, f(s.balance), jz_table(s.snapshot, year, month)));
    // make_njc has already deleted the receipts and payments before the cut, so this sums only the
    // later ones; called in another order, it would include money that the balance already
    // reflects.
    const QHash<QString, Money> paid = sumsBy(
        db, QStringLiteral("SELECT [单位编号],sum([%1]) FROM [%2] WHERE [单位类型]=? GROUP BY 1").arg(f(s.moneyAmount), f(s.money)),
        {f(s.partnerType)});
    const QHash<QString, Money> total = sumsBy(db, QStringLiteral("SELECT [%1],sum([合计金额]) FROM [%2] GROUP BY 1").arg(code, docs));
    const QHash<QString, Money> rounding = sumsBy(db, QStringLiteral("SELECT [%1],sum([去零]) FROM [%2] GROUP BY 1").arg(code, docs));

    const QString update = QStringLiteral("UPDATE [%1] SET [总去零金额]=?,[总金额]=?,[%2]=?,[%3]=? WHERE rowid=?")
                               .arg(f(s.partners), f(s.paidTotal), f(s.opening));
    const bool customers = s.snapshot == JzTable::Ysk;
    // Placeholders %6 and %9 add the [业务员] column and its empty value together for customers, and
    // nothing for suppliers. The amount is bound twice, as the total and as the amount still owed,
    // with paid and rounding at 0.
    const QString insert =
        QStringLiteral("INSERT INTO [%1] ([%2],[%3],[%4],[当日流水号],[%5],[日期],[工号],[备注],[机器编号],%6[合计金额],[%7],[去零],"
                       "[%8],[退货],[状态],[单据类型],[银行帐户]) VALUES (?,?,0,0,?,?,?,?,'',%9?,0,0,?,0,'有效',?,'现金')")
            .arg(docs, number, code, f(s.serial), f(s.term), customers ? QStringLiteral("[业务员],") : QString(), f(s.paidDoc),
                 f(s.owedDoc), customers ? QStringLiteral("'',") : QString());
    // Raised before use, so the first number tried is 9000001.
    qint64 next = 9000000;
    Money opened;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT rowid,[%1] FROM [%2] ORDER BY rowid").arg(code, f(s.partners)),
                                         dao::dbOpenSnapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = rs.field(1).toString().toUpper();
        const Money a = balance.value(k);
        // Each partner is rewritten, even with a zero balance. With a balance of 500, later
        // documents of 300 and later receipts of 200, the total becomes 800, the paid total 200
        // and the opening amount 500.
        db.execute(update, {rounding.value(k), a + total.value(k), paid.value(k), a, rs.field(0)});
        if (a.isZero()) continue;
        // Documents dated on or after the cut are kept and may hold a number in this range, so
        // taken numbers are skipped: if 9000001 exists, 9000002 is tried.
        do ++next;
        while (!db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2]=?").arg(docs, number), {next}).isNull());
        db.execute(insert, {next, rs.field(1), QDateTime(QDate(2020, 1, 1), QTime(0, 0)), dated, staff, kOpeningRemark, a, a, f(s.kind)});
        opened += a;
    }
    return opened;
}

// 清掉的表：整张清空的（没有日期字段，导入时由前台的文件整张换掉）与 D 之前的行。
// [kv仓库] 是店里当前的库存，不清：后台管库存时导入把变更加在它上面
const std::pair<const char*, const char*> kCleared[] = {
    {"kv进货单价", nullptr}, {"kv批发单价", nullptr}, {"出入金记录", "时间"}, {"存货调价单", "日期"},
    {"费用支出", "日期"}, {"供应商历史价格", nullptr}, {"获赠赠送单", "日期"}, {"记帐凭证", "日期"}, {"借进出单", "日期"},
    {"客户历史价格", nullptr}, {"库存动态表", "日期"}, {"零售记录", "时间"}, {"盘点记录表", "盘点时间"}, {"其它收入", "日期"},
    {"去零记录", "日期"}, {"业务员商品记录", "时间"}, {"转仓单", "时间"}};

} // namespace

QString njc_refusal(dao::Database& db, const QString& month)
{
    const std::optional<int> ym = jz_month_of(month);
    // An unreadable month is refused with the same text as one that is not the last closed month.
    if (!ym || last_jz_month(db) != month) return QStringLiteral("年结存的月份要求是最后一个结帐月份！");
    if (db.scalar(QStringLiteral("SELECT [年结存] FROM [结帐月份] WHERE [结帐月份]=?"), {month}).toLong() == 1)
        return QStringLiteral("月份 ") + month + QStringLiteral(" 已经做过年结存！");
    // These are the three snapshot tables that make_njc reads; the stock table is not needed for
    // the opening figures.
    for (JzTable t : {JzTable::Jzpz, JzTable::Ysk, JzTable::Yfk})
        if (!db.tableExists(jz_table(t, *ym / 100, *ym % 100)))
            return QStringLiteral("月份 ") + month + QStringLiteral(" 的结帐记录已删除，不能年结存！");
    return {};
}

bool make_njc(const QString& month, const QString& staff)
{
    const std::optional<int> ym = jz_month_of(month);
    if (!ym) {
        ui::msgbox(QStringLiteral("年结存的月份格式有误（格式范例:2000年01月）！"), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return false;
    }
    // The chart of accounts is loaded before the cached copy is taken, and both happen before the
    // database is held exclusively.
    if (!load_kjkm()) return false;
    const Chart chart = Chart::cached();
    const int year = *ym / 100, mon = *ym % 100;
    const QDate d = QDate(year, mon, 1).addMonths(1);
    // For 2023年12月, d is 2024-01-01: everything before 2024-01-01 00:00 is deleted, and the
    // opening entries are dated 2023-12-31, the last day of the closed month.
    const QDateTime cut(d, QTime(0, 0)), dated(d.addDays(-1), QTime(0, 0));
    return guarded_closing([&] {
        dao::Database db = open_main_exclusive(QStringLiteral("年结存"));
        // cmdyear_jc asked the same question earlier, but the confirmation and the backup came in
        // between, so it is asked again under the exclusive open.
        if (const QString why = njc_refusal(db, month); !why.isEmpty()) refuse(why);

        // 记帐凭证(M)：每个编号的第一行
        QHash<QString, Money> lines;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT [科目编号],[金额] FROM [%1] ORDER BY rowid").arg(jz_table(JzTable::Jzpz, year, mon)), dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext())
            if (!lines.contains(rs.field(0).toString().toUpper())) lines.insert(rs.field(0).toString().toUpper(), rs.field(1).toMoney());
        rs.close();
        Money target;
        {
            SumReader s(db);
            // This is the capital that the new year must open with: the old opening capital plus
            // the profit of the closed month's table. It has to be taken before any deletion,
            // since afterwards the old opening figures can no longer be read.
            target = calc_qczb_je(s, chart) + lines.value(kLr.toUpper());
        }

        // Both tables are cut before carryPartners runs, which sums what is left in them, and
        // before the opening receipts are added below.
        db.execute(QStringLiteral("DELETE FROM [收款单] WHERE [日期]<?"), {cut});
        db.execute(QStringLiteral("DELETE FROM [付款单] WHERE [日期]<?"), {cut});
        // 现金与银行的期初收款：帐户名称恰好对上科目
        QHash<QString, Money> carried;      // 科目编号（大写）→ 已由期初收款或期初单据带着的数
        // Only rows without children are entered. If two rows carry the same account name, the
        // later one in the chart wins.
        QHash<QString, QString> codeOf;     // 帐户名称 → 科目编号（大写）
        for (int k = 0; k < chart.size(); ++k)
            if (!chart.hasChildren(k) && !accountOf(chart, k).isEmpty()) codeOf.insert(accountOf(chart, k), chart.at(k).bh.toUpper());
        dao::Recordset accounts = db.openRecordset(QStringLiteral("SELECT [名称] FROM [银行帐户] ORDER BY rowid"), dao::dbOpenSnapshot);
        for (; !accounts.eof(); accounts.moveNext()) {
            const QString name = accounts.field(0).toString();
            const QString code = codeOf.value(name);
            // An account whose name matches no chart row exactly, or whose row has no figure in
            // the month's table, gets no opening receipt and adds nothing to carried.
            if (code.isEmpty() || !lines.contains(code)) continue;
            const Money je = lines.value(code);
            db.execute(QStringLiteral("INSERT INTO [收款单] ([收款单编号],[日期],[银行帐户],[备注],[单据类型],[收款金额]) "
                                      "VALUES (?,?,?,'现金银行期初建帐','现金银行期初建帐',?)"),
                       {take_djbh(db, QStringLiteral("新收款单编号")), dated, name, je});
            // Added up rather than set, so that two accounts with the same name, each with its own
            // receipt, are both taken off the opening row.
            carried[code] += je;
        }
        accounts.close();
        // The total of the opening documents is booked under the balance sheet row that shows
        // them, receivable or payable, ready for the subtraction below.
        for (const CarrySide* s : {&kCarryCustomers, &kCarrySuppliers})
            carried[f(s->line).toUpper()] += carryPartners(db, *s, year, mon, cut, dated, staff);
        for (const auto& [table, field] : kCleared) {
            // A null field marks a table that is emptied completely; the others lose only the rows
            // before the cut.
            if (field)
                db.execute(QStringLiteral("DELETE FROM [%1] WHERE [%2]<?").arg(f(table), f(field)), {cut});
            else
                db.execute(QStringLiteral("DELETE FROM [%1]").arg(f(table)));
        }

        // 期初值：资产、__负债类 与负债、__权益类 与权益，各自没有下级的行
        db.execute(QStringLiteral("DELETE FROM [资产负债权益期初]"));
        const QString insert = QStringLiteral("INSERT INTO [资产负债权益期初] ([科目编号],[金额]) VALUES (?,?)");
        for (const char* head : {"__资产类", "__负债类", "__权益类"}) {
            // The head row itself is written with zero; the amounts sit on the rows below it.
            db.execute(insert, {f(head), Money()});
            for (int k : chart.branch(f(head))) {
                const QString code = chart.at(k).bh.toUpper();
                // Rows with children are left out, as their amounts lie on the rows beneath them,
                // and __本年利润 is left out because it is worked out last. A row absent from the
                // month's table gets no opening row.
                if (chart.at(k).cc == 1 || chart.hasChildren(k) || code == kLr.toUpper() || !lines.contains(code)) continue;
                // If cash stands at 1000 in the month's table and an opening receipt of 1000 was
                // written, 0 is stored here. Without the subtraction the balance sheet would show
                // 2000.
                db.execute(insert, {chart.at(k).bh, lines.value(code) - carried.value(code)});
            }
        }
        // A new reader is made after all the other opening rows are in place, since the final
        // figure is the difference that they leave.
        SumReader s(db);
        // If the capital now comes to 52000 and the target is 50000, 2000 is written, which brings
        // the opening capital back to the target. Any opening row added after this one would upset
        // that balance.
        db.execute(insert, {kLr, calc_qczb_je(s, chart) - target});
        // Set in the same transaction as the deletions, so the flag and the carried figures appear
        // together or not at all; njc_refusal uses it to stop a second run.
        db.execute(QStringLiteral("UPDATE [结帐月份] SET [年结存]=1 WHERE [结帐月份]=?"), {month});
    });
}

QString njc_question(int year, int month, const QString& backupFolder)
{
    // One month forward and one day back gives the last day whatever the month's length: for
    // 2024年02月 it is 2024-02-29.
    const QString end = QDate(year, month, 1).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("年结存的月份：%1\r\r"
                          "年结存将删除日期在 %2 及以前的全部单据与记录：收款单、付款单、批发单、进货单、其它收入、费用支出、"
                          "记帐凭证、零售记录、盘点记录、转仓单、借进出单、获赠赠送单、存货调价单、出入金记录、去零记录、"
                          "业务员商品记录与库存动态；原有的期初单据不论日期也都删除。进货价格、批发价格与"
                          "客户、供应商的历史价格全部清空；以后接收前台数据时，前台的文件带着哪一种价格才带回哪一种，"
                          "文件里空着的那一种仍是空的；"
                          "各仓库当前的库存数量不变。\r\r"
                          "删除的单据的余额作为期初数带过来：现金与银行帐户各一笔期初收款，有余额的客户与供应商各一张期初单据，"
                          "日期都是 %2；资产负债权益期初改为这个月月底的数，本年利润转入期初资本。\r\r"
                          "开始之前先把主数据库备份到：\r%3\r"
                          "备份没有做成时不进行年结存。删除的单据只能用“数据库”页的“恢复”选这个备份文件找回（整个主数据库回到年结存之前）。\r\r"
                          "您确认要开始年结存吗?")
        .arg(jz_month_text(year, month), end, platform::joinPath(backupFolder, QStringLiteral("korvi_back.bak")));
}

void cmdyear_jc(QString& folder)
{
    const QString month = ui::inputbox(QStringLiteral("请输入年结存的月份:\r注:年结存的月份要求是已经结帐,并且是最后一个结帐月份\r格式范例:2000年01月"),
                                       QStringLiteral("年结存"), QStringLiteral("0000年00月"));
    // An empty answer, such as after cancelling, ends without a message.
    if (month.isEmpty()) return;
    if (!jz_month_of(month)) {
        ui::msgbox(QStringLiteral("年结存的月份格式有误（格式范例:2000年01月）！"), ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    if (folder.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("备份路径未输入，年结存前的备份做不成，年结存未进行。\r请在“系统设置”的“数据库”页填写“%1”后再做。")
                       .arg(QString::fromUtf8(kBackupFolderCaption).chopped(1)),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    QString refusal;
    // A first check through an ordinary shared open, so that an unsuitable month is refused before
    // the question and the backup. When guarded returns false, the procedure simply stops.
    if (!dao::guarded(dao::Reads, [&] {
            dao::Database db = openMain();
            refusal = njc_refusal(db, month);
        }))
        return;
    if (!refusal.isEmpty()) {
        ui::msgbox(refusal, ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    // 备份成功了才做；备份放在自己的文件夹里，名为恢复能读的 korvi_back.bak
    QString into = year_end_backup_folder(folder, month);
    const int ym = *jz_month_of(month);
    // The second button, No, is the default, so pressing Enter by habit does not start the
    // deletion.
    if (ui::msgbox(njc_question(ym / 100, ym % 100, into), ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes) return;
    // 备份自己的文件夹：这个账号已有的真的文件夹照用；那里是链接、文件或别的账号的文件夹时不用它。
    // 打开着它写：名字随后被换掉，写的仍是它
    std::optional<platform::OwnFolder> own;
    // If make_ml fails, own stays empty, and the checks below must test it before using it; the
    // message then has no reason attached.
    if (make_ml(folder.trimmed())) own.emplace(folder.trimmed(), QFileInfo(into).fileName(), false);
    const QString why = own && !own->ok() ? own->why() : QString();
    // The tests run from left to right, so the backup is tried only in a folder that opened
    // properly, and any failure ends here before a single record is deleted.
    if (!own || !own->ok() || !save_bf_into(*own, QStringLiteral("korvi_back.bak"))) {
        ui::msgbox(QStringLiteral("备份没有完成，年结存未进行。") + (why.isEmpty() ? QString() : QStringLiteral("\r%1：%2").arg(into, why)),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return;
    }
    // No message is needed for false, because make_njc has shown its own.
    if (make_njc(month, platform::mainStaffNumber())) ui::msgbox(QStringLiteral("年结存操作成功!"), ui::vbOKOnly);
}

} // namespace closing
