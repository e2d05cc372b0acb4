/*
 * Declares the window shown during a whole check and the functions that word its reason and
 * closing message. Callers pass the reason to the constructor and then feed setProgress with
 * percentages.
 */
#pragma once
// 整个检查主库时显示的小窗口（上次没有正常结束时，检查大的库要好一阵）：为什么检查、检查到哪里了。
// 不能关；进度更新时（最多每 50 毫秒）处理事件（不处理键盘与鼠标），窗口画得出来。进度是在 SQLite 读文件时给的：
// 这时处理的事件不能用主库
#include "shell/runmark.h"
#include <QDialog>
#include <QElapsedTimer>
#include <sys/types.h>

class QProgressBar;

// 窗口上的原因：按启动时运行记号上看到的（上次被结束、死机或断电；遇到了损坏；上次的检查没做完；记号的位置被占了）
QString whole_check_reason(const runmark::Found& mark);
// 按别的账号写的（或别的账号也能写的）回滚日志回滚了主库、这次因此整个检查时的原因：日志是账号 owner 的
QString rolled_back_reason(uid_t owner);
// 记号的位置被占了、这次因此整个检查时，检查完要说的（哪个路径、请删除它、以后还检查不检查）；别的情况为空
QString blocked_mark_message(const runmark::Found& mark);

class frmcheckdb : public QDialog {
public:
    explicit frmcheckdb(const QString& reason, QWidget* parent = nullptr);
    void setProgress(int percent);
    // 显示出来、画好再返回：之后一长步里不处理事件（整个地查一份备份）时窗口也看得见
    void showPainted();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Esc in a QDialog ends in reject(), so the empty body keeps the window up.
    void reject() override {}

private:
    QProgressBar* bar_;
    // Time since events were last processed; started in the constructor and read by setProgress.
    QElapsedTimer sincePump_;
};
