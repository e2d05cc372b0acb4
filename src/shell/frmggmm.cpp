#include "shell/frmggmm.h"
#include "data/lists_yg.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "shell/login.h"
#include <QComboBox>
#include <QKeyEvent>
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

    auto label = [this](const char* name, const QString& text, int top) {
        auto* l = platform::addControl<QLabel>(this, name, 480, top + 30, 1200, 300);
        l->setText(text);
    };
    auto password = [this](const char* name, int top) {
        auto* e = platform::addControl<QLineEdit>(this, name, 1680, top, 2400, 330);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(8);
        return e;
    };
    label("Label2", QStringLiteral("更改工号："), 300);
    txtgh = platform::addControl<QComboBox>(this, "txtgh", 1680, 300, 2400, 330);
    txtgh->setEditable(true);
    txtgh->setInsertPolicy(QComboBox::NoInsert);
    label("Label5", QStringLiteral("原始密码："), 780);
    txtsoumm = password("txtsoumm", 780);
    label("Label3", QStringLiteral("新 密 码："), 1260);
    txtdsgmm1 = password("txtdsgmm1", 1260);
    label("Label4", QStringLiteral("确认密码："), 1740);
    txtdsgmm2 = password("txtdsgmm2", 1740);

    cmdggmm = platform::addControl<QPushButton>(this, "cmdggmm", 960, 2460, 1320, 450);
    cmdggmm->setText(QStringLiteral("&G更改密码"));
    cmdclose = platform::addControl<QPushButton>(this, "cmdclose", 2520, 2460, 1320, 450);
    cmdclose->setText(QStringLiteral("&C关 闭"));
    for (QPushButton* b : {cmdggmm, cmdclose}) b->setAutoDefault(false);
    connect(cmdggmm, &QPushButton::clicked, this, &frmggmm::cmdggmm_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QDialog::reject);

    for (QWidget* w : std::initializer_list<QWidget*>{txtgh, txtsoumm, txtdsgmm1, txtdsgmm2}) w->installEventFilter(this);
    for (const Yg& e : g_ygxx) txtgh->addItem(e.gh);
    txtgh->setCurrentIndex(-1);
}

bool frmggmm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::focusNext(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmggmm::cmdggmm_Click()
{
    const auto result = change_password(txtgh->currentText(), txtsoumm->text(), txtdsgmm1->text(), txtdsgmm2->text());
    const QString title = QStringLiteral("提示");
    switch (result) {
    case PasswordChange::NoStaff:
        ui::msgbox(QStringLiteral("输入工号有误，你不能进行此操作！"), ui::vbOKOnly, title);
        return;
    case PasswordChange::BadPassword:
        ui::msgbox(QStringLiteral("输入密码有误，你不能进行此操作！"), ui::vbOKOnly, title);
        return;
    case PasswordChange::Mismatch:
        ui::msgbox(QStringLiteral("更新密码校对有误，更改失败！"), ui::vbOKOnly, title);
        return;
    case PasswordChange::Empty:
        ui::msgbox(QStringLiteral("密码不能为空，更改失败！"), ui::vbOKOnly, title);
        return;
    case PasswordChange::SaveFailed:
        return;   // 保存已报告失败；窗口留着
    case PasswordChange::Ok:
        ui::msgbox(QStringLiteral("密码更新成功！"), ui::vbInformation, title);
        accept();
        return;
    }
}
