#pragma once

#include "mappack/model/geometry.h"

/// The layout of ".shp" and ".shx" files. They count lengths and offsets in 16-bit words.
namespace mappack::shp {

constexpr std::uint32_t kFileCode = 9994;
constexpr std::int32_t kVersion = 1000;
constexpr std::size_t kHeaderSize = 100, kLengthAt = 24, kVersionAt = 28, kTypeAt = 32, kExtentAt = 36;
/// Of a record's number and length in the ".shp", and of its offset and length in the ".shx".
constexpr std::size_t kEntrySize = 8;
/// Behind the type and the extent in a record's content.
constexpr std::size_t kCountsAt = 36;

constexpr int kNull = 0, kPoint = 1, kArc = 3, kPolygon = 5, kMultiPoint = 8;

/// Ten is added to a type for heights, twenty for measures.
constexpr bool hasHeights(int code) { return code / 10 == 1; }
constexpr bool hasMeasures(int code) { return code / 10 == 2; }

/// `Unknown` for the null shape, and for what we cannot read.
constexpr ShapeType typeOfCode(int code) {
    if (code < 0 || code >= 30) return ShapeType::Unknown;
    switch (code % 10) {
        case kPoint: return ShapeType::Point;
        case kArc: return ShapeType::Arc;
        case kPolygon: return ShapeType::Polygon;
        case kMultiPoint: return ShapeType::MultiPoint;
        default: return ShapeType::Unknown;
    }
}

constexpr int codeOfType(ShapeType type) {
    constexpr int kCodes[] = {kNull, kPoint, kMultiPoint, kArc, kPolygon};
    return kCodes[static_cast<int>(type)];
}

}  // namespace mappack::shp
