#pragma once
// 打印程序报告进度的约定：标准输出上一行一条，"进度 <已做> <总数> <单位>"，单位是 "页"（打印、预览、PDF）
// 或 "行"（导出）；总数为 0 表示还在准备（排版、数页数）。启动它的程序据此更新进度窗口；
// 要取消时给它发 SIGTERM，它在下一页（行）之前停下，不留下没写完的文件。
#include <QByteArray>
#include <QString>
#include <optional>

struct PrnProgress {
    int done = 0;
    int total = 0;          // 0：正在准备
    QString unit;           // kPrnPages 或 kPrnRows
};

inline const QString kPrnPages = QStringLiteral("页");
inline const QString kPrnRows = QStringLiteral("行");

QByteArray prn_progress_line(const PrnProgress& p);                     // 含结尾的换行
std::optional<PrnProgress> prn_progress_parse(const QByteArray& line);   // 不是进度行时为空
