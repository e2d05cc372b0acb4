/*
 * Lays out three buttons in a fixed-size dialog; each click goes through answer, which writes the
 * choice into the caller's variable and then closes the dialog.
 */
#include "shell/frmexitsystem.h"
#include "platform/window/controls.h"
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

frmexitsystem::frmexitsystem(int& option, QWidget* parent) : QDialog(parent), option_(option)
{
    setObjectName(QStringLiteral("frmexitsystem"));
    setWindowTitle(QStringLiteral("柘岚销售管理系统 [退出系统]"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsToPixels(5400), platform::twipsToPixels(2700));

    auto button = [this](const char* name, const QString& text, QStyle::StandardPixmap icon, int left, int top) {
        auto* b = platform::addControl<QPushButton>(this, name, left, top, 2280, 780);
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them; with this off, a stray Enter does not end the program.
        b->setAutoDefault(false);
        return b;
    };
    cmdexit_bak = button("cmdexit_bak", QStringLiteral("备份并退出"), QStyle::SP_DialogSaveButton, 300, 300);
    cmdexit = button("cmdexit", QStringLiteral("直接退出"), QStyle::SP_DialogCloseButton, 2820, 300);
    cmdclose = button("cmdclose", QStringLiteral("返回软件"), QStyle::SP_ArrowBack, 2820, 1500);
    connect(cmdexit_bak, &QPushButton::clicked, this, [this] { answer(1); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { answer(2); });
    connect(cmdclose, &QPushButton::clicked, this, [this] { answer(0); });
}

void frmexitsystem::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own Esc handling would call reject and leave option_ unwritten; clicking the
    // button sends Esc through answer(2) instead.
    if (e->key() == Qt::Key_Escape) cmdexit->click();   // “直接退出”是取消按钮
    else QDialog::keyPressEvent(e);
}

void frmexitsystem::answer(int value)
{
    option_ = value;
    done(value);
}
