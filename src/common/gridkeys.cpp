/*
 * Maps a pressed key's code to the text it stands for, handling the numeric keypad separately.
 */
#include "common/gridkeys.h"
#include "platform/window/keys.h"

QString conv_key_char(int keyCode)
{
    using namespace platform;
    // The digit is the distance from vbKeyNumpad0, so vbKeyNumpad0 + 7 gives "7".
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad0 + 9) return QString(QChar('0' + keyCode - vbKeyNumpad0));
    switch (keyCode) {
    case vbKeyMultiply: return QStringLiteral("*");
    case vbKeyAdd: return QStringLiteral("+");
    case vbKeySubtract: return QStringLiteral("-");
    case vbKeyDecimal: return QStringLiteral(".");
    case vbKeyDivide: return QStringLiteral("/");
    case vbKeyDelete: return {};
    default: return QString(QChar(keyCode));
    }
}
