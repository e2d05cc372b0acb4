/*
 * Runs the system settings dialog, whose tabs edit values held in global variables. The
 * constructor builds every tab first, then load_steps reads the stored settings and the staff list
 * and fills the controls. Settings go back from controls to globals to storage in cmdqtgx_Click,
 * with the network values saved separately by cmdwlgx_Click. Staff changes are stored at once by
 * their own buttons and end in staffSaved, which refills the grid or ends the program. Questions
 * can outlast the window or the list they were asked about, so the staff handlers look both up
 * again before they save.
 */
#include "settings/frmset.h"
#include "closing/frmback_deldj.h"
#include "closing/jz_commands.h"
#include "closing/jz_run.h"
#include "closing/njc.h"
#include "data/db.h"
#include "data/lists_yg.h"
#include "data/settings_htxtsz.h"
#include "data/settings_xtxx.h"
#include "data/staffpassword.h"
#include "common/folderpick.h"
#include "masterdata/goods_controls.h"
#include "masterdata/masterdata_controls.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/alive.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/staff.h"
#include "settings/restore.h"
#include "settings/settings_paths.h"
#include "settings/staff_rights.h"
#include "settings/toqt_export.h"
#include "settings/usemark.h"
#include "shell/backup.h"
#include "shell/staffdefaults.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using masterdata::caption;
using masterdata::RowSave;

namespace {

int info(const QString& text, int buttons = ui::vbOKOnly) { return ui::msgbox(text, buttons | ui::vbInformation, ui::kPromptTitle); }

QPushButton* button(QWidget* parent, const char* name, const char* text, int left, int top, int width = 1215)
{
    auto* b = platform::addControl<QPushButton>(parent, name, left, top, width, 375);
    b->setText(QString::fromUtf8(text));
    // Inside a QDialog, Enter in a line edit would press an auto-default button. Switching that
    // off keeps Enter free for moving between fields.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(QWidget* parent, const char* name, const char* label, int left, int top, int labelWidth, int width)
{
    // The label takes labelWidth and the edit box starts right after it: left 120 with labelWidth
    // 600 puts the box at 720. The 30 twips bring the label text level with the text in the box.
    caption(parent, QString::fromUtf8(label), left, top + 30, labelWidth);
    return platform::addControl<QLineEdit>(parent, name, left + labelWidth, top, width, 300);
}

// 一对（或三个）单选钮：各自一组，互不影响
QRadioButton* option(QWidget* group, const char* name, const char* text, int left, int top, int width)
{
    auto* o = platform::addControl<QRadioButton>(group, name, left, top, width, 300);
    o->setText(QString::fromUtf8(text));
    return o;
}

QGroupBox* frame(QWidget* parent, const char* text, int left, int top, int width, int height)
{
    auto* f = platform::addControl<QGroupBox>(parent, "", left, top, width, height);
    f->setTitle(QString::fromUtf8(text));
    return f;
}

const QList<masterdata::GridColumn>& staffColumns()
{
    // The columns must match the cells staff_row returns: three for order, number and name, then
    // eight rights. staffAt relies on the staff number being in column 1.
    static const QList<masterdata::GridColumn> columns{{"序", 800}, {"工号", 1100}, {"姓名", 1200},
        {"进入系统", 800}, {"销售收款", 800}, {"采购付款", 800}, {"系统设置", 800}, {"清除使用标记", 1200},
        {"删除后台单据", 1200}, {"超级用户", 1200}, {"隐藏利润", 1200}};
    return columns;
}

} // namespace

frmset::frmset()
{
    setObjectName(QStringLiteral("frmset"));
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(11400), platform::twipsToPixels(8100));
    lbmain = masterdata::title_label(this, QStringLiteral("系统设置"), 240, 150, 4000);
    txtdqgh = masterdata::staff_label(this, 8400, 240);
    sstabset = platform::addControl<QTabWidget>(this, "sstabset", 120, 840, 11160, 6540);
    const char* captions[] = {"员工权限", "公司信息", "数据库", "其它设置", "结帐", "网络设置"};
    QList<QWidget*> tabs;
    // The order of the captions decides the index used below, so tabs[4] has to stay the closing
    // tab.
    for (const char* c : captions) {
        auto* tab = new QWidget;
        sstabset->addTab(tab, QString::fromUtf8(c));
        tabs << tab;
    }
    buildStaffTab(tabs[0]);
    buildCompanyTab(tabs[1]);
    buildPathTab(tabs[2]);
    buildOtherTab(tabs[3]);
    buildClosingTab(tabs[4]);
    buildNetworkTab(tabs[5]);
    cmdqtgx = button(this, "cmdqtgx", "&U更 新", 8340, 7560);
    cmdclose = button(this, "cmdclose", "&C关 闭", 9780, 7560);
    connect(cmdqtgx, &QPushButton::clicked, this, &frmset::cmdqtgx_Click);
    connect(cmdclose, &QPushButton::clicked, this, [this] {
        platform::doEvents();
        close();
    });

    Timersj = new QTimer(this);
    Timersj->setObjectName(QStringLiteral("Timersj"));
    Timersj->setInterval(500);
    connect(Timersj, &QTimer::timeout, this, &frmset::Timersj_Timer);
    Timersj->start();
    // Called once by hand so the clocks are filled at once instead of after the first 500 ms. It
    // writes to labels made by buildClosingTab, so the tabs must exist by now.
    Timersj_Timer();

    // Comes last because it writes into controls of every tab and into the grid.
    load_steps();
}

