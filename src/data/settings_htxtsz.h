#pragma once
// 主数据库里与前台共用的两张一行设置表（只读写第一行）：
//   [系统设置]（前台的）：load_xtsz 读 单价小数点 → g_dj_xsd、成本核算 → g_cb_hs；
//   [后台系统设置]（后台的）：load_htxtsz / save_htxtsz 读写软件编号与数据传送设置。
// 三者按数据过程的错误约定显示消息、返回是否成功；失败时变量保持原值（读到出错字段为止）。
#include <QString>

extern QString g_dj_xsd;       // 单价小数点：金额与单价的显示格式（未读到时为 "0.00"）
extern int g_cb_hs;            // 成本核算：1 加权平均价，否则最后进货价

extern QString g_rj_bh;        // 软件编号，三个字符；"000" 表示未设
extern int g_sj_csfs;          // 数据传送方式：1 FTP远程服务器，2 POP电子邮件
extern QString g_ftp_fwq;      // ftp服务器
extern QString g_ftp_yh;       // ftp用户
extern QString g_ftp_mm;       // ftp密码
extern int g_ftp_dk;           // ftp端口

bool load_xtsz();
bool load_htxtsz();
bool save_htxtsz();
