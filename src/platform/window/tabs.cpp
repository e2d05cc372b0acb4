/*
 * Adds pages to a tab widget and reports page switches together with the page that was left.
 */
#include "platform/window/tabs.h"
#include <QTabWidget>
#include <memory>

namespace platform {

QWidget* addTabPage(QTabWidget* tabs, const QString& caption)
{
    auto* page = new QWidget;
    tabs->addTab(page, caption);
    return page;
}

void onTabClick(QTabWidget* tabs, std::function<void(int previousTab)> fn)
{
    auto previous = std::make_shared<int>(tabs->currentIndex());
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [previous, fn = std::move(fn)](int index) {
        // The stored index is updated before fn runs, so a page switch made inside fn sees the
        // right previous page.
        const int before = *previous;
        *previous = index;
        fn(before);
    });
}

} // namespace platform
