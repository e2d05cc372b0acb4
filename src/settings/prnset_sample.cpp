/*
 * Writes a set of made-up products into the print temp file and runs the price label job on them.
 * Fields and company values are set up first, then the rows are inserted, and a database error
 * stops the run before the job starts.
 */
#include "settings/prnset_sample.h"
#include "data/settings_htxtsz.h"
#include "platform/dao/dao.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "print/md_fr.h"
#include "print/prn_job.h"

QStringList bjq_sample_row(int b)
{
    // For b = 7 the suffix is "07" and the product number ends in "000007".
    const QString nn = QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
    const QString m = platform::formatNumber(dao::Money::fromInt(b), g_dj_xsd);
    return {QString::number(b), QStringLiteral("商品编号%1").arg(b, 6, 10, QLatin1Char('0')), QStringLiteral("6922711040158"),
            QStringLiteral("测试商品") + nn, QStringLiteral("规格型号") + nn, QStringLiteral("类别") + nn,
            m, m, m, m, m, QStringLiteral("货架号") + nn, m, m,
            QStringLiteral("单位") + nn, QStringLiteral("单位") + nn, QStringLiteral("单位") + nn, QStringLiteral("箱装") + nn};
}

bool fr_prn_bjq_pre()
{
    if (prn_busy_refused()) return false;
    try {
        platform::WaitCursor wait;
        set_frzd_bjq();
        make_frb();
        const QStringList names = frhz_names(QString()), values = frhz_gs_values();    // 公司块
        // Stops at the shorter list, so a name without a value is left out.
        for (int k = 0; k < names.size() && k < values.size(); ++k) add_frhz_zd(values[k], names[k]);
        dao::Database db = open_prn_tempfile();
        const QString insert = fr_insert_sql(fr::mx);
        for (int b = 1; b <= 50; ++b) {
            const QStringList row = bjq_sample_row(b);
            // b is bound as a number in first place. The loop starts at 1 because row[0] is the
            // same number as text, and binding both would shift every later column.
            dao::Params values{b};
            for (int c = 1; c < row.size(); ++c) values.push_back(row[c]);
            db.execute(insert, values);
        }
    } catch (const dao::DaoError& e) {
        g_cl_fs.clear();
        ui::msgbox(QStringLiteral("ERR:") + e.description() + QStringLiteral("\rerr.numer:") + QString::number(e.number()),
                   ui::vbCritical, QStringLiteral("提示"));
        return false;
    }
    QString kind = QStringLiteral("标价签");
    return prn_fr_start(kind, false, false, 0);
}
