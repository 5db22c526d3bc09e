#include "mappack/formats/shp_writer.h"

#include <cmath>

#include "mappack/formats/bytes.h"
#include "mappack/formats/shp_format.h"
#include "mappack/model/error.h"
#include "mappack/model/planar.h"

namespace mappack {

namespace {

ShapeType commonType(ShapeType a, ShapeType b) {
    if (a == ShapeType::Unknown || b == ShapeType::Unknown || a == b) return std::max(a, b);
    if (dimensionOf(a) == dimensionOf(b)) return ShapeType::MultiPoint;
    throw Error("A shapefile holds either points, lines or polygons, and these shapes are of more than one kind.");
}

int typeCodeOf(const ShpContent& content) {
    ShapeType type = ShapeType::Unknown;
    for (const Row row : content.rows) {
        if (!content.geometries[row].isEmpty()) type = commonType(type, content.geometries[row].type);
    }
    const int stored = content.originalRows > 0 ? content.original->typeCode() : shp::kNull;
    if (stored == shp::kNull) {
        const int code = shp::codeOfType(type == ShapeType::Unknown ? content.emptyType : type);
        if (code == shp::kNull || !content.heights) return code;
        return code + (content.heights->hasHeights ? 10 : content.heights->hasMeasures ? 20 : 0);
    }
    if (commonType(type, shp::typeOfCode(stored)) != shp::typeOfCode(stored))
        throw Error("A shapefile of points cannot hold multipoints.");
    return stored;
}

bool isOpenRing(std::span<const Point> ring) { return !ring.empty() && ring.front() != ring.back(); }

std::size_t storedPointCount(GeometryView geometry) {
    std::size_t count = geometry.points.size();
    if (geometry.type == ShapeType::Polygon) {
        for (std::size_t i = 0; i < geometry.partCount(); ++i) count += isOpenRing(geometry.part(i));
    }
    return count;
}

using Values = HeightsAndMeasures::Values;

/// The heights and measures of a row that fit its geometry; null if it has none.
const Values* valuesOf(const HeightsAndMeasures* heights, GeometryView geometry, Row row) {
    const Values* values = heights ? heights->of(row) : nullptr;
    const auto fits = [&](const std::vector<double>& list) {
        return list.empty() || list.size() == geometry.points.size();
    };
    return values && fits(values->heights) && fits(values->measures) ? values : nullptr;
}

bool hasMeasuresIn(const Values* values) { return values && !values->measures.empty(); }

/// Includes the room for the heights or the measure that the type demands, which stay 0 where there are none. Other
/// measures than a point's are left out where there are none.
std::size_t contentSize(GeometryView geometry, int code, const Values* values) {
    if (geometry.isEmpty()) return 4;
    const ShapeType type = shp::typeOfCode(code);
    const bool heights = shp::hasHeights(code), measures = (heights || shp::hasMeasures(code)) && hasMeasuresIn(values);
    if (type == ShapeType::Point)
        return 4 + sizeof(Point) + (heights ? 8 + (measures ? 8 : 0) : shp::hasMeasures(code) ? 8 : 0);
    const std::size_t points = storedPointCount(geometry);
    const std::size_t counts = type == ShapeType::MultiPoint ? 4 : 8 + 4 * geometry.partCount();
    return shp::kCountsAt + counts + points * sizeof(Point) + (heights ? 16 + 8 * points : 0) +
           (measures ? 16 + 8 * points : 0);
}

/// The vertices of a record in their stored order, and where its parts start, with their heights and measures.
struct Vertices {
    std::vector<Point> points;
    std::vector<std::uint32_t> starts;
    std::vector<double> heights;
    std::vector<double> measures;

    void addRing(GeometryView geometry, std::size_t part, bool clockwise, const CoordinateTransform& transform,
                 const Values* values) {
        const std::span<const Point> ring = geometry.part(part);
        const std::size_t at = points.size(), from = geometry.partStarts[part];
        const bool closing = isOpenRing(ring);
        starts.push_back(static_cast<std::uint32_t>(at));
        points.insert(points.end(), ring.begin(), ring.end());
        if (closing) points.push_back(ring.front());
        const auto copy = [&](const std::vector<double>& source, std::vector<double>& to) {
            if (source.empty()) return;
            to.insert(to.end(), source.begin() + std::ptrdiff_t(from),
                      source.begin() + std::ptrdiff_t(from + ring.size()));
            if (closing) to.push_back(source[from]);
        };
        if (values) {
            copy(values->heights, heights);
            copy(values->measures, measures);
        }
        const std::span<Point> added = std::span(points).subspan(at);
        transform.apply(added);
        if (const double area = signedArea(added); clockwise ? area > 0 : area < 0) {
            std::ranges::reverse(added);
            for (std::vector<double>* list : {&heights, &measures})
                if (!list->empty()) std::reverse(list->begin() + std::ptrdiff_t(at), list->end());
        }
    }

