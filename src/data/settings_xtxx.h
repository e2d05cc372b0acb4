#pragma once
// 本机的设置记录：系统数据库的 [系统信息]，只有第一行被读写。
// load_xtxx 把各字段读进同名的模块变量；save_xtxx 把全部变量写回（调用方先改变量再保存）。
// 两者按数据过程的错误约定显示消息，并返回是否成功。
#include "platform/dao/money.h"
#include <QString>

// 公司资料（打印时作为 公司_名称 等传给打印程序）
extern QString g_gs_mc;        // 公司名称
extern QString g_gs_dz;        // 公司地址
extern QString g_gs_lxr;       // 联系人
extern QString g_gs_dh;        // 电话
extern QString g_gs_cz;        // 传真
extern QString g_gs_sj;        // 手机
extern QString g_gs_email;     // email
extern QString g_gs_wz;        // http
extern QString g_gs_zh;        // 帐号
extern QString g_gs_sh;        // 税号
extern QString g_gs_khh;       // 开户行
// 文件夹
extern QString g_sz_sjk_lj;    // 数据库路径（保存的主数据库文件夹）
extern QString g_bf_sjk_lj;    // 备份数据库路径
extern QString g_dr_sjk_lj;    // 导入数据库路径
extern QString g_hfqt_sjk_lj;  // 恢复前台数据库路径
// 登录后的提示：1 显示
extern int g_ts_cqysk;         // 提示超期应收款
extern int g_ts_kcbzbj;        // 提示库存不足报警
extern int g_ts_qkcsx;         // 提示欠款超上限
extern int g_ts_cqyfk;         // 提示超期应付款
// 打印选项（只在这里读写）
extern int g_djhd_zzhs;        // 单据行打走纸行数
extern int g_yd_hxjz;          // 页打横向居中
extern int g_yd_yl;            // 页打预览
extern int g_yd_ztcc;          // 页打字体尺寸
extern int g_sc_yx;            // 首次运行：1 尚未启动过
extern QString g_bj_sjk_lj;    // 标记数据库路径
extern int g_dw_xsgs;          // 单位显示格式：1/2/3 个单位
extern int g_qt_kc;            // 前台库存：1 前台有库存
extern int g_hd_ms;            // 行打模式
extern int g_yd_dydjzt;        // 页打打印单据状态
extern dao::Money g_yd_bghgzj; // 页打表格行高增加
extern int g_gx_khgysxx;       // 更新客户供应商信息
extern int g_yd_pfdms;         // 页打批发单模式
extern int g_yd_jhdms;         // 页打进货单模式
extern int g_yd_zcdms;         // 页打转仓单模式
extern QString g_dr_lx;        // 导入类型："本地" 或其他（远程）
extern QString g_hfqt_lx;      // 恢复前台类型
extern QString g_fzspxx_lj;    // 复制商品信息路径
extern QString g_fzsjxx_lx;    // 复制书籍信息类型
extern dao::Money g_ybj_z;     // 页边距左
extern dao::Money g_ybj_y;     // 页边距右
extern dao::Money g_ybj_s;     // 页边距上
extern dao::Money g_ybj_ym;    // 页边距页眉
extern dao::Money g_ybj_x;     // 页边距下
extern dao::Money g_ybj_yj;    // 页边距页脚
extern QString g_bf_fs;        // 备份方式："覆盖" 或其他（新增）
extern QString g_gg_xx1;       // 公告信息1
extern QString g_gg_xx2;       // 公告信息2
extern QString g_gg_xx3;       // 公告信息3

bool load_xtxx();
bool save_xtxx();
