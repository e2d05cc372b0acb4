#include "print/frmfr_prn.h"
#include "print/prn_job.h"
#include "print/prn_mb.h"
#include "print/printers.h"
#include "platform/folders.h"
#include "platform/window/controls.h"
#include "platform/ui/prompt.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// 标签（位置按缇）
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* l = platform::addControl<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    return l;
}
}

frmfr_prn::frmfr_prn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfr_prn"));
    setWindowTitle(QStringLiteral("打印、保存为文件。。。"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsToPixels(7800), platform::twipsToPixels(3600));

    lbmain = label(this, "lbmain", windowTitle(), 0, 150, 7800, 600);
    lbmain->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("楷体_GB2312"), 18, QFont::Bold);
    lbmain->setFont(big);

    lbywlx = label(this, "lbywlx", QString(), 0, 0, 0, 0);
    lbywlx->hide();

    label(this, "", QStringLiteral("当前格式文件："), 300, 930, 1500, 330);
    txtfilename = platform::addControl<QLineEdit>(this, "txtfilename", 1800, 930, 5700, 330);
    txtfilename->setReadOnly(true);
    txtfilename->setFrame(false);

    label(this, "", QStringLiteral("输出到打印机："), 300, 1440, 1500, 360);
    cmbprinter = platform::addControl<QComboBox>(this, "cmbprinter", 1800, 1440, 5700, 360);

    label(this, "", QStringLiteral("打印份数："), 300, 1950, 1500, 360);
    cmbFR_print_Copies = platform::addControl<QComboBox>(this, "cmbFR_print_Copies", 1800, 1950, 1200, 360);

    auto button = [&](QPushButton*& b, const char* name, const QString& text, int x, int w) {
        b = platform::addControl<QPushButton>(this, name, x, 2700, w, 540);
        b->setText(text);
        b->setAutoDefault(false);
    };
    button(cmdprn, "cmdprn", QStringLiteral("&P 打 印"), 300, 1650);
    button(cmdpre, "cmdpre", QStringLiteral("&V 打印预览"), 2100, 1650);
    button(cmdouttoexcel, "cmdouttoexcel", QStringLiteral("&O 导出成excel文件"), 3900, 2100);
    button(cmdclose, "cmdclose", QStringLiteral("&C关 闭"), 6150, 1350);
    connect(cmdprn, &QPushButton::clicked, this, &frmfr_prn::cmdprn_Click);
    connect(cmdpre, &QPushButton::clicked, this, &frmfr_prn::cmdpre_Click);
    connect(cmdouttoexcel, &QPushButton::clicked, this, &frmfr_prn::cmdouttoexcel_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmfr_prn::reject);

    // 载入
    g_bb_mb.clear();
    g_cl_fs.clear();
    g_dyj_mc.clear();
    fill_printers(cmbprinter);
    for (int i = 1; i <= 20; ++i) cmbFR_print_Copies->addItem(QString::number(i));
    cmbFR_print_Copies->setCurrentIndex(0);
}

void frmfr_prn::choose(const QString& kind)
{
    frmfr_prn f;
    f.lbywlx->setText(kind);
    g_bb_mb = get_prn_mb(kind);
    f.txtfilename->setText(g_bb_mb);
    f.check_filename();
    f.cmdpre->setEnabled(true);
    f.cmdprn->setEnabled(true);
    ui::showModal(&f);
}

void frmfr_prn::check_filename()
{
    const QString name = txtfilename->text();
    if (name.isEmpty() || !QFileInfo::exists(platform::programFile(name))) txtfilename->clear();
}

bool frmfr_prn::haveTemplate()
{
    check_filename();
    if (!txtfilename->text().isEmpty()) return true;
    ui::msgbox(QStringLiteral("您还没有选择打印模板文件，请先【选择模板】文件！"));
    return false;
}

void frmfr_prn::cmdpre_Click()
{
    if (!haveTemplate()) return;
    g_bb_mb = txtfilename->text();
    g_cl_fs = QStringLiteral("预览");
    g_dyj_mc = cmbprinter->currentText();
    accept();
}

void frmfr_prn::cmdprn_Click()
{
    if (!haveTemplate()) return;
    if (cmbprinter->currentText().isEmpty()) {
        ui::msgbox(QStringLiteral("您还没有安装打印机驱动，不能打印！"));
        return;
    }
    g_dy_fs = cmbFR_print_Copies->currentText().toLong();
    g_bb_mb = txtfilename->text();
    g_cl_fs = QStringLiteral("打印");
    g_dyj_mc = cmbprinter->currentText();
    accept();
}

void frmfr_prn::cmdouttoexcel_Click()
{
    if (!haveTemplate()) return;
    const QString file = ui::saveFileDialog(QString(), QStringLiteral("输出到文件：Excel |*.xls"), platform::programFolder());
    if (file.isEmpty()) return;
    if (QFileInfo::exists(file)
        && ui::msgbox(QStringLiteral("文件存在,是否覆盖？"), ui::vbYesNo | ui::vbInformation, QStringLiteral("提示")) == ui::vbNo)
        return;
    g_bc_lj = QFileInfo(file).absoluteFilePath();
    g_bb_mb = txtfilename->text();
    g_cl_fs = QStringLiteral("保存文件_excel");
    g_dyj_mc = cmbprinter->currentText();
    accept();
}

void frmfr_prn::reject()
{
    g_bb_mb.clear();
    g_cl_fs.clear();
    QDialog::reject();
}