    void assign(GeometryView geometry, const CoordinateTransform& transform, const Values* values) {
        points.clear();
        starts.clear();
        heights.clear();
        measures.clear();
        if (geometry.type != ShapeType::Polygon) {
            points.assign(geometry.points.begin(), geometry.points.end());
            starts.assign(geometry.partStarts.begin(), geometry.partStarts.end());
            if (values) {
                heights = values->heights;
                measures = values->measures;
            }
            return transform.apply(points);
        }
        for (const RingGroup& group : groupRings(geometry)) {
            addRing(geometry, group.shell, true, transform, values);
            for (const std::size_t hole : group.holes) addRing(geometry, hole, false, transform, values);
        }
    }
};

/// A list of heights or measures, behind its range unless it is a point's.
char* storeValues(char* to, const std::vector<double>& values, bool ranged) {
    if (ranged) {
        const auto [lowest, highest] = std::ranges::minmax_element(values);
        to = storeLittle(storeLittle(to, *lowest), *highest);
    }
    std::memcpy(to, values.data(), values.size() * sizeof(double));
    return to + values.size() * sizeof(double);
}

/// `to` is zeroed, and as large as `contentSize` says.
void encodeContent(char* to, const Vertices& vertices, const Extent& extent, int code) {
    const ShapeType type = shp::typeOfCode(code);
    const bool hasParts = dimensionOf(type) > 0;
    to = storeLittle<std::int32_t>(to, code);
    if (type != ShapeType::Point) {
        to = storeLittle(to, extent);
        if (hasParts) to = storeLittle(to, static_cast<std::uint32_t>(vertices.starts.size()));
        to = storeLittle(to, static_cast<std::uint32_t>(vertices.points.size()));
    }
    if (hasParts) {
        for (const std::uint32_t start : vertices.starts) to = storeLittle(to, start);
    }
    std::memcpy(to, vertices.points.data(), vertices.points.size() * sizeof(Point));
    to += vertices.points.size() * sizeof(Point);
    const bool ranged = type != ShapeType::Point, heights = shp::hasHeights(code);
    if (heights) {
        if (!vertices.heights.empty()) storeValues(to, vertices.heights, ranged);
        to += (ranged ? 16 : 0) + vertices.points.size() * sizeof(double);
    }
    if ((heights || shp::hasMeasures(code)) && !vertices.measures.empty()) storeValues(to, vertices.measures, ranged);
}

void checkFinite(std::span<const Point> points, Row row) {
    if (!std::ranges::all_of(points, [](Point p) { return std::isfinite(p.x + p.y); }))
        throw Error(QString("Shape %1 lies outside the area of the coordinate system.").arg(row + 1));
}

/// Converts the points of a record's content in place, and returns their new extent.
Extent convertContent(char* content, const CoordinateTransform& transform, Row row) {
    const int code = loadLittle<std::int32_t>(content);
    const ShapeType type = shp::typeOfCode(code);
    if (type == ShapeType::Unknown) return {};
    std::size_t pointsAt = 4, count = 1;
    if (type == ShapeType::MultiPoint) {
        count = loadLittle<std::uint32_t>(content + shp::kCountsAt);
        pointsAt = shp::kCountsAt + 4;
    } else if (type != ShapeType::Point) {
        count = loadLittle<std::uint32_t>(content + shp::kCountsAt + 4);
        pointsAt = shp::kCountsAt + 8 + 4 * loadLittle<std::uint32_t>(content + shp::kCountsAt);
    }
    std::vector<Point> points(count);
    std::memcpy(points.data(), content + pointsAt, count * sizeof(Point));
    transform.apply(points);
    checkFinite(points, row);
    std::memcpy(content + pointsAt, points.data(), count * sizeof(Point));
    const Extent extent = extentOf(points);
    if (type != ShapeType::Point) storeLittle(content + 4, extent);
    return extent;
}

class ShpWriter {
public:
    explicit ShpWriter(const ShpContent& content) : content_(content), code_(typeCodeOf(content)) {
        constexpr std::uint64_t kLargestFile = 2 * std::uint64_t{std::numeric_limits<std::int32_t>::max()};
        for (const Row row : content.rows) {
            const std::size_t size = isCopied(row) ? content.original->contentSize(row)
                                                   : contentSize(content.geometries[row], code_, valuesOf(row));
            offsets_.push_back(offsets_.back() + shp::kEntrySize + size);
        }
        if (offsets_.back() > kLargestFile) throw Error("The shapes are too many for a shapefile.");
    }

