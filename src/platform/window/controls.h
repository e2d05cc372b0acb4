#pragma once
// 建控件：名字（原来的控件名，测试按它找）与位置（缇）一起给
//   auto* cmdok = platform::addControl<QPushButton>(this, "cmdok", 3600, 4200, 1215, 375);
//   cmdok->setText(QStringLiteral("&O确定"));
#include "platform/window/twips.h"
#include <QString>

namespace platform {

template <class W>
W* addControl(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    placeAt(w, left, top, width, height);
    return w;
}

} // namespace platform
