/*
 * Gathers the codes that are in use into the table 使用 and turns them into usage marks.
 * fill_sy_wldw and make_sybj both empty that table and call collect once per kind; set_sybj_wldw
 * then sets flags from the rows, while make_sybj copies them into another database file.
 * set_sybj_wldw therefore has to follow fill_sy_wldw, before make_sybj refills the table. The
 * three entry points return 0 on success and 1 on failure.
 */
#include "common/uselabels.h"
#include "data/db.h"
#include "data/references.h"
#include "platform/ui/prompt.h"

namespace {

using refs::Source;

// 一遍收集：各来源里还没收进这一遍的代码加到 [使用]（项目暂空），最后都标上种类 kind。
// 一个代码在一个种类里只有一行；Null 不是代码，不收
void collect(dao::Database& db, const char* kind, const std::vector<Source>& sources)
{
    for (const Source& s : sources) {
        const QString f = QString::fromUtf8(s.field);
        // Only rows without a kind are compared, so a code found in two sources is added once, yet
        // the same code under an already labelled kind does not block it. The inner Null test
        // matters: a single Null in the list would keep NOT IN from ever being true. The source's
        // extra condition is appended to this WHERE, so it must begin with AND.
        db.execute(QStringLiteral("INSERT INTO [使用] ([名称]) SELECT DISTINCT [%1] FROM [%2] WHERE [%1] IS NOT NULL "
                                  "AND [%1] NOT IN (SELECT [名称] FROM [使用] WHERE ([项目]='' OR [项目] IS NULL) "
                                  "AND [名称] IS NOT NULL)")
                       .arg(f, QString::fromUtf8(s.table))
                   + QString::fromUtf8(s.cond));
    }
    // Labelling closes the pass and must wait until all its sources are read; the next collect
    // then starts with no unlabelled rows.
    db.execute(QStringLiteral("UPDATE [使用] SET [项目]=? WHERE [项目]='' OR [项目] IS NULL"), {QString::fromUtf8(kind)});
}

} // namespace

int fill_sy_wldw()
{
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        db.execute(QStringLiteral("DELETE FROM [使用]"));
        collect(db, "往来单位", refs::wldw_sources());
        collect(db, "往来单位类别", refs::wldwlb_sources());
        collect(db, "会计科目", refs::kjkm_voucher_sources());
    });
    return ok ? 0 : 1;
}

int set_sybj_wldw()
{
    // 表、字段、[类别] 的项目（空为往来单位信息）、[使用] 的种类
    struct Flag {
        const char* table;
        const char* flag;
        const char* key;
        const char* tree;
        const char* kind;
    };
    static const Flag flags[] = {
        {"往来单位信息", "使用", "往来单位编号", "", "往来单位"},
        {"类别", "类别使用", "类别编号", "往来单位", "往来单位类别"},
        {"类别", "类别使用", "类别编号", "会计科目", "会计科目"},
    };
    dao::Engine& eng = dao::DBEngine();
    // Remembered so that a failure rolls back only the levels opened from here on and leaves a
    // caller's transaction standing.
    const int base = eng.transactionLevel();
    eng.beginTrans();
    try {
        dao::CallContext noRetry(false);
        {
            dao::Database db = openMain();
            for (const Flag& f : flags) {
                const QString tree = QString::fromUtf8(f.tree);
                QString scope;
                dao::Params params;
                // 类别 holds several trees in one table, so its updates must be limited to one 项目;
                // otherwise the second pass would clear the flags set by the first.
                if (!tree.isEmpty()) {
                    scope = QStringLiteral("[项目]=? AND ");
                    params.push_back(tree);
                }
                // Parameters bind by position: the tree's ? comes first in the statement, then the
                // kind's.
                params.push_back(QString::fromUtf8(f.kind));
                // %3 stays open here and is filled with 1 or 0 below; in the same way %2 in the
                // next string waits for IN or NOT IN.
                const QString head = QStringLiteral("UPDATE [%1] SET [%2]=%3 WHERE ")
                                         .arg(QString::fromUtf8(f.table), QString::fromUtf8(f.flag));
                const QString in = QStringLiteral("[%1] %2 (SELECT [名称] FROM [使用] WHERE [项目]=? AND [名称] IS NOT NULL)")
                                       .arg(QString::fromUtf8(f.key));
                db.execute(head.arg(1) + scope + in.arg(QStringLiteral("IN")), params);
                // When no code of this kind was gathered, NOT IN holds for every row with a key or
                // without, and all flags in scope become 0.
                db.execute(head.arg(0) + scope + in.arg(QStringLiteral("NOT IN")), params);
            }
        }
        eng.commitTrans();
        return 0;
    } catch (const dao::DaoError& e) {
        while (eng.transactionLevel() > base) eng.rollback();
        ui::msgbox(QString::number(e.number()) + QStringLiteral("\r\r") + e.description(), ui::vbCritical,
                   QStringLiteral("提示"));
        return 1;
    }
}

int make_sybj(const QString& file)
{
    static const char* const kh = " AND [单位类型]='客户'";
    static const char* const gys = " AND [单位类型]='供应商'";
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        db.execute(QStringLiteral("DELETE FROM [使用]"));
        collect(db, "商品", {{"进货明细表", "商品编号", ""}, {"零售记录", "商品编号", ""},
                             {"盘点记录表", "商品编号", ""}, {"批发明细表", "商品编号", ""},
                             {"业务员商品记录", "商品编号", ""}, {"转仓单", "商品编号", ""},
                             {"组装信息表", "组装商品编号", ""}, {"配套销售商品信息", "配套商品编号", ""}});
        // Receipts and vouchers mix unit types in one column, so the condition keeps only
        // customers; suppliers are filtered the same way.
        collect(db, "客户", {{"批发总表", "客户编号", ""}, {"收款单", "单位编号", kh}, {"记帐凭证", "明细科目", kh}});
        collect(db, "供应商", {{"进货总表", "供应商编号", ""}, {"付款单", "单位编号", gys}, {"记帐凭证", "明细科目", gys}});
        collect(db, "业务员", {{"业务员商品记录", "业务员", ""}, {"批发总表", "业务员", ""}});

        dao::Database target = dao::DBEngine().openDatabase(file, false, false, dao::Engine::defaultConnect());
        // rowid order keeps the kinds together as they were collected: goods, customers,
        // suppliers, then salesmen.
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [项目],[名称] FROM [使用] ORDER BY rowid"),
                                             dao::dbOpenSnapshot);
        const QString insert = QStringLiteral("INSERT INTO [使用] ([项目],[名称]) VALUES (?,?)");
        for (; !rs.eof(); rs.moveNext()) target.execute(insert, {rs.field(0), rs.field(1)});
    });
    if (!ok) return 1;
    ui::msgbox(QStringLiteral("文件：") + file + QStringLiteral("\r使用标记操作成功！\r\r将此文件复制到前台指定的清除使用标记路径下"),
               ui::vbOKOnly, QStringLiteral("提示"));
    return 0;
}
