#include "closing/frmback_deldj.h"
#include "closing/back_deldj.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "shell/frmenter.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using masterdata::caption;

frmback_deldj::frmback_deldj()
{
    setObjectName(QStringLiteral("frmback_deldj"));
    setWindowTitle(QStringLiteral("删除后台单据"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(9660), platform::twipsToPixels(6855));
    lbmain = masterdata::title_label(this, QStringLiteral("删除后台单据"), 240, 150, 4000);
    txtdqgh = masterdata::staff_label(this, 7200, 240);
    caption(this, QStringLiteral("起始日期："), 240, 900, 1100);
    txtsj1 = platform::addControl<QLineEdit>(this, "txtsj1", 1340, 870, 1800, 300);
    caption(this, QStringLiteral("终止日期："), 3400, 900, 1100);
    txtsj2 = platform::addControl<QLineEdit>(this, "txtsj2", 4500, 870, 1800, 300);
    caption(this, QStringLiteral("删除项目："), 240, 1380, 1100);
    cmbdelitem = platform::addControl<QComboBox>(this, "cmbdelitem", 1340, 1350, 1800, 300);
    caption(this, QStringLiteral("单位编号："), 3400, 1380, 1100);
    cmbdwbh = platform::addControl<QComboBox>(this, "cmbdwbh", 4500, 1350, 1800, 300);
    cmbdwbh->setEditable(true);
    auto button = [this](const char* name, const char* text, int left) {
        auto* b = platform::addControl<QPushButton>(this, name, left, 1860, 1500, 375);
        b->setText(QString::fromUtf8(text));
        b->setAutoDefault(false);
        return b;
    };
    cmddel = button("cmddel", "&D删除单据", 240);
    cmdref = button("cmdref", "&L列出删除记录", 1860);
    cmdclose = button("cmdclose", "&C关 闭", 3480);
    cmdref->setDefault(true);
    caption(this, QStringLiteral("删除单据记录："), 240, 2400, 2000);
    msf = platform::addControl<platform::FlexGrid>(this, "msf", 240, 2700, 9100, 3700);
    connect(cmbdelitem, &QComboBox::currentIndexChanged, this, [this] { cmbdelitem_LostFocus(); });
    connect(cmdref, &QPushButton::clicked, this, &frmback_deldj::cmdref_Click);
    connect(cmddel, &QPushButton::clicked, this, &frmback_deldj::cmddel_Click);
    connect(cmdclose, &QPushButton::clicked, this, [this] {
        platform::doEvents();
        if (ui::msgbox(QStringLiteral("你确认要关闭当前窗口吗？"), ui::vbYesNo, QStringLiteral("提示")) == ui::vbYes) close();
    });
    scdj_init();
    msfscjl_init();
    cmdref_Click();
}

void frmback_deldj::scdj_init()
{
    txtsj1->clear();
    txtsj2->clear();
    cmbdelitem->clear();
    cmbdelitem->addItems(closing::deldj_kinds());
    cmbdelitem->setCurrentIndex(closing::kDeldjAll);
    cmbdwbh->clear();
    cmbdwbh->setEnabled(false);
}

void frmback_deldj::msfscjl_init()
{
    masterdata::init_grid(msf, {{"序号", 600}, {"起始时间", 2500}, {"终止时间", 2500}});
}

void frmback_deldj::cmbdelitem_LostFocus()
{
    const int kind = cmbdelitem->currentIndex();
    const bool partner = closing::deldj_needs_partner(kind);
    cmbdwbh->setEnabled(partner);
    if (!partner) return;
    cmbdwbh->clear();
    const char* const sources[] = {"SELECT [客户编号] FROM [客户信息] ORDER BY 1", "SELECT [供应商编号] FROM [供应商信息] ORDER BY 1",
                                   "SELECT [往来单位编号] FROM [往来单位信息] ORDER BY 1"};
    QStringList codes;
    dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(QString::fromUtf8(sources[kind]), dao::dbOpenSnapshot);
        for (; !rs.eof(); rs.moveNext()) codes << rs.field(0).toString();
    });
    cmbdwbh->addItems(codes);
    cmbdwbh->setEditText(QString());
}

void frmback_deldj::cmdref_Click()
{
    msfscjl_init();
    QStringList rows;
    const bool ok = dao::guarded(dao::Reads, [&] {
        dao::Database db = openMain();
        dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT [时间1],[时间2] FROM [删除记录] ORDER BY [id]"), dao::dbOpenSnapshot);
        for (int i = 1; !rs.eof(); rs.moveNext(), ++i)
            rows << QString::number(i) + '\t' + rs.field(0).toString() + '\t' + rs.field(1).toString();
    }, {.retryLocks = false, .title = QStringLiteral("删除单据")});
    if (!ok) return;
    for (const QString& r : rows) msf->addItem(r);
}

void frmback_deldj::cmddel_Click()
{
    const int kind = cmbdelitem->currentIndex();
    if (closing::back_deldj(kind, closing::deldj_needs_partner(kind) ? cmbdwbh->currentText() : QString(), txtsj1->text(),
                            txtsj2->text()))
        cmdref_Click();
}

namespace closing {

void open_back_deldj(const QString& staff)
{
    int found = 0;
    for (int i = 1; i <= g_ygxx.count() && !found; ++i)
        if (g_yg_gh(i) == staff.toUpper()) found = i;
    if (!found) {
        ui::msgbox(QStringLiteral("找不到此工号！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    if (!g_yg_qx(found).contains(QStringLiteral(":删除后台单据:"))) {
        frmenter::ask(QStringLiteral("删除后台单据"), true);
        return;
    }
    platform::openWindow(QStringLiteral("frmback_deldj"), platform::Raise::Yes, [&](QWidget* w) {
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(staff);
    });
}

} // namespace closing
