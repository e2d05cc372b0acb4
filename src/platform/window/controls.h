/*
 * Helpers for building controls by hand: creation with a name and a position, a title font, and a
 * palette change for disabled fields.
 */
#pragma once
// 建控件：名字（控件名，测试按它找）与位置（缇）一起给
//   auto* cmdok = platform::addControl<QPushButton>(this, "cmdok", 3600, 4200, 1215, 375);
//   cmdok->setText(QStringLiteral("&O确定"));
#include "platform/window/twips.h"
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace platform {

// 窗口标题标签（lbmain）与工号标签的字体：base 的 18 磅粗体；给 family 时换成它
inline QFont titleFont(const QFont& base, const QString& family = {})
{
    QFont f = base;
    if (!family.isEmpty()) f.setFamily(family);
    f.setPointSize(18);
    f.setBold(true);
    return f;
}

// 不可用的框照样看得清它的文字（只读的显示框）：不可用时的文字用可用时的颜色，底色仍是不可用的
inline void readableWhenDisabled(QWidget* w)
{
    QPalette p = w->palette();
    // The active colour is copied as it stands now; a later change of that colour needs another
    // call.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    w->setPalette(p);
}

template <class W>
W* addControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    // The control belongs to parent, which deletes it, so callers must not free the pointer.
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    placeAt(w, left, top, width, height);
    return w;
}

} // namespace platform
