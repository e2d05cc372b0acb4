#pragma once
// 标签上的条形码：13 位数字且校验位对的是 EAN-13，其余 Code 128；由 zint 库编码。
#include <QString>

class QPainter;
class QRectF;

namespace tiber {

enum class BarcodeKind { Ean13, Code128, None };

// 13 位数字且第 13 位是对的校验位
bool ean13_valid(const QString& code);
// 用哪种码：EAN-13、Code 128（只含 ASCII 可见字符），或画不成条形码（空、含汉字等）
BarcodeKind barcode_kind(const QString& code);

// 在 area 里画 code 的条形码，条下方印出代码；画不成条形码时只印代码。返回是否画了条形码
bool draw_barcode(QPainter& p, const QString& code, const QRectF& area);

} // namespace tiber
