/*
 * Builds the deletion dialog, lists the log of earlier deletions and hands the deletion itself to
 * closing::back_deldj. The chosen item drives the partner controls: a partner kind enables them
 * and refills both boxes from the cached lists, another kind disables them. dw is shared by the
 * handlers and remembers which box names the partner, so that typing, the selection windows and
 * the deletion agree. open_back_deldj checks the staff member's right before the window opens.
 */
#include "closing/frmback_deldj.h"
#include "closing/back_deldj.h"
#include "common/partnercheck.h"
#include "data/db.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "data/lists_wldw.h"
#include "data/lists_yg.h"
#include "dialogs/frmdate.h"
#include "dialogs/frmgetgys.h"
#include "dialogs/frmgetkh.h"
#include "dialogs/frmgetwldw.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "masterdata/masterdata_print.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/leaving.h"
#include "platform/window/registry.h"
#include "shell/frmenter.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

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
    txtsj1 = platform::addControl<QLineEdit>(this, "txtsj1", 1340, 870, 1560, 300);
    caption(this, QStringLiteral("终止日期："), 3400, 900, 1100);
    txtsj2 = platform::addControl<QLineEdit>(this, "txtsj2", 4500, 870, 1560, 300);
    auto image = [this](const char* name, int left) {
        auto* b = platform::addControl<QToolButton>(this, name, left, 870, 300, 300);
        b->setText(QStringLiteral("…"));
        // Without focus of its own, the calendar button leaves the focus in the box the user was
        // editing.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    imgsj1 = image("imgsj1", 2900);
    imgsj2 = image("imgsj2", 6060);
    caption(this, QStringLiteral("删除项目："), 240, 1380, 1100);
    cmbdelitem = platform::addControl<QComboBox>(this, "cmbdelitem", 1340, 1350, 1800, 300);
    platform::skipsLeavingChecks(cmbdelitem);       // 换删除项目时单位的框清空重填
    auto partnerBox = [this](const char* name, const char* label, int left, int width) {
        caption(this, QString::fromUtf8(label), left, 1380, 1100);
        auto* c = platform::addControl<QComboBox>(this, name, left + 1100, 1350, width, 300);
        c->setEditable(true);
        // Keeps typed text from being added to the list on Enter, so the entries remain those from
        // the cached lists.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cmbdwbh = partnerBox("cmbdwbh", "单位编号：", 3400, 1500);
    cmbdwmc = partnerBox("cmbdwmc", "单位名称：", 6100, 1800);
    cmdgetdw = platform::addControl<QToolButton>(this, "cmdgetdw", 9000, 1350, 300, 300);
    cmdgetdw->setText(QStringLiteral("…"));
    auto button = [this](const char* name, const char* text, int left, int width) {
        auto* b = platform::addControl<QPushButton>(this, name, left, 1860, width, 375);
        b->setText(QString::fromUtf8(text));
        // Push buttons in a dialog otherwise answer Enter when they have the focus. Switched off,
        // Enter stays with the default button cmdref, which only lists the log.
        b->setAutoDefault(false);
        return b;
    };
    cmddel = button("cmddel", "&D删除单据", 240, 1500);
    cmdref = button("cmdref", "&L列出删除记录", 1860, 1500);
    cmdprn = button("cmdprn", "&P打印、导出为文件", 3480, 2100);
    cmdclose = button("cmdclose", "&C关 闭", 5700, 1500);
    cmdref->setDefault(true);
    caption(this, QStringLiteral("删除单据记录："), 240, 2400, 2000);
    msf = platform::addControl<platform::FlexGrid>(this, "msf", 240, 2700, 9100, 3700);
    connect(cmbdelitem, &QComboBox::currentIndexChanged, this, [this] { cmbdelitem_LostFocus(); });
    connect(cmdref, &QPushButton::clicked, this, &frmback_deldj::cmdref_Click);
    connect(cmddel, &QPushButton::clicked, this, &frmback_deldj::cmddel_Click);
    connect(cmdprn, &QPushButton::clicked, this, [this] { masterdata::print_grid(msf, QStringLiteral("后台数量删除记录")); });
    connect(imgsj1, &QToolButton::clicked, this, [this] { frmdate::popup(imgsj1, txtsj1); });
    connect(imgsj2, &QToolButton::clicked, this, [this] { frmdate::popup(imgsj2, txtsj2); });
    connect(cmdgetdw, &QToolButton::clicked, this, &frmback_deldj::cmdgetdw_Click);
    // Must exist before scdj_init runs. Filling the empty item box there selects its first entry,
    // 客户, and the handler connected above then ends with dw->setBox.
    dw = new TypedBoxes(cmbdwbh, cmbdwmc);
    for (QComboBox* box : {cmbdwmc, cmbdwbh}) {
        // Copied into the lambdas below, because the loop variables are gone by the time the
        // signals arrive.
        const bool byName = box == cmbdwmc;
        connect(box, &QComboBox::activated, this, [this, byName] { check_typed_dw(byName); });
        const auto check = [this, byName] { check_typed_dw(byName); };
        on_leaving_box(box, check, check);
    }
    connect(cmdclose, &QPushButton::clicked, this, &frmback_deldj::reject);
    platform::cancelButton(this, cmdclose);
    scdj_init();
    msfscjl_init();
    cmdref_Click();
}

bool frmback_deldj::confirmClose()
{
    platform::doEvents();
    return ui::msgbox(QStringLiteral("你确认要关闭当前窗口吗？"), ui::vbYesNo, QStringLiteral("提示")) == ui::vbYes;
}

void frmback_deldj::scdj_init()
{
    txtsj1->clear();
    txtsj2->clear();
    cmbdelitem->clear();
    cmbdelitem->addItems(closing::deldj_kinds());
    // Selecting “所有” runs cmbdelitem_LostFocus, which disables the partner controls but returns
    // before clearing them. The entries loaded a moment ago for 客户 are therefore still there, and
    // the loop below empties them.
    cmbdelitem->setCurrentIndex(closing::kDeldjAll);
    for (QComboBox* box : {cmbdwbh, cmbdwmc}) {
        box->clear();
        box->setEnabled(false);
    }
    cmdgetdw->setEnabled(false);
}

void frmback_deldj::msfscjl_init()
{
    masterdata::init_grid(msf, {{"序号", 600}, {"起始时间", 2500}, {"终止时间", 2500}});
}

void frmback_deldj::cmbdelitem_LostFocus()
{
    const int kind = cmbdelitem->currentIndex();
    const bool partner = closing::deldj_needs_partner(kind);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbdwbh, cmbdwmc, cmdgetdw}) w->setEnabled(partner);
    // The disabled boxes keep their old entries. That has no effect on a deletion, because
    // cmddel_Click passes an empty partner for these kinds.
    if (!partner) return;
    cmbdwbh->clear();
    cmbdwmc->clear();
    // The cached lists count from 1. name and code are member pointers, so one loop serves the
    // three record types.
    auto add = [this](const auto& list, auto name, auto code) {
        for (int i = 1; i <= list.count(); ++i) {
            cmbdwmc->addItem(list.at(i).*name);
            cmbdwbh->addItem(list.at(i).*code);
        }
    };
    if (kind == closing::kDeldjKh) add(g_khxx, &Kh::mc, &Kh::bh);
    else if (kind == closing::kDeldjGys) add(g_gysxx, &Gys::mc, &Gys::bh);
    else add(g_wldwxx, &Wldw::mc, &Wldw::bh);
    for (QComboBox* box : {cmbdwbh, cmbdwmc}) {
        // Each box is sorted by its own text, so equal positions no longer mean the same partner.
        // With 01 = B and 02 = A, the first rows are 01 and A, which belong to different partners;
        // the boxes must be matched by text, not by index.
        box->model()->sort(0);
        // A filled box may have selected an entry by itself. Index -1 and empty text make sure
        // that no partner counts as chosen until the user names one.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // Both boxes are blank now, so whichever was typed in for the previous kind no longer counts;
    // the code box is the starting point.
    dw->setBox(lists::TypedBox::Code);
}

