/*
 * Prepares the process before and after the QApplication is created. useChineseSystemLocale edits
 * the environment and has to run first; setupApplication then sets locale, translation, icon, font
 * and program folder, and installs a filter for Enter on buttons.
 */
#include "platform/window/appsetup.h"
#include "platform/folders.h"
#include "platform/window/appicon.h"
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

namespace platform {

namespace {

// 焦点在按钮上时 Enter 按下它（程序的每个窗口都这样；Qt 只在对话框的缺省按钮上这样做）
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && button->isEnabled() && key->modifiers() == Qt::NoModifier
                && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                button->click();
                // Consuming the key keeps the dialog from also pressing its default button.
                return true;
            }
        }
        return false;
    }
};

} // namespace

void useChineseSystemLocale()
{
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LANG", all);
        // LC_ALL overrides the single categories, so it must go before the two below can count.
        // LC_ALL=en_US.UTF-8 becomes LANG=en_US.UTF-8, with dates and numbers in zh_CN.
        qunsetenv("LC_ALL");
    }
    for (const char* category : {"LC_TIME", "LC_NUMERIC"}) qputenv(category, "zh_CN.UTF-8");
}

void setupApplication(QApplication& app)
{
    // Set before the translator loads, because QLocale() there picks up this default.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    static QTranslator* qtChinese = nullptr;
    if (!qtChinese) {
        qtChinese = new QTranslator(&app);
        if (qtChinese->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(qtChinese);
    }
    app.setWindowIcon(programIcon());
    const QString family = QStringLiteral("WenQuanYi Zen Hei");
    // If the font is not installed, the application font stays unchanged.
    if (QFontDatabase::families().contains(family)) app.setFont(QFont(family, 9));
    const QString folder = qEnvironmentVariable(kProgramFolderVariable);
    if (!folder.isEmpty()) setProgramFolder(folder);
    static EnterPressesButton* enter = nullptr;
    // The static pointer keeps a repeated call from installing a second filter.
    if (!enter) {
        enter = new EnterPressesButton(&app);
        app.installEventFilter(enter);
    }
}

} // namespace platform
