#pragma once
// 程序（与测试）的 QApplication：事件处理里漏出来的异常不结束程序，按错误约定显示后接着运行；
// 按钮的访问键先把焦点移到按钮上，下拉列表开着时也起作用（leaving.h）；提示开着时关掉的子窗口与对话框等回答完再删（alive.h）。
#include <QApplication>

namespace platform {

class Application : public QApplication {
public:
    using QApplication::QApplication;

    // 事件处理抛出 std::exception（含引擎错误 DaoError）时：引擎错误照 dao::showDaoError 显示，
    // 别的异常显示 "ERR:" 说明 CR "err.numer:51"；这个事件算没处理。别的类型的异常照旧抛出。
    bool notify(QObject* receiver, QEvent* event) override;
};

// 按上面的办法显示一个漏出来的异常
void reportUnexpected(const std::exception& e);

} // namespace platform
