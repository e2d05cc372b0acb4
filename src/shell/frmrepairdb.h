/*
 * Declares the text, the bar state and the window for repair progress; the two free functions need
 * no widget, so the same wording and scaling can be used elsewhere.
 */
#pragma once
// 启动时修复主库显示的小窗口（从检查查出损坏到修复的结果）：说数据库坏了、正在修复，做到哪一步了，
// 复制时做完了几张表、复制了多少行。不能关；进度更新时（最多每 50 毫秒）处理事件（不处理键盘与鼠标），
// 窗口画得出来。进度是在修复里面给的：这时处理的事件不能用主库
#include "data/dbfile/compact.h"
#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// 窗口上的一行：这一步在做什么（复制时是做完几张表、复制了多少行）
QString repair_progress_text(const SjzlProgress& p);

// 进度条：范围、位置与条上的字。repair_bar 照新的进度改它（没说到条的进度不改）
struct RepairBar {
    int value = 0, maximum = 1;
    QString format = QStringLiteral("%v / %m");
};
void repair_bar(const SjzlProgress& p, RepairBar& bar);
// 进度条的宽（像素）
int repair_bar_width();

class frmrepairdb : public QDialog {
public:
    explicit frmrepairdb(QWidget* parent = nullptr);
    void setProgress(const SjzlProgress& p);

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape in a QDialog ends in reject, so the empty body keeps that key from hiding the window.
    void reject() override {}

private:
    QLabel* step_;
    QProgressBar* bar_;
    RepairBar shown_;
    QElapsedTimer sincePump_;
    // The phase last painted; a different one is painted at once, without waiting for the 50 ms.
    SjzlProgress::Phase phase_ = SjzlProgress::Compacting;
};
