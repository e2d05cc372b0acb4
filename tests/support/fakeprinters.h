/*
 * Swaps the process-wide printer source for a fixed list and puts the previous one back on
 * destruction. Instances may nest, but must end in reverse order of creation.
 */
#pragma once
// 测试里的打印机：test_main 起没有装好的打印机；FakePrinters 存在期间是给出的这几台。
#include "platform/ui/printers.h"

namespace testsupport {

class FakePrinters {
public:
    explicit FakePrinters(const QStringList& names, const QString& defaultName = {})
        : old_(ui::setPrinterSource([names, defaultName] { return ui::PrinterList{names, defaultName}; }))
    {
    }
    ~FakePrinters() { ui::setPrinterSource(std::move(old_)); }
    FakePrinters(const FakePrinters&) = delete;
    FakePrinters& operator=(const FakePrinters&) = delete;

private:
    ui::PrinterSource old_;
};

} // namespace testsupport
