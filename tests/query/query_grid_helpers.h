/*
 * Lets the query tests work from the outside: rows go into the main database, results come back as
 * the texts the grid displays, and windows are found among Qt's top-level widgets instead of
 * through pointers kept by the test.
 */
#pragma once
// 查询页测试共用：执行一条语句、表格一列的文字（表头以下）、开着的某种窗口、删掉全部子窗口
#include "data/db.h"
#include "platform/grid/flexgrid.h"
#include "platform/window/childwindow.h"
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace querytest {

// 在主库里执行一条语句（测试的准备数据）
inline void exec(const QString& sql, const dao::Params& p = {}) { openMain().execute(sql, p); }

inline QStringList col(const platform::FlexGrid& g, int c)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

template <class W>
QList<W*> open_windows()
{
    // Hidden windows are left out, so a count means what is on screen.
    QList<W*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) out << w;
    return out;
}

// 删一个窗口可能连带删掉别的：先记下，删时再看还在不在
inline void delete_child_windows()
{
    QList<QPointer<QWidget>> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<platform::ChildWindow*>(top)) tops << top;
    // A QPointer turns null when its widget is destroyed, and deleting null does nothing.
    for (const QPointer<QWidget>& top : tops) delete top.data();
}

} // namespace querytest
