#pragma once
// 查询页测试共用：表格一列的文字（表头以下）、开着的某种窗口、删掉全部子窗口
#include "platform/grid/flexgrid.h"
#include "platform/window/childwindow.h"
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace querytest {

inline QStringList col(const platform::FlexGrid& g, int c)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r) out << g.textMatrix(r, c);
    return out;
}

template <class W>
QList<W*> open_windows()
{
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
    for (const QPointer<QWidget>& top : tops) delete top.data();
}

} // namespace querytest
