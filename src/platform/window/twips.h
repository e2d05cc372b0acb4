#pragma once
// 窗口的度量与颜色：缇（15 缇 = 1 像素）和 &HBBGGRR 形式的颜色值。
#include <QColor>
#include <QRect>

class QWidget;

namespace platform {

constexpr int kTwipsPerPixel = 15;

int twipsToPixels(int twips);                 // 四舍五入
constexpr int pixelsToTwips(int px) { return px * kTwipsPerPixel; }

// 按缇放置控件（左、上、宽、高）
void placeAt(QWidget* w, int left, int top, int width, int height);

// &H00C0FFFF& 这样的颜色值：低字节是红，其次绿，再次蓝
QColor vbColor(quint32 bgr);

} // namespace platform