void frmset::buildStaffTab(QWidget* tab)
{
    msfyg = platform::addControl<platform::FlexGrid>(tab, "msfyg", 120, 120, 10800, 3120);
    txtgh = box(tab, "txtgh", "工号：", 120, 3420, 600, 1500);
    txtxm = box(tab, "txtxm", "姓名：", 2400, 3420, 600, 1800);
    txtghmm = box(tab, "txtghmm", "密码：", 4980, 3420, 600, 1500);
    txtghmm->setEchoMode(QLineEdit::Password);
    txtghmm2 = box(tab, "txtghmm2", "确认：", 4980, 3840, 600, 1500);
    txtghmm2->setEchoMode(QLineEdit::Password);
    Label6 = caption(tab, QStringLiteral("注：两框都空时用设定的初始密码（环境变量 KORVI_INITIAL_PASSWORD 或 korviback.ini 的 [staff] initial_password）"),
                     120, 4260, 10800);
    Label6->setObjectName(QStringLiteral("Label6"));
    cmdygzj = button(tab, "cmdygzj", "&A增 加", 7200, 3390);
    cmdyggg = button(tab, "cmdyggg", "&G更 改", 8460, 3390);
    cmdygsc = button(tab, "cmdygsc", "&D删 除", 9720, 3390);
    QGroupBox* f = frame(tab, "权限", 120, 4620, 10800, 1200);
    // Position in this list is the meaning of a right: the caption comes from staff_rights()[k],
    // and msfyg_Click and checkedRights use the same index. Changing the order here alone would
    // attach rights to the wrong boxes.
    const char* names[] = {"chkjrxt", "chkxssk", "chkcgfk", "chkxtsz", "chkqcsybj", "chkschtdj", "chkuseall", "chkhiderr"};
    for (int k = 0; k < 8; ++k) {
        // Four boxes to a line. For k = 5 the column is 1 and the line is 1, so the box sits at
        // left 2840 and top 720.
        auto* c = platform::addControl<QCheckBox>(f, names[k], 240 + (k % 4) * 2600, 300 + (k / 4) * 420, 2400, 300);
        c->setText(staff_rights()[k]);
        rights << c;
    }
    connect(cmdygzj, &QPushButton::clicked, this, &frmset::cmdygzj_Click);
    connect(cmdyggg, &QPushButton::clicked, this, &frmset::cmdyggg_Click);
    connect(cmdygsc, &QPushButton::clicked, this, &frmset::cmdygsc_Click);
    connect(msfyg, &platform::FlexGrid::clicked, this, &frmset::msfyg_Click);
    // Has to follow the loop above, because it takes boxes 3 to 5 out of rights by index.
    masterdata::enter_moves_on({txtgh, txtxm, txtghmm, txtghmm2, rights[3], rights[4], rights[5]});
}

void frmset::buildCompanyTab(QWidget* tab)
{
    // The frame is only a border here: the boxes are children of the tab, not of the frame. Being
    // created first, it lies beneath them.
    frame(tab, "公司信息", 120, 120, 10800, 5700);
    // target is the address of a member pointer, so one table both describes a box and says which
    // member receives it.
    struct Row { QLineEdit** target; const char* name; const char* label; int left; int top; int width; };
    const Row rows[] = {
        {&txtgsmc, "txtgsmc", "公司名称：", 360, 480, 8400}, {&txtgsdz, "txtgsdz", "所在地址：", 360, 960, 8400},
        {&txtlxr, "txtlxr", "联系人：", 360, 1440, 3000}, {&txtdh, "txtdh", "电  话：", 5400, 1440, 3000},
        {&txtcz, "txtcz", "传  真：", 360, 1920, 3000}, {&txtsj, "txtsj", "手  机：", 5400, 1920, 3000},
        {&txtemail, "txtemail", "E_mail：", 360, 2400, 3000}, {&txthttp, "txthttp", "Http://", 5400, 2400, 3000},
        {&txtzh, "txtzh", "帐  号：", 360, 2880, 3000}, {&txtsh, "txtsh", "税  号：", 5400, 2880, 3000}};
    QList<QWidget*> order;
    for (const Row& r : rows) {
        *r.target = box(tab, r.name, r.label, r.left, r.top, 1100, r.width);
        order << *r.target;
    }
    caption(tab, QStringLiteral("开户行："), 360, 3390, 1100);
    cmbkhh = platform::addControl<QComboBox>(tab, "cmbkhh", 1460, 3360, 3000, 300);
    // Editable so that a bank missing from the list can be typed and shown; setEditText in
    // disp_xtxx has no effect on a box without a line edit.
    cmbkhh->setEditable(true);
    masterdata::fill_bank_box(cmbkhh);
    for (QWidget* w : order) masterdata::enter_moves_on({w});
    masterdata::enter_moves_on({cmbkhh});
}

