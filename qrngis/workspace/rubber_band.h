#pragma once

#include <QPen>
#include <QRandomGenerator>

namespace qrngis {

/// The pen of an outline that follows the mouse. Its colour is new each time, so it shows on any map.
inline QPen rubberBandPen(int width) { return {QColor::fromRgb(QRandomGenerator::global()->generate()), qreal(width)}; }

}  // namespace qrngis
