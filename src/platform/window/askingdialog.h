#pragma once
// 关闭按钮先问一句的对话框：关闭按钮、它的访问键、Esc、标题栏的关闭都经 reject()，问 confirmClose() 那同一句；
// 答“否”时对话框与输入的都留着。关闭按钮接 reject()。做完了自己关的用 closeUnasked()，不问。
#include <QDialog>

namespace platform {

class AskingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // 关掉之前问的话（关闭按钮问的那句）；答“否”时为假
    virtual bool confirmClose() = 0;
    // 不问就关掉
    void closeUnasked();
    void reject() override;
private:
    bool asking_ = false;       // 正在问：再来的关闭请求不再问
};

} // namespace platform
