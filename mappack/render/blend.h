#pragma once

#include <QColor>

namespace mappack {

/// All four channels times `factor` / 256.
inline QRgb scaled(QRgb color, unsigned factor) {
    const unsigned redBlue = ((color & 0x00ff00ff) * factor >> 8) & 0x00ff00ff;
    return redBlue | (((color >> 8) & 0x00ff00ff) * factor & 0xff00ff00);
}

/// `from` moved towards `to` by `share` / 256.
inline QRgb mixed(QRgb from, QRgb to, unsigned share) {
    const unsigned rest = 256 - share;
    const unsigned redBlue = (((from & 0x00ff00ff) * rest + (to & 0x00ff00ff) * share) >> 8) & 0x00ff00ff;
    return redBlue | ((((from >> 8) & 0x00ff00ff) * rest + ((to >> 8) & 0x00ff00ff) * share) & 0xff00ff00);
}

/// Lays `color` over `pixel`, both premultiplied, covering `coverage` / 256 of it.
inline void blend(QRgb& pixel, QRgb color, unsigned coverage) {
    if (qAlpha(color) == 255) {
        pixel = mixed(pixel, color, coverage);
    } else {
        const QRgb source = scaled(color, coverage);
        pixel = source + scaled(pixel, 256 - qAlpha(source));
    }
}

inline QRgb premultiplied(const QColor& color) { return qPremultiply(color.rgba()); }

}  // namespace mappack
