#include "platform/ui/qtdialogs.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

Answer showMessage(const Prompt& p)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(p.title);
    QString text = p.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    box.setText(text);
    switch (p.style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int vb; QString caption; };
    static const QList<QList<B>> sets = {
        {{QMessageBox::Ok, vbOK, QStringLiteral("确定")}},
        {{QMessageBox::Ok, vbOK, QStringLiteral("确定")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
        {{QMessageBox::Abort, vbAbort, QStringLiteral("终止(&A)")}, {QMessageBox::Retry, vbRetry, QStringLiteral("重试(&R)")},
         {QMessageBox::Ignore, vbIgnore, QStringLiteral("忽略(&I)")}},
        {{QMessageBox::Yes, vbYes, QStringLiteral("是(&Y)")}, {QMessageBox::No, vbNo, QStringLiteral("否(&N)")},
         {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
        {{QMessageBox::Yes, vbYes, QStringLiteral("是(&Y)")}, {QMessageBox::No, vbNo, QStringLiteral("否(&N)")}},
        {{QMessageBox::Retry, vbRetry, QStringLiteral("重试(&R)")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
    };
    int set = p.style & 7;
    if (set > 5) set = 0;
    const auto& bs = sets[set];
    int def = defaultButton(p.style);
    for (const B& b : bs) {
        QPushButton* btn = box.addButton(b.qt);
        btn->setText(b.caption);
        if (b.vb == def) box.setDefaultButton(btn);
    }
    if (bs.size() == 1 || set == 1 || set == 3 || set == 5) box.setEscapeButton(box.buttons().last());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const B& b : bs)
        if (clicked == box.button(b.qt)) return {b.vb, {}};
    return {def, {}};
}

} // namespace

Answer showQtDialog(const Prompt& p)
{
    switch (p.kind) {
    case Prompt::MsgBox: return showMessage(p);
    default: return {vbCancel, {}};
    }
}

} // namespace ui
