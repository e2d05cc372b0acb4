/*
 * Chooses between EAN-13 and Code 128 and paints the symbol as filled rectangles above the code
 * text. draw_barcode prints the text first, so it appears even when encoding fails and false is
 * returned.
 */
#include "print/tiber/prnbarcode.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <zint.h>

namespace tiber {

bool ean13_valid(const QString& code)
{
    if (code.size() != 13) return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' gives a wrong
        // value, hence the ASCII limit.
        if (!code[i].isDigit() || code[i].unicode() >= 128) return false;
        if (i < 12) sum += (code[i].unicode() - '0') * (i % 2 ? 3 : 1);
    }
    // For 690123456789 the weighted sum is 26 + 3 × 34 = 128, so the check digit is 2. The outer %
    // 10 turns 10 into 0 when the sum ends in 0.
    return (10 - sum % 10) % 10 == code[12].unicode() - '0';
}

BarcodeKind barcode_kind(const QString& code)
{
    if (code.isEmpty()) return BarcodeKind::None;
    if (ean13_valid(code)) return BarcodeKind::Ean13;
    for (QChar c : code)
        if (c.unicode() < 32 || c.unicode() > 126) return BarcodeKind::None;
    return BarcodeKind::Code128;
}

bool draw_barcode(QPainter& p, const QString& code, const QRectF& area)
{
    const QFontMetricsF fm(p.font(), p.device());
    const double textH = fm.height();
    const QRectF textBox(area.left(), area.bottom() - textH, area.width(), textH);
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, code);
    const BarcodeKind kind = barcode_kind(code);
    if (kind == BarcodeKind::None) return false;

    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) return false;
    sym->symbology = kind == BarcodeKind::Ean13 ? BARCODE_EANX_CHK : BARCODE_CODE128;
    sym->show_hrt = 0;                       // 代码由我们自己印
    sym->output_options |= BARCODE_QUIET_ZONES;   // 两边按码制留足空白（Code 128 各 10 个模块，EAN-13 左 11 右 7）
    const QByteArray data = code.toLatin1();
    if (ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector || sym->vector->width <= 0)
        return false;
    // 连同两边的空白横向撑满（最多每个模块 0.5 毫米宽），纵向用去掉文字后的高度
    const double mm = p.device()->logicalDpiX() / 25.4;
    // When the cap applies, the symbol is narrower than the area, and left below centres it.
    const double scale = qMin(area.width() / sym->vector->width, 0.5 * mm);
    const double barsH = area.height() - textH;
    if (barsH <= 0) return false;
    const double left = area.left() + (area.width() - sym->vector->width * scale) / 2;
    const double yScale = barsH / sym->vector->height;
    p.save();
    // An outline would widen the bars and narrow the gaps between them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        p.drawRect(QRectF(left + r->x * scale, area.top() + r->y * yScale, r->width * scale, r->height * yScale));
    p.restore();
    return true;
}

} // namespace tiber
