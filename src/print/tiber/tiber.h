#pragma once
// 打印程序 tiber_prn：读程序文件夹里 prn_tempfile.mdb 的任务（[参数] 与 fr表_*），按“处理方式”
// 打印（“打印机名称”，为 "PDF 文件" 时写成“保存文件名”的 PDF；不认识的打印机名报错；“打印份数”，“显示打印机选择对话框”为“是”时先让人选打印机）、预览、
// 导出到“保存文件名”（“保存文件_excel”）或打开模板编辑（“修改”）。模板是“报表文件名”，相对程序文件夹。
#include <QString>

namespace tiber {

struct JobData;
struct Template;

// 程序文件夹里的模板文件（相对路径）；不存在或在程序文件夹外（如 "../x.fr3"、链接到外面）时为空并给出原因
QString template_path(const QString& name, QString* error);

// 用打印程序自己的 PDF 输出（嵌入真的字体，文字可以搜索、复制）写 path；写完整才换掉原来的文件
bool write_pdf(const JobData& job, const Template& t, const QString& path, QString* error);

// 执行任务；出错时 error 给出原因并返回假。人取消打印机对话框不算错。
bool run_job(QString* error);

} // namespace tiber
