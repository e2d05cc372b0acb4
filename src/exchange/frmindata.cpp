/*
 * Builds the window that receives exported data and runs the intake from a local folder or the FTP
 * server. load_set fills the controls from the global settings and cmdsave_Click writes them back.
 * cmdin_Click picks one of the two intakes by the radio buttons; each returns true only when it
 * has run to its end, and only then does the window close. DaoErrors from either intake are caught
 * and shown in cmdin_Click.
 */
#include "exchange/frmindata.h"
#include "common/rights.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "exchange/ftp.h"
#include "exchange/indata.h"
#include "platform/folders.h"
#include "platform/dao/error.h"
#include "platform/ui/prompt.h"
#include "platform/window/cursor.h"
#include "platform/window/leaving.h"
#include "platform/window/registry.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("接收柘岚销售管理系统导出的数据");

// Hands back the pointer in its own type, so that a widget can be created, named and assigned in
// one expression.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmindata::frmindata(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(kCaption);
    lbmain = named(new QLabel(kCaption), "lbmain");
    optin_locate = named(new QRadioButton(QStringLiteral("本地的路径")), "optin_locate");
    optin_remote = named(new QRadioButton(QStringLiteral("远程服务器")), "optin_remote");
    txtinpath = named(new QLineEdit, "txtinpath");
    cmdnetset = named(new QPushButton(QStringLiteral("网络设置")), "cmdnetset");
    cmdin = named(new QPushButton(QStringLiteral("&O开始导入")), "cmdin");
    cmdclose = named(new QPushButton(QStringLiteral("&C关闭窗口")), "cmdclose");
    cmdsave = named(new QPushButton(QStringLiteral("&S保存设置")), "cmdsave");
    optqtykc = named(new QRadioButton(QStringLiteral("前台有库存")), "optqtykc");
    optqtwkc = named(new QRadioButton(QStringLiteral("前台无库存")), "optqtwkc");
    chkupdate_kh_gys_info = named(new QCheckBox(QStringLiteral("更新客户（供应商）信息")), "chkupdate_kh_gys_info");
    chkupdate_kh_gys_info->setChecked(true);
    // Hidden but still in use: both intakes read optqtykc to choose the loader, and saving reads
    // optqtykc and the check box.
    for (QWidget* hidden : {static_cast<QWidget*>(optqtykc), static_cast<QWidget*>(optqtwkc),
                            static_cast<QWidget*>(chkupdate_kh_gys_info)})
        hidden->setVisible(false);
    auto* stockGroup = new QButtonGroup(this);
    stockGroup->addButton(optqtykc);
    stockGroup->addButton(optqtwkc);
    // toggled also fires for the button being switched off, so only the one switched on writes
    // g_qt_kc. The choice takes effect at once, without saving.
    connect(optqtykc, &QRadioButton::toggled, this, [](bool on) { if (on) g_qt_kc = 1; });
    connect(optqtwkc, &QRadioButton::toggled, this, [](bool on) { if (on) g_qt_kc = 0; });

    auto* lay = new QVBoxLayout(this);
    QFont big = lbmain->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lbmain->setFont(big);
    lay->addWidget(lbmain);
    lay->addWidget(new QLabel(QStringLiteral("导入说明：\n    此操作是用来接收柘岚销售管理系统导出的数据文件")));
    lay->addWidget(new QLabel(QStringLiteral(
        "软件结构说明：\n    柘岚销售管理系统可以与柘岚的财务系统进行对接，进行财务核算与结帐\n"
        "    销售系统进行各项操作后产生的单据可随时转移到财务系统（存储盘(如：U盘)或网络）\n"
        "    导出操作：基本信息保留在销售系统，业务单据是移出到财务系统不再保留\n"
        "    财务系统：可以接收销售系统导出的基本信息和单据\n"
        "    为销售系统提供更加强大、完善的财务支持、结算、分析、报表\n"
        "    销售系统与财务系统是两套独立的软件，可以单独购买、使用")));
    auto* source = new QGroupBox(QStringLiteral("销售管理系统导出文件存放位置："));
    auto* sl = new QVBoxLayout(source);
    auto* local = new QHBoxLayout;
    local->addWidget(optin_locate);
    local->addWidget(txtinpath, 1);
    sl->addLayout(local);
    auto* remote = new QHBoxLayout;
    remote->addWidget(optin_remote);
    remote->addWidget(cmdnetset);
    remote->addStretch();
    sl->addLayout(remote);
    lay->addWidget(source);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdsave);
    buttons->addStretch();
    buttons->addWidget(cmdin);
    buttons->addWidget(cmdclose);
    lay->addLayout(buttons);
    lay->addWidget(optqtykc);
    lay->addWidget(optqtwkc);
    lay->addWidget(chkupdate_kh_gys_info);
    // Comes after the layout is filled, because the size hint depends on its contents; the hidden
    // controls take no room in it.
    setFixedSize(sizeHint());

    connect(txtinpath, &QLineEdit::editingFinished, this, &frmindata::trimPath);
    connect(cmdin, &QPushButton::clicked, this, &frmindata::cmdin_Click);
    connect(cmdsave, &QPushButton::clicked, this, &frmindata::cmdsave_Click);
    connect(cmdnetset, &QPushButton::clicked, this, &frmindata::cmdnetset_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    platform::cancelButton(this, cmdclose);
    // Runs after the connections above, so checking a stock button here already calls its handler.
    load_set();
}

