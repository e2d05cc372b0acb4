/*
 * Builds the goods catalogue for the web site as a local database file and uploads it. send_wzsj
 * connects first, asks the user, copies a fresh template, has fill_wzsj write the categories and
 * goods in one guarded step, then sends the file and deletes it. Each stage ends the run if it
 * fails, so a file that was not completely filled is not uploaded.
 */
#include "exchange/wzsj.h"
#include "data/db.h"
#include "data/lookups.h"
#include "data/settings_htxtsz.h"
#include "data/units.h"
#include "dialogs/proc_loader.h"
#include "exchange/ftp.h"
#include "exchange/templates.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"

namespace {

void showFailure(const dao::DaoError& e)
{
    ui::msgbox(QStringLiteral("上传失败： ") + '\r' + QString::number(e.number()) + '-' + e.description() + '\r',
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("提示"));
}

} // namespace

int fill_wzsj(const QString& path)
{
    const bool ok = dao::guarded(dao::Writes, [&] {
        dao::Database web = exchange::openChecked(exchange::FileKind::WebCatalogue, path);
        dao::Database mainDb = openMain();
        dao::Recordset lb = mainDb.openRecordset(
            QStringLiteral("SELECT [类别],[类别层次] FROM [类别] WHERE [项目]='商品' ORDER BY [id]"), dao::dbOpenSnapshot);
        const QString lbSql = exchange::insertSql(QStringLiteral("类别"), {QStringLiteral("类别"), QStringLiteral("类别层次")});
        dialogs::proc_rows(lb, {}, [&](int) { web.execute(lbSql, {lb.field(0), lb.field(1)}); });
        dao::Recordset sp = mainDb.openRecordset(
            QStringLiteral("SELECT * FROM [商品信息] WHERE [删除]<>1 ORDER BY [商品编号]"), dao::dbOpenSnapshot);
        // The seven values below must stay in the order of these seven fields, since they are
        // bound by position.
        const QString spSql = exchange::insertSql(
            QStringLiteral("产品信息"), {"条形码", "产品名称", "产品编号", "类别", "规格型号", "单位", "库存量"});
        dialogs::proc_rows(sp, {}, [&](int) {
            const QString code = sp.field(QStringLiteral("商品编号")).toString();
            web.execute(spSql, {sp.field(QStringLiteral("条形码")).toString(), sp.field(QStringLiteral("商品名称")).toString(),
                                code, get_splbmc(sp.field(QStringLiteral("类别")).toString()),
                                sp.field(QStringLiteral("规格型号")).toString(), get_spbz(code),
                                get_spsl(code, 3, QString())});
        });
    });
    return ok ? 1 : 0;
}

void send_wzsj()
{
    platform::doEvents();
    open_ftp(QString(), QStringLiteral("连接更新网站的服务器失败，网站没有更新。"));
    // open_ftp gives no result here; this global decides whether to go on.
    if (!g_ftp_ylj) return;
    if (ui::msgbox(QStringLiteral("你确认现在要开始上传数据吗？"), ui::vbYesNo, QStringLiteral("提示")) != ui::vbYes)
        return;
    const QString path = platform::programFile(QStringLiteral("zx") + g_rj_bh + QStringLiteral(".mdb"));
    try {
        // The number becomes part of a path that is deleted next, so the name is checked before
        // anything is touched.
        if (!exchange::isPlainFileName(QStringLiteral("zx") + g_rj_bh + QStringLiteral(".mdb")))
            throw dao::DaoError(52, QStringLiteral("软件编号不能用在文件名里。"));
        // 上次失败留下的文件先删掉，再从模板复制
        if (!exchange::removeFile(path))
            throw dao::DaoError(75, QStringLiteral("不能删除上次留下的文件 %1。").arg(path));
        exchange::copyTemplate(exchange::FileKind::WebCatalogue, path);
    } catch (const dao::DaoError& e) {
        showFailure(e);
        return;
    }
    if (fill_wzsj(path) == 0) {
        exchange::removeFile(path);
        return;
    }
    // After a failed upload the local file stays; the next run removes it before copying the
    // template.
    if (put_ftp_file(path) == 0) return;
    ui::msgbox(QStringLiteral("资料传输成功!"), ui::vbOKOnly);
    // The upload is already done at this point, so a failed delete is reported but undoes nothing.
    if (!exchange::removeFile(path))
        showFailure(dao::DaoError(75, QStringLiteral("不能删除文件 %1。").arg(path)));
}