void frmset::buildPathTab(QWidget* tab)
{
    frame(tab, "数据路径", 120, 120, 10800, 5700);
    txtdbpath1 = box(tab, "txtdbpath1", "数据库路径：", 360, 480, 3400, 5000);
    cmddbpath_find = button(tab, "cmddbpath_find", "…", 8820, 450, 420);
    cmddbpath_find->setToolTip(QStringLiteral("查找数据库文件"));
    cmddbpathtest = button(tab, "cmddbpathtest", "&T路径测试", 9360, 450, 1400);

    txtdsg = box(tab, "txtdsg", kBackupFolderCaption, 360, 1140, 3400, 5000);
    cmdbakpath_find = button(tab, "cmdbakpath_find", "…", 8820, 1110, 420);
    cmdbakpath_find->setToolTip(QStringLiteral("选择备份文件夹"));
    // Qt makes radio buttons with the same parent exclude each other. Each pair on this tab
    // therefore gets a plain widget as its parent; directly on the tab, choosing a copy target
    // would clear the backup mode.
    auto* bakGroup = platform::addControl<QWidget>(tab, "", 3760, 1500, 4400, 340);
    optbak_fg = option(bakGroup, "optbak_fg", "覆盖备份", 0, 0, 1600);
    optbak_new = option(bakGroup, "optbak_new", "按日期创建新备份", 1800, 0, 2400);
    cmdbak = button(tab, "cmdbak", "&B备 份", 8340, 1500);
    cmdresume = button(tab, "cmdresume", "恢 复", 9600, 1500);

    txtcopyspxxpath = box(tab, "txtcopyspxxpath", "输出文件存放路径：", 360, 2220, 3400, 5000);
    auto* copyGroup = platform::addControl<QWidget>(tab, "", 3760, 2580, 4400, 340);
    optcopy_in_locate = option(copyGroup, "optcopy_in_locate", "本地路径", 0, 0, 1600);
    optcopy_in_remote = option(copyGroup, "optcopy_in_remote", "远程服务器", 1800, 0, 2000);

    txttoqtpath = box(tab, "txttoqtpath", "恢复前台的基本信息的数据存放路径：", 360, 3120, 3400, 5000);
    auto* toqtGroup = platform::addControl<QWidget>(tab, "", 3760, 3480, 4400, 340);
    opttoqt_locate = option(toqtGroup, "opttoqt_locate", "本地路径", 0, 0, 1600);
    opttoqt_remote = option(toqtGroup, "opttoqt_remote", "远程服务器", 1800, 0, 2000);
    cmdtoqt = button(tab, "cmdtoqt", "&S生成", 9600, 3090);

    txtuseflagdbpath = box(tab, "txtuseflagdbpath", "标记文件存放路径：", 360, 4020, 3400, 5000);
    cmdback_clearuse = button(tab, "cmdback_clearuse", "生 成", 9600, 3990);
    // The path is read when the button is clicked, so text that has not been saved yet is used as
    // it stands.
    connect(cmdback_clearuse, &QPushButton::clicked, this, [this] { make_use_file(txtuseflagdbpath->text()); });
    connect(cmdtoqt, &QPushButton::clicked, this, &frmset::cmdtoqt_Click);

    connect(cmddbpath_find, &QPushButton::clicked, this, &frmset::cmddbpath_find_Click);
    connect(cmddbpathtest, &QPushButton::clicked, this, &frmset::cmddbpathtest_Click);
    connect(cmdbakpath_find, &QPushButton::clicked, this, &frmset::cmdbakpath_find_Click);
    connect(cmdbak, &QPushButton::clicked, this, &frmset::cmdbak_Click);
    connect(cmdresume, &QPushButton::clicked, this, &frmset::cmdresume_Click);
    // Cleans the path when the field is left or Enter is pressed, not while it is being typed.
    for (QLineEdit* b : {txtdbpath1, txtdsg})
        connect(b, &QLineEdit::editingFinished, b, [b] { b->setText(without_trailing_separator(b->text())); });
    // setText raises textChanged again, so the comparison is what ends the recursion: once nothing
    // is left to strip, the handler does nothing.
    connect(txtuseflagdbpath, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (without_trailing_separator(t) != t) txtuseflagdbpath->setText(without_trailing_separator(t));
    });
    masterdata::enter_moves_on({txtdbpath1, txtdsg, txtcopyspxxpath, txttoqtpath, txtuseflagdbpath});
}

void frmset::buildOtherTab(QWidget* tab)
{
    caption(tab, QStringLiteral("单位显示格式："), 360, 510, 1800);
    // Parent for the three unit buttons, so that they exclude one another and nothing else on the
    // tab.
    auto* units = platform::addControl<QWidget>(tab, "", 2160, 480, 7000, 340);
    optdwdisprules_1 = option(units, "optdwdisprules_1", "一个单位(最小单位)", 0, 0, 2400);
    optdwdisprules_2 = option(units, "optdwdisprules_2", "二个单位", 2600, 0, 1600);
    optdwdisprules_3 = option(units, "optdwdisprules_3", "三个单位", 4400, 0, 1600);
    caption(tab, QStringLiteral("进入系统提示："), 360, 1230, 1800);
    int left = 2160;
    for (auto [target, name, text] : {std::tuple{&chktscqysk, "chktscqysk", "超期应收款"}, std::tuple{&chktscqyfk, "chktscqyfk", "超期应付款"},
                                      std::tuple{&chktsqkcsx, "chktsqkcsx", "欠款超上限"}, std::tuple{&chktskcbzbj, "chktskcbzbj", "库存不足报警"}}) {
        *target = platform::addControl<QCheckBox>(tab, name, left, 1200, 1600, 300);
        (*target)->setText(QString::fromUtf8(text));
        left += 1800;
    }
    masterdata::enter_moves_on({chktscqysk, chktscqyfk, chktsqkcsx, chktskcbzbj});
}