void frmindata::load_set()
{
    // Anything in g_dr_lx other than 本地 selects the remote server, an empty value included. In the
    // same way a g_qt_kc of 2 selects optqtykc, whose handler then sets it to 1.
    txtinpath->setText(g_dr_sjk_lj);
    (g_dr_lx == QStringLiteral("本地") ? optin_locate : optin_remote)->setChecked(true);
    (g_qt_kc != 0 ? optqtykc : optqtwkc)->setChecked(true);
    chkupdate_kh_gys_info->setChecked(g_gx_khgysxx != 0);
}

void frmindata::trimPath()
{
    QString t = txtinpath->text();
    // Takes off one trailing separator, so "D:\data\" becomes "D:\data". setText does not emit
    // editingFinished, so this does not call itself again.
    if (t.endsWith('\\') || t.endsWith('/')) t.chop(1);
    txtinpath->setText(t);
}

void frmindata::cmdsave_Click()
{
    // save_xtxx takes no arguments, so the globals must hold the choices before it is called. When
    // it returns false they are not put back here.
    g_dr_sjk_lj = txtinpath->text();
    g_gx_khgysxx = chkupdate_kh_gys_info->isChecked() ? 1 : 0;
    g_qt_kc = optqtykc->isChecked() ? 1 : 0;
    g_dr_lx = optin_locate->isChecked() ? QStringLiteral("本地") : QStringLiteral("远程");
    if (save_xtxx()) ui::msgbox(QStringLiteral("设置已保存。"));
}

void frmindata::cmdnetset_Click()
{
    if (check_qx(QStringLiteral("系统设置")) == 0) {
        ui::msgbox(QStringLiteral("权限不够，操作终止。"));
        return;
    }
    // The settings window is known here only by its registered name, so its presence is asked for
    // before it is opened.
    if (!platform::isWindowRegistered(QStringLiteral("frmset"))) {
        ui::msgbox(QStringLiteral("设置窗口还没有提供。"), ui::vbOKOnly | ui::vbInformation, ui::kPromptTitle);
        return;
    }
    // Index 5 is the sixth page. If the window has no tab widget named sstabset, it simply stays
    // on the page it opens with.
    platform::openWindow(QStringLiteral("frmset"), platform::Raise::Yes, [](QWidget* w) {
        if (auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("sstabset"))) tabs->setCurrentIndex(5);
    });
}

void frmindata::cmdin_Click()
{
    platform::doEvents();
    bool done = false;
    try {
        // Stands inside the try so that a DaoError from the settings is reported like one from the
        // intake, and before the intakes, which use g_rj_bh and the FTP settings.
        load_htxtsz();
        done = optin_remote->isChecked() ? remoteIntake() : localIntake();
    } catch (const dao::DaoError& e) {
        ui::msgbox(QStringLiteral("导入失败： \r") + QString::number(e.number()) + '-' + e.description() + '\r',
                   ui::vbCritical | ui::vbOKOnly, ui::kPromptTitle);
        // The window stays open after an error, as it does after a false result, so the user can
        // correct the source and start again.
        return;
    }
    if (done) close();
}

bool frmindata::localIntake()
{
    // Repeated here so that the path is in shape even if editingFinished has not fired since the
    // text was set.
    trimPath();
    const QString folder = txtinpath->text().trimmed();
    if (folder.isEmpty()) {
        ui::msgbox(QStringLiteral("请指定导入数据的路径。"), ui::vbOKOnly, ui::kPromptTitle);
        return false;
    }
    if (!QFileInfo(folder).isDir()) {
        ui::msgbox(QStringLiteral("导入数据的路径不存在：") + QDir::toNativeSeparators(folder), ui::vbOKOnly | ui::vbExclamation,
                   ui::kPromptTitle);
        return false;
    }
    // The number limits the search to files meant for this installation; the message below shows
    // the same pattern.
    const QStringList files = indata::localFiles(folder, g_rj_bh);
    if (files.isEmpty()) {
        ui::msgbox(QStringLiteral("路径 ") + QDir::toNativeSeparators(folder) + QStringLiteral(" 里没有要导入的数据文件（qv")
                       + g_rj_bh + QStringLiteral("*.mdb）。"),
                   ui::vbOKOnly | ui::vbExclamation, ui::kPromptTitle);
        return false;
    }
    // Created only after the checks, so their messages appear with the normal cursor.
    platform::WaitCursor wait;
    indata::importAll(files, indata::loaderFor(optqtykc->isChecked() ? 1 : 0));
    indata::reloadLists();
    return true;
}

bool frmindata::remoteIntake()
{
    {
        // The inner block ends the wait cursor before the question below is asked.
        platform::WaitCursor wait;
        open_ftp(QStringLiteral("qv") + g_rj_bh + QStringLiteral("*.arj"));
    }
    // open_ftp has already shown why the connection failed, so nothing more is said here.
    if (!g_ftp_ylj) return false;
    if (ui::msgbox(QStringLiteral("你确认现在要开始导入数据吗？"), ui::vbYesNo, ui::kPromptTitle) != ui::vbYes) return false;
    // 接收时框里显示程序文件夹；不论怎样离开都换回原来的文字
    struct KeptText {
        QLineEdit* box;
        QString text;
        ~KeptText() { box->setText(text); }
    } kept{txtinpath, txtinpath->text()};
    // Must follow the creation of kept, which takes the old text; the other way round the program
    // folder would be restored as the user's path.
    txtinpath->setText(QDir::toNativeSeparators(platform::programFolder()));
    platform::WaitCursor wait;
    // g_ftp_ml holds the names that open_ftp found for the qv pattern. On false the lists are not
    // reloaded and the window stays open.
    if (!indata::importArchives(g_ftp_ml, indata::loaderFor(optqtykc->isChecked() ? 1 : 0))) return false;
    indata::reloadLists();
    return true;
}
