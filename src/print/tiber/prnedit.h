#pragma once
// 打印程序的模板编辑窗口：模板文件的文字，检查后保存。
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tiber {

class TemplateEditor : public QDialog {
    Q_OBJECT
public:
    explicit TemplateEditor(const QString& path, QWidget* parent = nullptr);
    bool save();                    // 模板有错时提示，不保存

    QPlainTextEdit* txt;
    QPushButton* cmdsave;
    QPushButton* cmdclose;

private:
    QString path_;
};

} // namespace tiber