void frmset::buildClosingTab(QWidget* tab)
{
    QGroupBox* f = frame(tab, "结帐", 120, 120, 10800, 3000);
    txtjzrq = box(f, "txtjzrq", "结帐月份：", 240, 420, 1200, 1600);
    txtjzrq->setReadOnly(true);
    cmdstartjz = button(f, "cmdstartjz", "启动结帐", 3240, 390);
    // Occupies the same place as cmdstartjz. show_jzzt makes one of the two visible and hides the
    // other, so they must not be shown independently.
    cmdjz = button(f, "cmdjz", "结 帐", 3240, 390);
    cmdyear_jc = button(f, "cmdyear_jc", "年结存", 4680, 390);
    // 两个钟都是本机的当前时间：结帐按它判断当前月份（在它之后的月份不能结，还没过完的月份结前先说）
    caption(f, QStringLiteral("本机当前时间："), 240, 1200, 2800);
    lbsj_0 = platform::addControl<QLabel>(f, "lbsj_0", 3040, 1200, 4000, 300);
    caption(f, QStringLiteral("结帐判断当前月份用的时间："), 240, 1620, 2800);
    lbsj_1 = platform::addControl<QLabel>(f, "lbsj_1", 3040, 1620, 4000, 300);
    cmdback_deljzjr = button(f, "cmdback_deljzjr", "删除结帐记录", 240, 2340, 1500);
    cmdback_cx_jzjr = button(f, "cmdback_cx_jzjr", "撤消上次结帐", 1920, 2340, 1500);
    cmdback_deldj = button(f, "cmdback_deldj", "删除单据", 3600, 2340, 1500);
    connect(cmdstartjz, &QPushButton::clicked, this, [this] {
        platform::doEvents();
        // The month is read again only when the command reports success; the same holds for
        // closing a month and for undoing the last closing.
        if (closing::cmdstartjz()) show_jzzt();
    });
    connect(cmdjz, &QPushButton::clicked, this, [this] {
        platform::doEvents();
        if (closing::cmdjz(txtjzrq->text(), txtdqgh->text())) show_jzzt();
    });
    connect(cmdback_cx_jzjr, &QPushButton::clicked, this, [this] {
        platform::doEvents();
        if (closing::cmdback_cx_jzjr()) show_jzzt();
    });
    connect(cmdback_deljzjr, &QPushButton::clicked, this, [] {
        platform::doEvents();
        closing::cmdback_deljzjr();
    });
    connect(cmdyear_jc, &QPushButton::clicked, this, &frmset::cmdyear_jc_Click);
    connect(cmdback_deldj, &QPushButton::clicked, this, &frmset::cmdback_deldj_Click);
}

void frmset::show_jzzt()
{
    const std::optional<QString> open = closing::show_jzzt_month();
    // No value means the state could not be told, so month and buttons stay as they are. That
    // differs from an empty string, which means closing has not been started and brings up
    // cmdstartjz.
    if (!open) return;
    txtjzrq->setText(open->isEmpty() ? QStringLiteral("未启动结帐") : *open);
    cmdstartjz->setVisible(open->isEmpty());
    cmdjz->setVisible(!open->isEmpty());
}

void frmset::cmdyear_jc_Click()
{
    // The folder goes in as a variable and is shown again afterwards, so whatever the call leaves
    // in it ends up in the box.
    QString folder = txtdsg->text();
    closing::cmdyear_jc(folder);
    txtdsg->setText(folder);
}

void frmset::cmdback_deldj_Click()
{
    closing::open_back_deldj(txtdqgh->text());
}

void frmset::buildNetworkTab(QWidget* tab)
{
    txtsoftcode = box(tab, "txtsoftcode", "原厂设定软件编号：", 360, 420, 2000, 1200);
    cmdsoftcode = button(tab, "cmdsoftcode", "设 置", 3700, 390);
    QGroupBox* f = frame(tab, "数据传送方式", 120, 1020, 10800, 3000);
    optftp = option(f, "optftp", "FTP远程服务器", 240, 360, 2000);
    optemail = option(f, "optemail", "POP电子邮件", 2400, 360, 2000);
    txtftp_server_name = box(f, "txtftp_server_name", "FTP服务器：", 240, 840, 1300, 3000);
    txtftp_user_name = box(f, "txtftp_user_name", "用户名：", 240, 1260, 1300, 3000);
    txtftp_password_str = box(f, "txtftp_password_str", "密  码：", 240, 1680, 1300, 3000);
    txtftp_password_str->setEchoMode(QLineEdit::Password);
    txtftp_internet_default_ftp_port = box(f, "txtftp_internet_default_ftp_port", "端  口：", 240, 2100, 1300, 1200);
    cmdwlgx = button(tab, "cmdwlgx", "更 新", 9600, 4200);
    // Read-only because the number changes only through the dialog steps of cmdsoftcode_Click, not
    // by typing here.
    txtsoftcode->setReadOnly(true);
    connect(cmdwlgx, &QPushButton::clicked, this, &frmset::cmdwlgx_Click);
    connect(cmdsoftcode, &QPushButton::clicked, this, &frmset::cmdsoftcode_Click);
}

void frmset::cmdwlgx_Click()
{
    // 1 stands for FTP and 2 for mail. disp_xtxx selects mail for every value other than 1.
    g_sj_csfs = optftp->isChecked() ? 1 : 2;
    g_ftp_fwq = txtftp_server_name->text();
    g_ftp_yh = txtftp_user_name->text();
    g_ftp_mm = txtftp_password_str->text();
    g_ftp_dk = port_of(txtftp_internet_default_ftp_port->text());
    if (save_htxtsz()) info(QStringLiteral("信息更新成功！"));
}

