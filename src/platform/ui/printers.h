/*
 * Hands printer names over as plain strings, so callers need no Qt printing types and a test can
 * substitute everything.
 */
#pragma once
// 装好的打印机：程序里问系统（CUPS），测试换上自己的清单，不依赖机器上装了什么打印机。
#include <QStringList>
#include <functional>

namespace ui {

struct PrinterList {
    QStringList names;           // 设备名
    QString defaultName;         // 缺省打印机；没有时空
};

PrinterList installedPrinters();

// 换掉打印机的来源（测试用）；给空函数恢复系统的。返回原来的来源。
using PrinterSource = std::function<PrinterList()>;
PrinterSource setPrinterSource(PrinterSource source);

} // namespace ui
