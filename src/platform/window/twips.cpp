/*
 * Converts twips to pixels and packed colours to QColor: 100 twips / 15 = 6.67 becomes 7 pixels,
 * and 0x00FFFF gives red 255, green 255, blue 0.
 */
#include "platform/window/twips.h"
#include <QWidget>
#include <cmath>

namespace platform {

int twipsToPixels(int twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

void placeAt(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QColor vbColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace platform