void frmset::cmdsoftcode_Click()
{
    const platform::Alive alive(this);      // 问的时候窗口被关掉了（又打开的也算）：答“是”也不存
    const QString code = ui::inputbox(QStringLiteral("密码："), QStringLiteral("软件编号"));
    if (code.toUpper() != QStringLiteral("PLUMB GADGETRY")) {
        ui::msgbox(QStringLiteral("密码错误!"), ui::vbOKOnly, ui::kPromptTitle);
        return;
    }
    QString number;
    while (!valid_software_number(number)) {
        number = ui::inputbox(QStringLiteral("请输入原厂设定软件编号："), QStringLiteral("原厂设定"), txtsoftcode->text());
        if (number.isEmpty()) continue;
        if (!valid_software_number(number)) {
            ui::msgbox(QStringLiteral("软件编号由三个字母或数字组成。"), ui::vbOKOnly, ui::kPromptTitle);
            return;
        }
    }
    // The question stands left of ||, so alive is tested after the answer, when the window may
    // have gone. No is the default button.
    if (ui::msgbox(QStringLiteral("你确认要更改软件编号吗？\r原编号：") + txtsoftcode->text() + QStringLiteral("\r新编号：") + number,
                   ui::vbYesNo | ui::vbDefaultButton2, ui::kPromptTitle) != ui::vbYes
        || !alive)
        return;
    g_rj_bh = number;
    // The box takes the new number only after a successful save, so it goes on showing the former
    // one otherwise.
    if (save_htxtsz()) txtsoftcode->setText(number);
}

void frmset::cmdtoqt_Click()
{
    // The remote way uses only the staff number and ignores the folder box; the local way below
    // works with that folder and the database path as typed.
    if (opttoqt_remote->isChecked()) {
        send_qt_jcsj(txtdqgh->text());
        return;
    }
    QString folder = txttoqtpath->text();
    export_qt_jcsj_local(folder, txtdbpath1->text(), txtdqgh->text());
    txttoqtpath->setText(folder);
}

void frmset::load_steps()
{
    // Both loads come before disp_xtxx, which copies the globals into the controls, and load_ygxx
    // comes before the grid is filled from the list. cmdqtgx_Click runs the same sequence after
    // saving, so the window then shows the stored values.
    load_xtxx();
    load_htxtsz();
    disp_xtxx();
    load_ygxx();
    msfyg_init();
    fill_msfyg();
    show_jzzt();
}

void frmset::disp_xtxx()
{
    // Pointers to the globals, so the loop reads their values at this moment. A new text setting
    // needs an entry here and an assignment in cmdqtgx_Click.
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {txtgsmc, &g_gs_mc}, {txtgsdz, &g_gs_dz}, {txtlxr, &g_gs_lxr}, {txtdh, &g_gs_dh}, {txtcz, &g_gs_cz},
        {txtsj, &g_gs_sj}, {txtemail, &g_gs_email}, {txthttp, &g_gs_wz}, {txtzh, &g_gs_zh}, {txtsh, &g_gs_sh},
        {txtdbpath1, &g_sz_sjk_lj}, {txtdsg, &g_bf_sjk_lj}, {txttoqtpath, &g_hfqt_sjk_lj},
        {txtuseflagdbpath, &g_bj_sjk_lj}, {txtcopyspxxpath, &g_fzspxx_lj}};
    for (const auto& [b, v] : texts) b->setText(*v);
    cmbkhh->setEditText(g_gs_khh);
    // Keeps g_sjk_lj beside the editable path, which comes from g_sz_sjk_lj. cmdqtgx_Click
    // compares the two to decide whether the program has to end.
    txtdbpath1->setProperty("tag", g_sjk_lj);
    // Both buttons are set from one comparison, so an empty or unknown value selects the second
    // one. The two 本地 pairs below follow the same rule.
    optbak_fg->setChecked(g_bf_fs == QStringLiteral("覆盖"));
    optbak_new->setChecked(g_bf_fs != QStringLiteral("覆盖"));
    optcopy_in_locate->setChecked(g_fzsjxx_lx == QStringLiteral("本地"));
    optcopy_in_remote->setChecked(g_fzsjxx_lx != QStringLiteral("本地"));
    opttoqt_locate->setChecked(g_hfqt_lx == QStringLiteral("本地"));
    opttoqt_remote->setChecked(g_hfqt_lx != QStringLiteral("本地"));
    const QList<QRadioButton*> units{optdwdisprules_1, optdwdisprules_2, optdwdisprules_3};
    for (int k = 0; k < 3; ++k) {
        // Qt will not uncheck the checked button of an exclusive group, so the rule is lifted for
        // the moment. With g_dw_xsgs = 2 only the second button is checked; with a value outside 1
        // to 3 none is.
        units[k]->setAutoExclusive(false);
        units[k]->setChecked(g_dw_xsgs == k + 1);
        units[k]->setAutoExclusive(true);
    }
    chktscqysk->setChecked(g_ts_cqysk != 0);
    chktscqyfk->setChecked(g_ts_cqyfk != 0);
    chktsqkcsx->setChecked(g_ts_qkcsx != 0);
    chktskcbzbj->setChecked(g_ts_kcbzbj != 0);

    txtsoftcode->setText(g_rj_bh);
    optftp->setChecked(g_sj_csfs == 1);
    optemail->setChecked(g_sj_csfs != 1);
    txtftp_server_name->setText(g_ftp_fwq);
    txtftp_user_name->setText(g_ftp_yh);
    txtftp_password_str->setText(g_ftp_mm);
    txtftp_internet_default_ftp_port->setText(QString::number(g_ftp_dk));
}