void frmback_deldj::check_typed_dw(bool byName)
{
    if (dw->isTyped(byName ? cmbdwmc : cmbdwbh)) check_dw(byName);
}

void frmback_deldj::check_dw(bool byName)
{
    QComboBox* box = byName ? cmbdwmc : cmbdwbh;
    // An empty or disabled box names no partner, so passing through it starts no lookup.
    if (!box->isEnabled() || box->currentText().isEmpty()) return;
    using Check = void (*)(QComboBox*, QComboBox*);
    const int kind = cmbdelitem->currentIndex();
    // The check functions take the name box first and the code box second, whichever one was typed
    // in; the choice of function decides which text is looked up. Kinds without a partner give
    // nullptr and nothing is checked.
    const Check check = kind == closing::kDeldjKh    ? (byName ? check_khmc : check_khbh)
                        : kind == closing::kDeldjGys ? (byName ? check_gysmc : check_gysbh)
                        : kind == closing::kDeldjWldw ? (byName ? check_wldwmc : check_wldwbh)
                                                      : nullptr;
    if (check) check(cmbdwmc, cmbdwbh);
}

void frmback_deldj::cmdgetdw_Click()
{
    const QString context = QStringLiteral("删除单据");
    // Stays false for kinds without a partner and when nothing is chosen, so dw then keeps the box
    // the user typed in.
    bool picked = false;
    switch (cmbdelitem->currentIndex()) {
    case closing::kDeldjKh: picked = frmgetkh::pick(this, context); break;
    case closing::kDeldjGys: picked = frmgetgys::pick(this, context); break;
    case closing::kDeldjWldw: picked = frmgetwldw::pick(this, context); break;
    default: break;
    }
    if (picked) dw->setBox(lists::TypedBox::Code);     // 选的是那一行：认它的编号
}

