#include "accounting/frmxjyhrjzhzb.h"
#include "accounting/celleditor.h"
#include "accounting/xjyhrjz.h"
#include "common/dateformats.h"
#include "data/settings_htxtsz.h"
#include "platform/grid/flexgrid.h"
#include "platform/numformat.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "print/frmprn.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kTotal(0x80, 0x80, 0xFF);
}

frmxjyhrjzhzb::frmxjyhrjzhzb(QWidget* parent) : ChildWindow(QStringLiteral("frmxjyhrjzhzb"), parent)
{
    using platform::addControl;
    setWindowTitle(QStringLiteral("现金银行日记帐汇总表"));
    resize(platform::twipsToPixels(9600), platform::twipsToPixels(8000));
    auto* lbmain = addControl<QLabel>(this, "lbmain", 120, 90, 5000, 450);
    lbmain->setText(QStringLiteral("现金银行日记帐汇总表"));
    lbmain->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold"));
    platform::placeAt(txtdqgh, 6000, 90, 3000, 450);
    txtdqgh->show();
    auto dateBox = [this](const char* label, const char* labelName, const char* name, int left) {
        auto* l = addControl<QLabel>(this, labelName, left, 650, 1100, 300);
        l->setText(QString::fromUtf8(label));
        auto* b = addControl<QLineEdit>(this, name, left + 1100, 650, 1800, 300);
        b->setText(long_date_text(QDate::currentDate()));
        return b;
    };
    txtsj1 = dateBox("起始日期：", "Label36", "txtsj1", 120);
    txtsj2 = dateBox("终止日期：", "Label37", "txtsj2", 3200);
    cmdref = addControl<QPushButton>(this, "cmdref", 6300, 620, 1100, 375);
    cmdref->setText(QStringLiteral("&F刷 新"));
    cmdref->setDefault(true);
    cmdprn = addControl<QPushButton>(this, "cmdprn", 7450, 620, 2000, 375);
    cmdprn->setText(QStringLiteral("&P打印、导出为文件"));
    cmdprn->setAutoDefault(false);
    msf = addControl<platform::FlexGrid>(this, "msf", 120, 1100, 9200, 6400);
    connect(cmdref, &QPushButton::clicked, this, [this] { cmdref_Click(); });
    connect(cmdprn, &QPushButton::clicked, this, [this] { cmdprn_Click(); });
    msfhz_init();
}

void frmxjyhrjzhzb::msfhz_init()
{
    msf->clear();
    msf->setRows(1);
    msf->setCols(5);
    msf->setFixedRows(1);
    msf->setFixedCols(0);
    const QStringList titles{"帐户名称", "期初", "本期收入", "本期支出", "结余"};
    for (int c = 0; c < 5; ++c) {
        msf->setTextMatrix(0, c, titles[c]);
        msf->setColWidth(c, c == 0 ? 3000 : 1500);
        msf->setColAlignment(c, c == 0 ? 0 : 6);
    }
}

void frmxjyhrjzhzb::cmdref_Click()
{
    msfhz_init();
    const QDate s = parse_date_text(txtsj1->text()), e = parse_date_text(txtsj2->text());
    if (!s.isValid() || !e.isValid()) {
        ui::msgbox(QStringLiteral("请先输入需汇总的时间段。"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    const auto lines = journal_summary(s, e);
    if (!lines) return;
    msf->setRows(int(lines->size()) + 1);
    int r = 1;
    for (const JournalLine& l : *lines) {
        const QString cells[] = {l.mc, platform::formatNumber(l.qc, g_dj_xsd), platform::formatNumber(l.sr, g_dj_xsd),
                                 platform::formatNumber(l.zc, g_dj_xsd), platform::formatNumber(l.jy(), g_dj_xsd)};
        for (int c = 0; c < 5; ++c) {
            msf->setTextMatrix(r, c, cells[c]);
            if (r >= int(lines->size()) - 1) msf->setCellBackColor(r, c, kTotal);
        }
        ++r;
    }
}

void frmxjyhrjzhzb::cmdprn_Click()
{
    QCoreApplication::processEvents();
    frmprn f;
    QList<int> cols{0, 0};
    f.get_data(msf, cols, QStringLiteral("现金日记帐汇总表"),
               QStringLiteral("起始时间：") + txtsj1->text() + QStringLiteral(" 终止时间：") + txtsj2->text(), QString());
    ui::showModal(&f);
}

void frmxjyhrjzhzb::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    fit_grid(this, msf);
}
