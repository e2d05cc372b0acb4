/*
 * Collects a staff number, the old password and the new one twice, and passes all four as typed to
 * change_password, which decides the outcome. The click handler turns that outcome into a message:
 * a refusal leaves the dialog open for another try, success closes it with accept. The constructor
 * places the fields in twips and makes the dialog the event filter of the four inputs, so that
 * Enter can move between them.
 */
#include "shell/frmggmm.h"
#include "data/staffpassword.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "shell/login.h"
#include "shell/loginboxes.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmggmm::frmggmm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmggmm"));
    setWindowTitle(QStringLiteral("柘岚销售管理系统—后台 [更改密码]"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsToPixels(4800), platform::twipsToPixels(3300));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The label is set 30 twips below the given top, so a row passes one number for both parts:
    // with 300 the label sits at 330 and its box at 300.
    auto label = [this](const char* name, const QString& text, int top) {
        auto* l = platform::addControl<QLabel>(this, name, 480, top + 30, 1200, 300);
        l->setText(text);
    };
    auto password = [this](const char* name, int top) { return addPasswordBox(this, name, 1680, top, 2400, 330); };
    label("Label2", QStringLiteral("更改工号："), 300);
    txtgh = addStaffNumberBox(this, "txtgh", 1680, 300, 2400, 330);
    label("Label5", QStringLiteral("原始密码："), 780);
    txtsoumm = password("txtsoumm", 780);
    label("Label3", QStringLiteral("新 密 码："), 1260);
    txtdsgmm1 = password("txtdsgmm1", 1260);
    label("Label4", QStringLiteral("确认密码："), 1740);
    txtdsgmm2 = password("txtdsgmm2", 1740);
    // 新密码框收到 kStaffPasswordMaxLength 个字符为止：在框下说明，免得以为打进去的都存了
    auto* limit = platform::addControl<QLabel>(this, "Label6", 1680, 2100, 2900, 300);
    limit->setText(QStringLiteral("新密码最多 %1 个字符").arg(kStaffPasswordMaxLength));
    limit->setStyleSheet(QStringLiteral("color:gray"));

    cmdggmm = platform::addControl<QPushButton>(this, "cmdggmm", 960, 2460, 1320, 450);
    cmdggmm->setText(QStringLiteral("&G更改密码"));
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 2520, 2460, 1320, 450);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    // Enter is meant to move between the inputs, so neither button may take it as an auto-default
    // button.
    for (QPushButton* b : {cmdggmm, cmdclose}) b->setAutoDefault(false);
    connect(cmdggmm, &QPushButton::clicked, this, &frmggmm::cmdggmm_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QDialog::reject);

    for (QWidget* w : std::initializer_list<QWidget*>{txtgh, txtsoumm, txtdsgmm1, txtdsgmm2}) w->installEventFilter(this);
}

bool frmggmm::eventFilter(QObject* watched, QEvent* e)
{
    // A key that enterMovesOn handles stops here; other events go on to QDialog.
    return enterMovesOn(watched, e) || QDialog::eventFilter(watched, e);
}

namespace {
// 检查不过的消息（没有“项”字，与登录窗口的不同）
QString refusal(PasswordChange r)
{
    switch (r) {
    case PasswordChange::NoStaff: return QStringLiteral("输入工号有误，你不能进行此操作！");
    case PasswordChange::BadPassword: return QStringLiteral("输入密码有误，你不能进行此操作！");
    case PasswordChange::Mismatch: return QStringLiteral("更新密码校对有误，更改失败！");
    case PasswordChange::Empty: return QStringLiteral("密码不能为空，更改失败！");
    case PasswordChange::TooLong: return QStringLiteral("密码最多 %1 个字符，更改失败！").arg(kStaffPasswordMaxLength);
    case PasswordChange::Ok:
    // These two results leave the text empty; cmdggmm_Click deals with both itself and does not
    // ask for a message.
    case PasswordChange::SaveFailed: break;
    }
    return {};
}
}

void frmggmm::cmdggmm_Click()
{
    const auto result = change_password(txtgh->currentText(), txtsoumm->text(), txtdsgmm1->text(), txtdsgmm2->text());
    if (result == PasswordChange::SaveFailed) return;   // 保存已报告失败；窗口留着
    if (result != PasswordChange::Ok) {
        ui::msgbox(refusal(result), ui::vbOKOnly, QStringLiteral("提示"));
        return;
    }
    ui::msgbox(QStringLiteral("密码更新成功！"), ui::vbInformation, QStringLiteral("提示"));
    accept();
}