void frmset::cmdqtgx_Click()
{
    platform::doEvents();
    txtdbpath1->setText(without_trailing_separator(txtdbpath1->text()));
    // Checked before the first global is assigned, so a wrong database path leaves all settings in
    // memory untouched.
    if (!folder_holds_main_db(txtdbpath1->text())) {
        ui::msgbox(QStringLiteral("数据库路径指定错误,更新失败！"), ui::vbCritical, ui::kPromptTitle);
        return;
    }
    const std::pair<QString*, QString> texts[] = {
        {&g_gs_mc, txtgsmc->text()}, {&g_gs_dz, txtgsdz->text()}, {&g_gs_lxr, txtlxr->text()}, {&g_gs_dh, txtdh->text()},
        {&g_gs_cz, txtcz->text()}, {&g_gs_sj, txtsj->text()}, {&g_gs_email, txtemail->text()}, {&g_gs_wz, txthttp->text()},
        {&g_gs_zh, txtzh->text()}, {&g_gs_sh, txtsh->text()}, {&g_gs_khh, cmbkhh->currentText()}};
    // Company details are stored in capitals: "abc ltd" becomes "ABC LTD", and the mail and web
    // address are changed likewise.
    for (const auto& [v, text] : texts) *v = text.toUpper();
    // 路径保持原样：文件系统区分大小写
    g_sz_sjk_lj = txtdbpath1->text();
    g_bf_sjk_lj = txtdsg->text();
    g_fzspxx_lj = txtcopyspxxpath->text();
    g_hfqt_sjk_lj = txttoqtpath->text();
    g_bj_sjk_lj = txtuseflagdbpath->text();
    // These words are compared literally in disp_xtxx, so the spelling must agree in both places.
    g_bf_fs = optbak_fg->isChecked() ? QStringLiteral("覆盖") : QStringLiteral("新增");
    g_fzsjxx_lx = optcopy_in_locate->isChecked() ? QStringLiteral("本地") : QStringLiteral("远程");
    g_hfqt_lx = opttoqt_locate->isChecked() ? QStringLiteral("本地") : QStringLiteral("远程");
    // With no button checked the former value stays, which preserves a number outside 1 to 3.
    if (optdwdisprules_1->isChecked()) g_dw_xsgs = 1;
    else if (optdwdisprules_2->isChecked()) g_dw_xsgs = 2;
    else if (optdwdisprules_3->isChecked()) g_dw_xsgs = 3;
    // The checked state arrives as 0 or 1; disp_xtxx treats any nonzero value as checked.
    g_ts_cqysk = chktscqysk->isChecked();
    g_ts_cqyfk = chktscqyfk->isChecked();
    g_ts_qkcsx = chktsqkcsx->isChecked();
    g_ts_kcbzbj = chktskcbzbj->isChecked();
    // After a failed save neither the success message nor the restart follows, though the globals
    // already hold the new values.
    if (!save_xtxx()) return;
    // Compared as absolute paths, so a relative and an absolute spelling of the same folder count
    // as equal and do not force an exit.
    if (QFileInfo(txtdbpath1->text()).absoluteFilePath() == QFileInfo(txtdbpath1->property("tag").toString()).absoluteFilePath()) {
        info(QStringLiteral("信息更新成功！"));
        load_steps();
        return;
    }
    // The running program still works with the former database path, so a changed one takes effect
    // through a new start and the controls are not reloaded.
    info(QStringLiteral("信息更新成功！\r\r注：因更改了主数据库指向路径，系统自动终止，请重新进入。"));
    ui::endProgram(0);
}

void frmset::cmddbpathtest_Click()
{
    platform::doEvents();
    if (txtdbpath1->text().isEmpty()) {
        ui::msgbox(QStringLiteral("数据库路径指定错误。"), ui::vbCritical, ui::kPromptTitle);
        return;
    }
    // Only the text in the box is tidied and tested here; storing the path is left to
    // cmdqtgx_Click.
    txtdbpath1->setText(without_trailing_separator(txtdbpath1->text()));
    if (folder_holds_main_db(txtdbpath1->text())) info(QStringLiteral("数据库连接成功。"));
    else ui::msgbox(QStringLiteral("数据库路径指定错误。"), ui::vbCritical, ui::kPromptTitle);
}

void frmset::cmddbpath_find_Click()
{
    const QString chosen = ui::openFileDialog(QString(), QStringLiteral("数据库文件(korvi_back.mdb)|korvi_back.mdb"), txtdbpath1->text());
    if (chosen.isEmpty()) return;
    // The user picks the file, but the setting is its folder. If that folder fails the test, the
    // box silently keeps its former path.
    const QString folder = QFileInfo(chosen).absolutePath();
    if (folder_holds_main_db(folder)) txtdbpath1->setText(folder);
}

void frmset::cmdbakpath_find_Click()
{
    const QString folder = get_mlpath(QStringLiteral("请选择一个存放备份文件夹："));
    if (!folder.isEmpty()) txtdsg->setText(folder);     // 取消时保留原来的文字
}

void frmset::cmdbak_Click()
{
    QString folder = txtdsg->text();
    // Works with what the tab shows now, saved or not: folder, mode and database path all come
    // from the controls.
    const BackupOutcome outcome = backup_sjk(folder, optbak_new->isChecked(), txtdbpath1->text());
    txtdsg->setText(folder);
    // The outcome is left on the button as a number, where code that holds only the widget can
    // read it after the click.
    cmdbak->setProperty(kBackupOutcome, int(outcome));
}

