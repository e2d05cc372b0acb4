/*
 * Loads each named window from the registry, shows it, checks that it is visible and carries that
 * name as its object name, and deletes it.
 */
#pragma once
// 报表窗口的共用检查：每个名称都登记了，载入后真的显示出来
#include "platform/window/registry.h"
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>

inline void expect_windows_show(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QWidget* w = platform::loadWindow(QString::fromUtf8(name));
        // A name that does not load ends the helper, so later names go unchecked.
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->objectName(), QString::fromUtf8(name));
        delete w;
    }
}
