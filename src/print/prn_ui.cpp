#include "print/prn_ui.h"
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
    box->setCurrentIndex(box->findText(printers.defaultName));
}

QString choose_export_file()
{
    const QString file = ui::saveFileDialog(QString(), QStringLiteral("输出到文件：Excel |*.xls"), platform::programFolder());
    if (file.isEmpty()) return {};
    if (QFileInfo::exists(file)
        && ui::msgbox(QStringLiteral("文件存在,是否覆盖？"), ui::vbYesNo | ui::vbInformation, QStringLiteral("提示")) == ui::vbNo)
        return {};
    return QFileInfo(file).absoluteFilePath();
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
    b->setAutoDefault(false);
    return b;
}
