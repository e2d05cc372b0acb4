// 程序的应用对象：事件处理里漏出来的异常按错误约定显示、程序接着运行；Qt 自己的对话框说中文
#include "platform/dao/error.h"
#include "support/uiscript.h"
#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QEvent>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace {

// Drives the application's handling of exceptions that escape an event handler, and checks that Qt
// speaks Chinese. An object that throws on a User event receives one synchronously and then one
// from the event queue, and both times a scripted message box has to show the formatted error
// while later events still run. The other tests compare Qt's translations and the system locale's
// date text with Chinese literals.
class Throwing : public QObject {
public:
    explicit Throwing(std::function<void()> fail) : fail_(std::move(fail)) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) fail_();
        return QObject::event(e);
    }

private:
    std::function<void()> fail_;
};

TEST(Application, ExceptionInAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    const struct {
        const char* name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"engine error", [] { throw dao::DaoError(dao::err::DuplicateKey, "重复的键"); }, "ERR:重复的键\rerr.numer:3022"},
        {"lock", [] { throw dao::DaoError(dao::err::TableLocked, "表被锁定"); }, "网络忙，请稍后重试!\r3261\r表被锁定"},
        {"other", [] { throw std::out_of_range("行号超出范围"); }, "ERR:行号超出范围\rerr.numer:51"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UiScript ui;
        // Four leading characters ("ERR:" or "网络忙，") announce the box; the whole message is
        // compared below through texts().
        ui.expectBox(c.message.left(4));
        Throwing target(c.fail);
        QEvent sent(QEvent::User);
        // The throw leaves event() before it returns a value, so this false has to come from
        // whoever catches the exception.
        EXPECT_FALSE(QCoreApplication::sendEvent(&target, &sent));
        EXPECT_EQ(ui.texts(), QStringList{c.message});
        EXPECT_EQ(ui.shown().value(0).style & 0x70, ui::vbCritical);

        // 事件循环里的也一样，之后的事件照常处理
        ui.expectBox(c.message.left(4));
        bool later = false;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QTimer::singleShot(0, [&] { later = true; });
        QCoreApplication::processEvents();
        // The second pass lets the zero timer fire if the first one delivered just the posted
        // event.
        QCoreApplication::processEvents();
        EXPECT_TRUE(later);
        EXPECT_EQ(ui.texts().size(), 2);
    }
}

TEST(Application, QtOwnDialogsSpeakChinese)
{
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
    if (!QFileInfo::exists(qm)) GTEST_SKIP() << "no " << qm.toStdString() << " (scripts/setup installs it)";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "查找范围：");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
}

// 标准对话框按系统区域写日期（如文件对话框的修改日期）：也是中文，不是 "14 Dec"
TEST(Application, StandardDialogsWriteChineseDates)
{
    EXPECT_EQ(QLocale().name(), "zh_CN");
    const QDateTime t(QDate(2024, 12, 14), QTime(9, 5));
    EXPECT_EQ(QLocale::system().toString(t, QLocale::ShortFormat), "2024/12/14 09:05");
    EXPECT_EQ(QLocale::system().monthName(12, QLocale::ShortFormat), "12月");
}

} // namespace
