/*
 * Fills the printer list, asks for output files and places labels and buttons for the print
 * windows. The two file choosers differ only in the title, filter and suffix they hand to one
 * shared helper.
 */
#include "print/prn_ui.h"
#include "print/prn_job.h"
#include "platform/folders.h"
#include "platform/ui/printers.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

void fill_printers(QComboBox* box)
{
    const ui::PrinterList printers = ui::installedPrinters();
    box->clear();
    box->addItems(printers.names);
    box->addItem(kPdfPrinter);
    const int def = box->findText(printers.defaultName);
    // findText gives -1 for a default printer that is not in the list; the last entry is then
    // selected, so kPdfPrinter must be added after the printers.
    box->setCurrentIndex(def >= 0 && !printers.defaultName.isEmpty() ? def : box->count() - 1);
}

namespace {

// 保存对话框；没打后缀时加上 suffix；文件已在时问是否覆盖
QString chooseSaveFile(const QString& title, const QString& filter, const QString& suffix)
{
    QString file = ui::saveFileDialog(title, filter, platform::programFolder());
    if (file.isEmpty()) return {};
    // The suffix comes before the existence test: for a typed "list" the file that would be
    // overwritten is "list.xlsx".
    if (QFileInfo(file).suffix().isEmpty()) file += suffix;
    if (QFileInfo::exists(file)
        && ui::msgbox(QStringLiteral("文件存在,是否覆盖？"), ui::vbYesNo | ui::vbInformation, QStringLiteral("提示")) == ui::vbNo)
        return {};
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

QString choose_export_file()
{
    return chooseSaveFile(QStringLiteral("导出成电子表格文件"), QStringLiteral("电子表格|*.xlsx"), QStringLiteral(".xlsx"));
}

QString choose_pdf_file()
{
    return chooseSaveFile(QStringLiteral("保存为 PDF 文件"), QStringLiteral("PDF 文件|*.pdf"), QStringLiteral(".pdf"));
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* l = platform::addControl<QLabel>(parent, name ? name : "", left, top, width, height);
    l->setText(text);
    return l;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* b = platform::addControl<QPushButton>(parent, name, left, top, width, height);
    b->setText(text);
    // Push buttons in a QDialog are auto-default, so Enter could press one; this turns that off.
    b->setAutoDefault(false);
    return b;
}
