/*
 * Loads two settings tables of the main database into global variables and writes one of them
 * back. The field lists hold the addresses of those globals, so the same list serves loading and
 * saving.
 */
#include "data/settings_htxtsz.h"
#include "data/db.h"
#include "data/settings_fields.h"

QString g_dj_xsd = QStringLiteral("0.00");
int g_cb_hs = 0;

QString g_rj_bh;
int g_sj_csfs = 0;
QString g_ftp_fwq, g_ftp_yh, g_ftp_mm;
int g_ftp_dk = 0;

namespace {

constexpr int kInvalidUseOfNull = 94;

const settings::Field kHtxtsz[] = {
    {"软件编号", &g_rj_bh}, {"数据传送方式", &g_sj_csfs}, {"ftp服务器", &g_ftp_fwq},
    {"ftp用户", &g_ftp_yh}, {"ftp密码", &g_ftp_mm}, {"ftp端口", &g_ftp_dk},
};

// Kept apart from the price format, which needs its own Null check, so readFields can continue on
// the row load_xtsz has already opened.
const settings::Field kCbhs[] = {{"成本核算", &g_cb_hs}};

} // namespace

bool load_xtsz()
{
    return dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(QStringLiteral("系统设置"), dao::dbOpenTable);
        rs.moveFirst();
        // 格式串为空时不能用，报错并保留原来的格式
        const dao::Value pattern = rs.field(QStringLiteral("单价小数点"));
        // Thrown before either variable is assigned, so both keep their earlier values.
        if (pattern.isNull()) throw dao::DaoError(kInvalidUseOfNull, QStringLiteral("无效使用 Null。"));
        g_dj_xsd = pattern.toString();
        settings::readFields(rs, kCbhs);
    });
}

bool load_htxtsz()
{
    return dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        settings::readFirstRow(db, QStringLiteral("后台系统设置"), kHtxtsz);
    });
}

bool save_htxtsz()
{
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openMain();
        settings::writeFirstRow(db, QStringLiteral("后台系统设置"), kHtxtsz);
    });
}
