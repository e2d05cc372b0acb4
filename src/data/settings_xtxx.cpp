/*
 * Keeps this machine's settings in global variables and copies them from and to the first row of
 * one table in the system database. kFields pairs each column with its variable and drives both
 * directions, so loading and saving cover the same set.
 */
#include "data/settings_xtxx.h"
#include "data/db.h"
#include "data/settings_fields.h"

// A new setting needs a definition here and an entry in kFields; without the entry it would be
// neither loaded nor saved. Until a load succeeds, texts are empty and the integers are 0.
QString g_gs_mc, g_gs_dz, g_gs_lxr, g_gs_dh, g_gs_cz, g_gs_sj, g_gs_email, g_gs_wz, g_gs_zh, g_gs_sh, g_gs_khh;
QString g_sz_sjk_lj, g_bf_sjk_lj, g_dr_sjk_lj, g_hfqt_sjk_lj;
int g_ts_cqysk = 0, g_ts_kcbzbj = 0, g_ts_qkcsx = 0, g_ts_cqyfk = 0;
int g_djhd_zzhs = 0, g_yd_hxjz = 0, g_yd_yl = 0, g_yd_ztcc = 0, g_sc_yx = 0;
QString g_bj_sjk_lj;
int g_dw_xsgs = 0, g_qt_kc = 0, g_hd_ms = 0, g_yd_dydjzt = 0;
dao::Money g_yd_bghgzj;
int g_gx_khgysxx = 0, g_yd_pfdms = 0, g_yd_jhdms = 0, g_yd_zcdms = 0;
QString g_dr_lx, g_hfqt_lx, g_fzspxx_lj, g_fzsjxx_lx;
dao::Money g_ybj_z, g_ybj_y, g_ybj_s, g_ybj_ym, g_ybj_x, g_ybj_yj;
QString g_bf_fs, g_gg_xx1, g_gg_xx2, g_gg_xx3;

namespace {

using settings::Field;

// 字段顺序即读写顺序
const Field kFields[] = {
    {"公司名称", &g_gs_mc}, {"公司地址", &g_gs_dz}, {"联系人", &g_gs_lxr}, {"电话", &g_gs_dh},
    {"传真", &g_gs_cz}, {"手机", &g_gs_sj}, {"email", &g_gs_email}, {"http", &g_gs_wz},
    {"帐号", &g_gs_zh}, {"税号", &g_gs_sh}, {"开户行", &g_gs_khh},
    {"数据库路径", &g_sz_sjk_lj}, {"备份数据库路径", &g_bf_sjk_lj}, {"导入数据库路径", &g_dr_sjk_lj},
    {"恢复前台数据库路径", &g_hfqt_sjk_lj},
    {"提示超期应收款", &g_ts_cqysk}, {"提示库存不足报警", &g_ts_kcbzbj}, {"提示欠款超上限", &g_ts_qkcsx},
    {"提示超期应付款", &g_ts_cqyfk},
    {"单据行打走纸行数", &g_djhd_zzhs}, {"页打横向居中", &g_yd_hxjz}, {"页打预览", &g_yd_yl},
    {"页打字体尺寸", &g_yd_ztcc}, {"首次运行", &g_sc_yx}, {"标记数据库路径", &g_bj_sjk_lj},
    {"单位显示格式", &g_dw_xsgs}, {"前台库存", &g_qt_kc}, {"行打模式", &g_hd_ms},
    {"页打打印单据状态", &g_yd_dydjzt}, {"页打表格行高增加", &g_yd_bghgzj},
    {"更新客户供应商信息", &g_gx_khgysxx}, {"页打批发单模式", &g_yd_pfdms}, {"页打进货单模式", &g_yd_jhdms},
    {"页打转仓单模式", &g_yd_zcdms},
    {"导入类型", &g_dr_lx}, {"恢复前台类型", &g_hfqt_lx}, {"复制商品信息路径", &g_fzspxx_lj},
    {"复制书籍信息类型", &g_fzsjxx_lx},
    {"页边距左", &g_ybj_z}, {"页边距右", &g_ybj_y}, {"页边距上", &g_ybj_s}, {"页边距页眉", &g_ybj_ym},
    {"页边距下", &g_ybj_x}, {"页边距页脚", &g_ybj_yj},
    {"备份方式", &g_bf_fs}, {"公告信息1", &g_gg_xx1}, {"公告信息2", &g_gg_xx2}, {"公告信息3", &g_gg_xx3},
};

} // namespace

// On an error partway through, variables earlier in kFields hold the new values and later ones
// still hold the old.
bool load_xtxx()
{
    return dao::guarded(dao::Reads, [&] {
        dao::Database db = openSys();
        settings::readFirstRow(db, QStringLiteral("系统信息"), kFields);
    });
}

// Every listed column is overwritten, not just changed ones, so load_xtxx must have succeeded
// first or the defaults would replace the stored settings.
bool save_xtxx()
{
    return dao::guarded(dao::Writes, [&] {
        dao::Database db = openSys();
        settings::writeFirstRow(db, QStringLiteral("系统信息"), kFields);
    });
}
