#pragma once
// 打印数据库 prn_tempfile.mdb（程序文件夹）：打印程序 tiber_prn 读取的数据表与明细字段名表。
//
//   fr表_mx          明细行：第一列行号（整数），其余列文本
//   fr表_mx_对齐     表格打印的对齐（一行：0，然后每列 -1 左 / 0 中 / 1 右）
//   fr表_mx_宽       表格打印的列宽（一行：100，然后每列的宽度值）
//   fr表_mx_fixrows  表格打印的表头行（第一列表头行号，从 0 起）
//   fr表_hz          表头值：第一列“空值”，然后每个表头值一列，只有一行
//   参数             任务参数（打印任务执行时写，见 prn_job.h）
//
// 这些过程不处理错误：引擎错误（dao::DaoError）交给调用的打印过程报告。
// 打印数据库不用锁重试。
#include "platform/dao/dao.h"
#include <QStringList>

// 打印数据里的列宽值：约为 96 dpi 的像素，每毫米 3.77668；表格的列宽是缇，每毫米 56.7 缇
constexpr double kWidthValuesPerMm = 3.77668;
constexpr double kTwipsPerMm = 56.7;

// 当前任务明细表 fr表_mx 的字段名，按列顺序；由 set_frzd_* 设定，到下一次设定为止
extern QStringList g_frmx_zd_mc;

namespace fr {
inline const QString mx = QStringLiteral("fr表_mx");
inline const QString mx_dq = QStringLiteral("fr表_mx_对齐");
inline const QString mx_k = QStringLiteral("fr表_mx_宽");
inline const QString mx_fixrows = QStringLiteral("fr表_mx_fixrows");
inline const QString hz = QStringLiteral("fr表_hz");
inline const QString hz_first = QStringLiteral("空值");     // fr表_hz 的第一列
inline const QString cs = QStringLiteral("参数");
}

QString prn_tempfile_path();                 // 程序文件夹 + "/prn_tempfile.mdb"
// 打开打印数据库。文件缺少时（原来随程序安装）建一个只有 [参数] 表的新文件。
dao::Database open_prn_tempfile();

// 字段名表
void set_frzd_msf(int gridCols);             // "单据_序号"，然后每个表格列 "000"、"001" …
void set_frzd_bjq();                         // 标价签，18 个
void set_frzd_zcd();                         // 转仓单，25 个
void set_frzd_jhd();                         // 进货单，26 个
void set_frzd_pfd();                         // 批发单，27 个

// 按当前字段名表删除并重建五张数据表；fr表_hz 建好后插入它唯一的一行。
// 打印程序正在运行时不动数据表，抛出锁错误（3261）。
void make_frb();
// 给 fr表_hz 加一列 name 并写入 value；已有这一列时什么也不写（第一次写的值保留到任务结束）
void add_frhz_zd(const QString& value, const QString& name);

// 各类任务的表头值名称，按写入顺序：公司块 11 个在前
// （"查询报表"、"批发单"、"进货单"、"转仓单"、"标价签"；不认识的种类只有公司块）
QStringList frhz_names(const QString& jobKind);
// 公司块的 11 个表头值（取自系统信息的公司资料），与 frhz_names 的前 11 个对应
QStringList frhz_gs_values();
// 按 frhz_names(jobKind) 的顺序写入表头值；values 与名称一一对应（个数不符时 DaoError）
void add_frhz_values(const QString& jobKind, const QStringList& values);

// 向数据表插入一行的语句："insert into [表] ([字段1],…) values (?,…)"，字段取当前字段名表
QString fr_insert_sql(const QString& table);