void frmset::cmdresume_Click()
{
    const QString chosen = ui::openFileDialog(QString(), QStringLiteral("数据库备份文件(korvi_back.bak)|korvi_back.bak"), txtdsg->text());
    // The chosen name is passed on even when it is empty after a cancel, so that case is left to
    // resume_sjk. The restore goes to the path shown in the box.
    resume_sjk(chosen, txtdbpath1->text());
}

void frmset::Timersj_Timer()
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lbsj_0->setText(now);
    lbsj_1->setText(now);
}

void frmset::closeEvent(QCloseEvent* e)
{
    // The window closes only while at least one employee exists and someone holds the right to
    // change settings; otherwise nobody could come back here to repair the rights. The clock is
    // stopped only when closing is really allowed.
    if (g_ygxx.count() >= 1 && someone_may_set()) {
        Timersj->stop();
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    // With an empty list the missing employee is named as the reason; otherwise it is the missing
    // settings right.
    ui::msgbox(g_ygxx.count() >= 1 ? kSetterNeeded : QStringLiteral("操作失败！\r至少要求有一个员工"));
}

// ---- 员工权限 ----

void frmset::msfyg_init() { masterdata::init_grid(msfyg, staffColumns()); msfyg->setColAlignment(0, 7); }

void frmset::fill_msfyg()
{
    // Row 0 is the heading, so grid row r shows list entry r and both count from 1. Three
    // employees give four rows.
    msfyg->setRows(g_ygxx.count() + 1);
    // Redrawing is off while the cells are written and must be switched on again before returning.
    msfyg->setRedraw(false);
    for (int r = 1; r <= g_ygxx.count(); ++r) {
        const QStringList cells = staff_row(r, g_ygxx.at(r));
        for (int c = 0; c < cells.size(); ++c) msfyg->setTextMatrix(r, c, cells[c]);
    }
    msfyg->setRedraw(true);
    // Selects the last employee. With an empty list this is row 0, which staffAt answers with 0,
    // so the change and delete buttons then do nothing.
    msfyg->setRow(g_ygxx.count());
}

// Positions in g_ygxx start at 1, which leaves 0 free to mean not found. confirmedRow gets this
// function too, to look the employee up again after a question.
static int findStaff(const QString& gh) { return g_ygxx.find(&Yg::gh, gh); }

// 表格第 row 行的员工在列表里的位置（按格里的工号：列表可能已重新载入过）；没有时 0
int frmset::staffAt(int row) const
{
    // Row 0 holds headings, and a row past the end can remain from an earlier state; neither
    // belongs to an employee.
    if (row < 1 || row >= msfyg->rows()) return 0;
    return findStaff(msfyg->textMatrix(row, 1));
}

void frmset::msfyg_Click()
{
    const int r = staffAt(msfyg->row());
    if (!r) return staffSaved(false, false);      // 列表里已没有这个员工：表格换成现在的列表，框里不放它
    // The password boxes are not touched: a stored password is not shown, and leaving both empty
    // means no change in cmdyggg_Click.
    txtgh->setText(g_yg_gh(r));
    txtxm->setText(g_yg_xm(r));
    const QList<bool> held = rights_held(g_yg_qx(r));
    for (int k = 0; k < rights.size(); ++k) rights[k]->setChecked(held[k]);
}

QString frmset::checkedRights() const
{
    QList<bool> held;
    // Anything but unchecked counts as held, so a partly checked box does too. The list is in the
    // order of rights, which rights_string needs and msfyg_Click uses in the other direction.
    for (QCheckBox* c : rights) held << (c->checkState() != Qt::Unchecked);
    return rights_string(held);
}

// 空的工号或姓名、重复的工号：提示并把焦点放回工号框
bool frmset::refuseStaff(const QString& action, int except)
{
    // except is the list position of the employee being changed, whose own number must not count
    // as taken; cmdygzj_Click passes 0, which is no position. An empty why at the end means
    // nothing was refused.
    QString why;
    if (txtxm->text().isEmpty() || txtgh->text().isEmpty()) why = QStringLiteral("工号与姓名不能为空！");
    else if (staff_number_taken(txtgh->text(), except)) why = QStringLiteral("工号已存在！");
    if (why.isEmpty()) return false;
    info(why + '\r' + action);
    txtgh->setFocus();
    return true;
}

void frmset::cmdygzj_Click()
{
    platform::doEvents();
    if (refuseStaff(QStringLiteral("增加失败！"), 0)) return;
    // The initial password is handed in for the case that both boxes are empty. A non-empty why
    // means refusal, and p.password is not used then.
    const NewPassword p = new_staff_password(txtghmm->text(), txtghmm2->text(), initial_password());
    if (!p.why.isEmpty()) {
        info(p.why + QStringLiteral("\r增加失败！"));
        txtghmm->setFocus();
        return;
    }
    if (!masterdata::confirmed(this, QStringLiteral("你确认要增加此员工信息吗？"))) return;     // 问的时候窗口被关掉了：不加
    const bool saved = add_staff(txtgh->text(), txtxm->text(), checkedRights(), p.password);
    // The boxes are emptied only after a successful save, so a failed attempt can be repeated
    // without typing the password again.
    if (saved) {
        txtghmm->clear();
        txtghmm2->clear();
    }
    staffSaved(saved, false);
}

// 保存之后：改了或删了当前登录的员工时结束程序，否则重填表格
void frmset::staffSaved(bool saved, bool endsProgram)
{
    // endsProgram counts only together with saved. Callers that merely want the grid rebuilt pass
    // false for both.
    if (saved && endsProgram) {
        ui::endProgram(0);
        return;
    }
    msfyg_init();
    fill_msfyg();
}

// 问着的时候员工在别处删掉了（已说过）：格换成现在的列表
void frmset::refillIfGone(const platform::Alive& alive, const QString& gh)
{
    // alive comes first because the window may have been closed during the question. If the
    // employee still exists, the user simply declined and the grid can stay.
    if (alive && !findStaff(gh)) staffSaved(false, false);
}

// 保存时员工已不在表里（别的电脑删了；列表已从表里重新载入）：说 gone，格换成现在的列表
void frmset::staffGone(const platform::Alive& alive, const QString& gone)
{
    if (!alive) return;
    ui::msgbox(gone);
    // Tested a second time because the message box runs its own event loop, in which the window
    // can be closed.
    if (alive) staffSaved(false, false);
}

void frmset::cmdyggg_Click()
{
    platform::doEvents();
    const int r = staffAt(msfyg->row());
    if (!r) return;
    // Passing r lets the employee keep the present number: only another entry with the same number
    // is refused.
    if (refuseStaff(QStringLiteral("更改失败！"), r)) return;
    // 两框都空时密码不变；打了密码时同增加一样检查（登录框收不下的、两次不一致的不收，什么也不改），通过了才换
    for (QLineEdit* box : {txtghmm, txtghmm2})
        if (const QString why = staff_password_too_long(box->text()); !why.isEmpty()) {
            info(why + QStringLiteral("\r更改失败！"));
            box->setFocus();
            return;
        }
    const QString password = txtghmm->text();
    if (password != txtghmm2->text()) {
        info(QStringLiteral("两次输入的密码不一致！\r更改失败！"));
        txtghmm->setFocus();
        return;
    }
    // Tested with the rights as they would be after the change, so the last employee allowed to
    // change settings cannot lose that right. It comes before the question, so nothing has been
    // stored yet.
    if (!leaves_a_setter(r, checkedRights())) {
        info(kSetterNeeded);
        return;
    }
    // Copied now because the list can be reloaded while the question is open, after which position
    // r may belong to someone else.
    const QString oldGh = g_yg_gh(r), oldXm = g_yg_xm(r);
    const bool self = platform::mainStaffNumber() == oldGh;
    // Only a new number or name of the logged-in employee forces the exit; changed rights or a new
    // password do not. Case is ignored, so "a01" to "A01" lets the program go on.
    const bool mustEnd = self && (txtgh->text().toUpper() != oldGh.toUpper() || txtxm->text().toUpper() != oldXm.toUpper());
    QString question = QStringLiteral("你确认要更改此员工信息吗？\r工号：") + oldGh + QStringLiteral("\r姓名：") + oldXm;
    question += password.isEmpty() ? QStringLiteral("\r密码不变") : QStringLiteral("\r密码改成新打的密码");
    if (mustEnd) question += QStringLiteral("\r更改当前正在使用的工号与姓名后,软件需要退出重新登录！");
    // 问的时候窗口被关掉了：不存；列表可能重新载入过：按工号找回问的那个员工
    const platform::Alive alive(this);
    const QString gone = QStringLiteral("此员工已不存在，没有更改。");
    // Returns the employee's current position, found again by the former number, or 0 when the
    // change must not go ahead. From here on again is used instead of r.
    const int again = masterdata::confirmedRow(this, question, oldGh, findStaff, gone);
    if (!again) return refillIfGone(alive, oldGh);
    const RowSave saved = change_staff(again, txtgh->text(), txtxm->text(), checkedRights(), password);
    // Someone else may have removed the employee after the question was answered, so this result
    // is kept apart from an ordinary failed save.
    if (saved == RowSave::Missing) return staffGone(alive, gone);
    if (saved == RowSave::Saved) {
        txtghmm->clear();
        txtghmm2->clear();
    }
    // A failed save still refills the grid and never ends the program, whatever mustEnd says.
    staffSaved(saved == RowSave::Saved, mustEnd);
}

void frmset::cmdygsc_Click()
{
    platform::doEvents();
    const int r = staffAt(msfyg->row());
    if (!r) return;
    // The empty rights stand for the employee being gone, so deleting the last one who may change
    // settings is refused. This also keeps closeEvent able to let the window close.
    if (!leaves_a_setter(r, {})) {
        info(kSetterNeeded);
        return;
    }
    // Number and name are copied before the question for the same reason as in cmdyggg_Click: r
    // may be out of date afterwards.
    const QString gh = g_yg_gh(r), xm = g_yg_xm(r);
    const bool self = platform::mainStaffNumber() == gh;
    QString question = QStringLiteral("你确认要删除此员工信息吗？\r工号：") + gh + QStringLiteral("\r姓名：") + xm;
    if (self) question += QStringLiteral("\r删除当前正在使用的工号后,软件需要退出重新登录！");
    const platform::Alive alive(this);
    const QString gone = QStringLiteral("此员工已不存在，没有删除。");
    const int again = masterdata::confirmedRow(this, question, gh, findStaff, gone);
    if (!again) return refillIfGone(alive, gh);
    const RowSave deleted = delete_staff(again);
    if (deleted == RowSave::Missing) return staffGone(alive, gone);
    // Deleting one's own entry ends the program, since the number in use no longer exists;
    // otherwise the grid is refilled from the list.
    staffSaved(deleted == RowSave::Saved, self);
}
