#pragma once

#include <QByteArray>

#include "mappack/model/geometry.h"

namespace mappack {

/// Well-known binary in either byte order. Heights and measures are left out, and of a mixed collection only the
/// highest dimension is kept. No bytes give an empty geometry. Throws `Error` for damaged ones.
Geometry fromWkb(std::string_view bytes);

/// Little-endian, with rings closed; no bytes for an empty geometry.
QByteArray toWkb(GeometryView geometry);

}  // namespace mappack
