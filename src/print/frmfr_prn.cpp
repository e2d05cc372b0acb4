/*
 * Builds the print options dialog and turns the pressed button into global job state. choose()
 * creates the dialog, fills in the job kind and its template and runs it modally. The three action
 * buttons check the template, set the g_ variables and accept; reject() clears template and
 * action, so an empty g_cl_fs afterwards means that nothing was chosen.
 */
#include "print/frmfr_prn.h"
#include "print/prn_job.h"
#include "print/prn_mb.h"
#include "print/prn_ui.h"
#include "platform/folders.h"
#include "platform/window/controls.h"
#include "platform/ui/prompt.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmfr_prn::frmfr_prn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfr_prn"));
    setWindowTitle(QStringLiteral("打印、保存为文件。。。"));
    // Only the title bar is asked for, without a close button, so the user leaves through the
    // dialog's own buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // 7800 by 3600 twips is 520 by 240 pixels.
    setFixedSize(platform::twipsToPixels(7800), platform::twipsToPixels(3600));

    lbmain = addLabel(this, "lbmain", windowTitle(), 0, 150, 7800, 600);
    lbmain->setAlignment(Qt::AlignCenter);
    lbmain->setFont(platform::titleFont(font(), QStringLiteral("楷体_GB2312")));

    lbywlx = addLabel(this, "lbywlx", QString(), 0, 0, 0, 0);
    lbywlx->hide();

    addLabel(this, nullptr, QStringLiteral("当前格式文件："), 300, 930, 1500, 330);
    txtfilename = platform::addControl<QLineEdit>(this, "txtfilename", 1800, 930, 5700, 330);
    txtfilename->setReadOnly(true);
    txtfilename->setFrame(false);

    addLabel(this, nullptr, QStringLiteral("输出到打印机："), 300, 1440, 1500, 360);
    cmbprinter = platform::addControl<QComboBox>(this, "cmbprinter", 1800, 1440, 5700, 360);

    addLabel(this, nullptr, QStringLiteral("打印份数："), 300, 1950, 1500, 360);
    cmbFR_print_Copies = platform::addControl<QComboBox>(this, "cmbFR_print_Copies", 1800, 1950, 1200, 360);

    cmdprn = addButton(this, "cmdprn", QStringLiteral("&P 打 印"), 300, 2700, 1650, 540);
    cmdpre = addButton(this, "cmdpre", QStringLiteral("&V 打印预览"), 2100, 2700, 1650, 540);
    cmdouttoexcel = addButton(this, "cmdouttoexcel", QStringLiteral("&O 导出成电子表格文件"), 3900, 2700, 2100, 540);
    cmdclose = addButton(this, "cmdclose", QStringLiteral("&C关 闭"), 6150, 2700, 1350, 540);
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
    // Must come after the dialog has been constructed, because the constructor clears g_bb_mb.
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
    // Checked again at each press, since the file can disappear while the dialog is open; the
    // field is then cleared and the test below catches both cases.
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
    // Only printing is refused without a printer; preview and export go on with an empty printer
    // name.
    if (cmbprinter->currentText().isEmpty()) {
        ui::msgbox(QStringLiteral("您还没有安装打印机驱动，不能打印！"));
        return;
    }
    // The number of copies is taken over for printing alone; preview and export leave g_dy_fs as
    // it was.
    g_dy_fs = cmbFR_print_Copies->currentText().toLong();
    g_bb_mb = txtfilename->text();
    g_cl_fs = QStringLiteral("打印");
    g_dyj_mc = cmbprinter->currentText();
    accept();
}

void frmfr_prn::cmdouttoexcel_Click()
{
    if (!haveTemplate()) return;
    const QString file = choose_export_file();
    // Without a file name the dialog stays open and the job state is untouched.
    if (file.isEmpty()) return;
    g_bc_lj = file;
    g_bb_mb = txtfilename->text();
    g_cl_fs = QStringLiteral("保存文件_excel");
    g_dyj_mc = cmbprinter->currentText();
    accept();
}

void frmfr_prn::reject()
{
    // Cleared before the base call, so whoever reacts to the dialog's closing already sees that
    // there is no job.
    g_bb_mb.clear();
    g_cl_fs.clear();
    QDialog::reject();
}