    void write(const os::Path& shpPath, const os::Path& shxPath, const Progress& progress) const {
        constexpr std::size_t kRecordsPerSlice = 512;
        os::File file = os::File::create(shpPath);
        std::vector<Extent> extents(sliceCount(content_.rows.size(), kRecordsPerSlice));
        parallelFor(
            content_.rows.size(), kRecordsPerSlice,
            [&](std::size_t begin, std::size_t end) {
                extents[begin / kRecordsPerSlice] = writeRecords(file, begin, end);
            },
            progress);

        Extent all;
        for (const Extent& extent : extents) all.include(extent);
        file.writeAt(0, header(offsets_.back(), all));
        os::writeFile(shxPath, index(all));
    }

private:
    bool isCopied(Row row) const { return row < content_.originalRows; }
    const Values* valuesOf(Row row) const { return mappack::valuesOf(content_.heights, content_.geometries[row], row); }
    std::uint32_t contentWords(std::size_t i) const {
        return static_cast<std::uint32_t>((offsets_[i + 1] - offsets_[i] - shp::kEntrySize) / 2);
    }

    Extent writeRecords(os::File& file, std::size_t begin, std::size_t end) const {
        std::string bytes(offsets_[end] - offsets_[begin], '\0');
        Vertices vertices;
        Extent all;
        for (std::size_t i = begin; i < end; ++i) {
            char* to = storeBig32(&bytes[offsets_[i] - offsets_[begin]], static_cast<std::uint32_t>(i + 1));
            all.include(encode(storeBig32(to, contentWords(i)), content_.rows[i], vertices));
        }
        file.writeAt(offsets_[begin], bytes);
        return all;
    }

    Extent encode(char* to, Row row, Vertices& vertices) const {
        if (isCopied(row)) {
            content_.original->readContent(row, to);
            if (content_.transform.isIdentity()) return content_.geometries.extent(row);
            return convertContent(to, content_.transform, row);
        }
        if (content_.geometries[row].isEmpty()) return {};
        vertices.assign(content_.geometries[row], content_.transform, valuesOf(row));
        checkFinite(vertices.points, row);
        const Extent extent = extentOf(vertices.points);
        encodeContent(to, vertices, extent, code_);
        return extent;
    }

    std::string header(std::uint64_t fileSize, const Extent& extent) const {
        std::string bytes =
            content_.originalRows > 0 ? std::string(content_.original->header()) : std::string(shp::kHeaderSize, '\0');
        storeBig32(&bytes[0], shp::kFileCode);
        storeBig32(&bytes[shp::kLengthAt], static_cast<std::uint32_t>(fileSize / 2));
        storeLittle(&bytes[shp::kVersionAt], shp::kVersion);
        storeLittle<std::int32_t>(&bytes[shp::kTypeAt], code_);
        storeLittle(&bytes[shp::kExtentAt], extent.isEmpty() ? Extent{0, 0, 0, 0} : extent);
        return bytes;
    }

    std::string index(const Extent& extent) const {
        const std::size_t size = shp::kHeaderSize + content_.rows.size() * shp::kEntrySize;
        std::string bytes = header(size, extent);
        bytes.resize(size);
        char* to = bytes.data() + shp::kHeaderSize;
        for (std::size_t i = 0; i < content_.rows.size(); ++i)
            to = storeBig32(storeBig32(to, static_cast<std::uint32_t>(offsets_[i] / 2)), contentWords(i));
        return bytes;
    }

    const ShpContent& content_;
    int code_;
    /// Of each record, and last of the end of the file.
    std::vector<std::uint64_t> offsets_{shp::kHeaderSize};
};

}  // namespace

void writeShp(const os::Path& shpPath, const os::Path& shxPath, const ShpContent& content, const Progress& progress) {
    ShpWriter(content).write(shpPath, shxPath, progress);
}

}  // namespace mappack