void frmback_deldj::cmdref_Click()
{
    // Reset before reading, so a failed read leaves an empty grid rather than outdated rows.
    msfscjl_init();
    QStringList rows;
    // Rows are collected as text and reach the grid only after the read has succeeded, so no
    // partial list appears. The lambda only appends, so it must run once per call: a second run
    // would repeat rows. The number shown is a running count from 1, not the [id], so gaps in the
    // ids do not show.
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
    const bool partner = closing::deldj_needs_partner(kind);
    // The code stays empty if back_deldj stops before recognising a partner, for instance at an
    // unreadable date, or if the kind has none. The boxes are then left as the user filled them.
    lists::PartnerRow meant;
    const bool deleted = closing::back_deldj(kind, partner ? dw->partner() : lists::TypedPartner{}, txtsj1->text(),
                                             txtsj2->text(), txtdqgh->text(), &meant);
    if (!meant.code.isEmpty()) dw->show(meant);         // 两个框显示删除时认的那一行
    // A successful deletion added a log row, so the list is read again to show it.
    if (deleted) cmdref_Click();
}

namespace closing {

void open_back_deldj(const QString& staff)
{
    // 权限从表里重读：别的电脑收回的权限、删掉的员工当即算数
    bool failed = false;
    // An empty staff number is not looked up and ends in the “找不到” message below. failed tells a
    // read error apart from a staff member who does not exist.
    const std::optional<Yg> yg = staff.isEmpty() ? std::nullopt : read_staff(staff.toUpper(), &failed);
    if (failed) return;                                                   // 已提示读不出
    if (!yg) {
        ui::msgbox(QStringLiteral("找不到此工号！"), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    if (!holds_right(yg->qx, kDeldjRight)) {
        frmenter::ask(kDeldjRight, true);
        return;
    }
    platform::openWindow(QStringLiteral("frmback_deldj"), platform::Raise::Yes, [&](QWidget* w) {
        // The label is more than display: cmddel_Click reads its text as the staff number for the
        // rights check made inside the deletion. It is found by object name, so that name must
        // stay txtdqgh.
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("txtdqgh"))) l->setText(staff);
    });
}

} // namespace closing
