/*
 * Holds one template file in a text box; save() returns false both for a rejected text and for a
 * failed write, and mayClose() relies on that result.
 */
#pragma once
// 打印程序的模板编辑窗口：模板文件的文字，检查后保存。改过没存就关窗口时先问是否保存。
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tiber {

class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    explicit TemplateEditor(const QString& path, QWidget* parent = nullptr);
    bool save();                    // 模板有错时提示，不保存
    void reject() override;         // 关闭（按钮、Esc、窗口的关闭框都经过它）：改过没存时先问

    QPlainTextEdit* txt;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

private:
    bool mayClose();
    QString path_;
};

} // namespace tiber
