/*
 * Answers printer queries from one process-wide replaceable source, falling back to QPrinterInfo
 * whenever that source is an empty function.
 */
#include "platform/ui/printers.h"
#include <QPrinterInfo>

namespace ui {

namespace {
PrinterSource& source()
{
    static PrinterSource s;
    return s;
}
}

PrinterList installedPrinters()
{
    if (source()) return source()();
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

PrinterSource setPrinterSource(PrinterSource s)
{
    PrinterSource old = std::move(source());
    source() = std::move(s);
    return old;
}

} // namespace ui
