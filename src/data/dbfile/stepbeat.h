#pragma once
// 长的 SQLite 语句（整表复制、建索引、一张大表的检查）走着时报进度：连接每走 kBeatSteps 步（虚拟机指令）调用一次
// beat，给出这条语句走了多少步；估计的步数来自 steps_per_row 乘行数，显示进度的窗口照它让进度条走，不停住。
#include <QByteArray>
#include <algorithm>
#include <QtGlobal>
#include <functional>

struct sqlite3;

class StepBeat {
public:
    static constexpr int kBeatSteps = 1 << 20;

    // beat 为空时什么也不做
    StepBeat(sqlite3* db, std::function<void(qint64 steps)> beat);
    ~StepBeat();
    StepBeat(const StepBeat&) = delete;
    StepBeat& operator=(const StepBeat&) = delete;

    // 下一条语句从 0 步数起
    void restart() { steps_ = 0; }

private:
    static int call(void* self);
    sqlite3* db_;
    std::function<void(qint64)> beat_;
    qint64 steps_ = 0;
};

// 语句 sql 每一行最多走多少步：EXPLAIN 给的程序里各个按行的循环（往回跳的 Next、Prev、SorterNext）的指令数之和，
// 出错的分支也算，所以是上限（进度条宁可走得慢一点，到了这一步的末尾跳一下，也不停在半路）。准备不了时为 0
qint64 steps_per_row(sqlite3* db, const QByteArray& sql);

// 估计做了 steps 步（共 expected 步）的一步在 0 到 parts 之间的位置：不到末尾（parts - 1 为止），expected 为 0 时是 0
inline qint64 step_part(qint64 steps, qint64 expected, qint64 parts)
{
    if (expected <= 0 || parts <= 0) return 0;
    return std::min<qint64>(parts - 1, qint64(double(steps) * double(parts) / double(expected)));
}
