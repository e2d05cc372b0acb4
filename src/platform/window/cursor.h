/*
 * Pairs a scoped wait cursor with a throttled event pump for long operations.
 */
#pragma once
// 长操作：沙漏光标（出作用域时不论怎样离开都恢复）与让事件跑一跑。
#include <QElapsedTimer>

namespace platform {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void release();                 // 提前恢复（例如显示消息之前）

private:
    // True while this object's entry is still on the cursor stack; copying is deleted because two
    // owners would each pop it.
    bool held_ = true;
};

// doEvents：处理积压的事件（进度窗口的取消按钮因此能按）
void doEvents();

// 大循环里每条记录都调用，但最多每 intervalMs 毫秒才真的处理一次事件
class EventPump {
public:
    explicit EventPump(int intervalMs = 30);
    void operator()();

private:
    QElapsedTimer clock_;
    int interval_;
};

} // namespace platform
