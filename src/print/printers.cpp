/*
 * Replaces the entries of the box; without a match findText gives -1, which clears the selection.
 */
#include "print/printers.h"
#include <QComboBox>
#include <QPrinterInfo>

void fill_printers(QComboBox* box)
{
    box->clear();
    box->addItems(QPrinterInfo::availablePrinterNames());
    box->setCurrentIndex(box->findText(QPrinterInfo::defaultPrinterName()));
}
