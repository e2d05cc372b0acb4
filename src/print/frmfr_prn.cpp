#include "print/frmfr_prn.h"
#include "print/prn_job.h"
#include "print/prn_mb.h"
#include "print/printers.h"
#include "platform/folders.h"
#include "platform/ui/prompt.h"
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLabel* label(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}
}

frmfr_prn::frmfr_prn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfr_prn"));
    setWindowTitle(QStringLiteral("打印、保存为文件。。。"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(520, 240);

    lbmain = label(this, windowTitle(), QRect(0, 10, 520, 40));
    lbmain->setObjectName(QStringLiteral("lbmain"));
    lbmain->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("楷体_GB2312"), 18, QFont::Bold);
    lbmain->setFont(big);

    lbywlx = label(this, QString(), QRect(0, 0, 0, 0));
    lbywlx->setObjectName(QStringLiteral("lbywlx"));
    lbywlx->hide();

    label(this, QStringLiteral("当前格式文件："), QRect(20, 62, 100, 22));
    txtfilename = new QLineEdit(this);
    txtfilename->setObjectName(QStringLiteral("txtfilename"));
    txtfilename->setGeometry(120, 62, 380, 22);
    txtfilename->setReadOnly(true);
    txtfilename->setFrame(false);

    label(this, QStringLiteral("输出到打印机："), QRect(20, 96, 100, 24));
    cmbprinter = new QComboBox(this);
    cmbprinter->setObjectName(QStringLiteral("cmbprinter"));
    cmbprinter->setGeometry(120, 96, 380, 24);

    label(this, QStringLiteral("打印份数："), QRect(20, 130, 100, 24));
    cmbFR_print_Copies = new QComboBox(this);
    cmbFR_print_Copies->setObjectName(QStringLiteral("cmbFR_print_Copies"));
    cmbFR_print_Copies->setGeometry(120, 130, 80, 24);

    auto button = [&](QPushButton*& b, const char* name, const QString& text, int x, int w) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 180, w, 36);
        b->setAutoDefault(false);
    };
    button(cmdprn, "cmdprn", QStringLiteral("&P 打 印"), 20, 110);
    button(cmdpre, "cmdpre", QStringLiteral("&V 打印预览"), 140, 110);
    button(cmdouttoexcel, "cmdouttoexcel", QStringLiteral("&O 导出成excel文件"), 260, 140);
    button(cmdclose, "cmdclose", QStringLiteral("&C关 闭"), 410, 90);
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
    ui::Prompt p;
    p.kind = ui::Prompt::Modal;
    p.text = f.objectName();
    p.window = &f;
    ui::ask(p);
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
    ui::Prompt p;
    p.kind = ui::Prompt::SaveFile;
    p.defaultText = platform::programFolder();
    p.filter = QStringLiteral("输出到文件：Excel |*.xls");
    const QString file = ui::ask(p).text;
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
