/*
 * Lets the user edit a print template as plain text and writes it back only after
 * check_template_text() has accepted it. The document's modified flag links the steps: loading and
 * a successful save clear it, and reject() goes through mayClose(), which asks about saving while
 * it is set. A save that fails leaves both the window and the flag as they were, so no edit is
 * dropped silently.
 */
#include "print/tiber/prnedit.h"
#include "print/tiber/prntemplate.h"
#include "print/tiber/replacefile.h"
#include "platform/ui/prompt.h"
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiber {

TemplateEditor::TemplateEditor(const QString& path, QWidget* parent) : QDialog(parent), path_(path)
{
    setWindowTitle(QStringLiteral("修改打印格式 - ") + QFileInfo(path).fileName());
    resize(900, 640);
    txt = new QPlainTextEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdsave = new QPushButton(QStringLiteral("&S保 存"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdclose = new QPushButton(QStringLiteral("&C关 闭"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdclose);
    auto* box = new QVBoxLayout(this);
    box->addWidget(txt);
    box->addLayout(buttons);
    connect(cmdsave, &QPushButton::clicked, this, &TemplateEditor::save);
    connect(cmdclose, &QPushButton::clicked, this, &TemplateEditor::reject);

    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) txt->setPlainText(QString::fromUtf8(f.readAll()));
    // Makes the loaded text the starting point, so closing without an edit asks nothing.
    txt->document()->setModified(false);
}

bool TemplateEditor::mayClose()
{
    if (!txt->document()->isModified()) return true;
    switch (ui::msgbox(QStringLiteral("模板改过了，还没有保存。要保存吗？"), ui::vbYesNoCancel | ui::vbQuestion,
                       QStringLiteral("提示"))) {
    // The answer counts as permission to close only if the save worked; after a failed check or
    // write the window stays open with the text.
    case ui::vbYes: return save();
    case ui::vbNo: return true;
    default: return false;
    }
}

void TemplateEditor::reject()
{
    if (mayClose()) QDialog::reject();
}

bool TemplateEditor::save()
{
    const QByteArray text = txt->toPlainText().toUtf8();
    const QString bad = check_template_text(text);
    if (!bad.isEmpty()) {
        ui::msgbox(QStringLiteral("模板有错，没有保存：") + '\r' + bad, ui::vbCritical, QStringLiteral("提示"));
        return false;
    }
    // 写进旁边新建的临时文件再换上（那个名字上的链接不跟着写）
    ReplaceFile out(path_);
    QFile f(out.tempPath());
    // The byte count catches a short write, and flush() brings out errors that would otherwise
    // stay hidden in the buffer until close().
    const bool written = out.ok() && f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
    f.close();
    // commit() is not reached when writing failed, so an incomplete temporary file is not put in
    // place of the template.
    if (!written || !out.commit()) {
        ui::msgbox(QStringLiteral("模板保存失败：") + '\r' + QStringLiteral("不能写 %1（文件夹不存在或不能写）").arg(path_),
                   ui::vbCritical, QStringLiteral("提示"));
        return false;
    }
    txt->document()->setModified(false);
    return true;
}

} // namespace tiber
