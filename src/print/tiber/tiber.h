#pragma once
// 打印程序 tiber_prn：读程序文件夹里 prn_tempfile.mdb 的任务（[参数] 与 fr表_*），按“处理方式”
// 打印（“打印机名称”、“打印份数”，“显示打印机选择对话框”为“是”时先让人选打印机）、预览、
// 导出到“保存文件名”（“保存文件_excel”）或打开模板编辑（“修改”）。模板是“报表文件名”，相对程序文件夹。
#include <QString>

namespace tiber {

// 执行任务；出错时 error 给出原因并返回假。人取消打印机对话框不算错。
bool run_job(QString* error);

} // namespace tiber
