#pragma once
// 打印任务：任务状态、参数表 [参数] 与执行打印任务的 prn_fr_start。
// 调用方先写好打印数据（md_fr.h），设好动作等状态，再调用 prn_fr_start；
// 它写 [参数]，启动程序文件夹里的打印程序 tiber_prn，在它结束前一直让事件运行。
#include <QList>
#include <QPair>
#include <QString>

// 任务状态（程序启动时为空文本与 0）
extern QString g_bb_mb;       // 模板文件名
extern QString g_cl_fs;       // 动作："打印"、"预览"、"修改"、"保存文件_excel"；空：没有任务。每次任务结束后清空
extern long g_dybg_ztdx;      // 表格打印的字体大小
extern QString g_dybg_zzpl;   // 表格打印的纸张方向："横向"、"纵向"
extern QString g_dyj_mc;      // 打印机名称
extern QString g_bc_lj;       // 导出文件的完整路径
extern long g_dy_fs;          // 打印份数；每次任务写完参数后回到 1

// 打印机列表里的一项：不经打印机，由打印程序自己写成 PDF 文件（“保存文件名”）
inline const QString kPdfPrinter = QStringLiteral("PDF 文件");

// 表格报表导出用的固定模板
inline const QString kExportTemplate = QStringLiteral("打印格式_查询报表_导出用.fr3");

QString prn_program_path();   // 程序文件夹 + "/tiber_prn"

// 一次任务的 [参数] 十一行，按顺序（参数名，值）
QList<QPair<QString, QString>> prn_params(const QString& kind, bool showPrinterDialog, long rowCount);

// 打印程序正在运行（上一个任务还没有结束）；这时 make_frb 不重建数据表（抛出锁错误）
bool prn_job_running();
QString prn_busy_message();
// 正在打印时显示提示并返回真：打印过程写打印数据之前先问它
bool prn_busy_refused();

// 执行一个打印任务（见上）。kind 可能被改（表格模板修改时成为 "修改格式"）。
// 打印到 kPdfPrinter 时先问 PDF 文件名（取消即不打印），成功后报出文件的位置。
// showDialog：先显示打印选项对话框 frmfr_prn；showPrinterDialog：写入参数“显示打印机选择对话框”。
// 打印程序运行完且没有报错时为真。没有任务（对话框关闭）、没有模板、正在打印、打印程序不存在
// 或不能启动、打印数据库写不进、打印程序报错时为假（都显示消息，不结束程序）。
// 不论怎样结束，g_cl_fs 都被清空。
bool prn_fr_start(QString& kind, bool showDialog, bool showPrinterDialog, long rowCount);
