#pragma once
// 启动时修复丢了数据的说明，存在数据文件夹里（korvi_back_丢失说明.json），直到有人关掉了它的消息框：消息框开着时
// 本系统被结束（注销、关机时的结束信号，被杀掉，断电），下次启动再说，哪台电脑启动都一样（数据文件夹是共用的）。
// 先写临时文件、落盘后再换名（QSaveFile），读到的不会是半个。
#include <QDateTime>
#include <QString>
#include <optional>

struct LossReport {
    QString staff;              // 从备份取回了员工的说明（空：没取）
    QString lost;               // 还丢着什么（丢失的行、坏库留在哪、备份能不能找回；空：别的都在）
    bool offerBackup = false;   // 问要不要换上最新的备份（它里面有丢了的行）
    QDateTime repaired;         // 修复的时间
};

// 存进数据文件夹 dataFolder；写不了时为假（照样说，只是不留）
bool save_loss_report(const QString& dataFolder, const LossReport& report);
// 还没有人看完的说明；没有、读不出时为空
std::optional<LossReport> pending_loss_report(const QString& dataFolder);
void clear_loss_report(const QString& dataFolder);
