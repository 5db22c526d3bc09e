#include "mappack/formats/shp_file.h"

#include "mappack/formats/bytes.h"
#include "mappack/formats/shp_format.h"
#include "mappack/model/error.h"

namespace mappack {

namespace {

[[noreturn]] void throwDamaged(std::size_t row) { throw Error(QString("Shape %1 is damaged.").arg(row + 1)); }

/// Where things lie in the content of a record.
struct Layout {
    GeometryTable::RowSize size;
    std::size_t partsAt = 0;
    std::size_t pointsAt = 0;
};

Layout layoutOf(std::string_view content, std::size_t row) {
    const auto numberAt = [&](std::size_t position) {
        if (position + 4 > content.size()) throwDamaged(row);
        return loadLittle<std::uint32_t>(&content[position]);
    };
    const int code = content.empty() ? shp::kNull : static_cast<int>(numberAt(0));
    if (code == shp::kNull) return {};

    Layout layout;
    const ShapeType type = shp::typeOfCode(code);
    if (type == ShapeType::Unknown) {
        throwDamaged(row);
    } else if (type == ShapeType::Point) {
        layout = {{type, 1, 1}, 0, 4};
    } else if (type == ShapeType::MultiPoint) {
        layout = {{type, numberAt(shp::kCountsAt), 1}, 0, shp::kCountsAt + 4};
    } else {
        const std::uint32_t parts = numberAt(shp::kCountsAt);
        layout = {{type, numberAt(shp::kCountsAt + 4), parts},
                  shp::kCountsAt + 8,
                  shp::kCountsAt + 8 + 4 * std::size_t{parts}};
    }
    if (layout.pointsAt + layout.size.points * sizeof(Point) > content.size()) throwDamaged(row);
    return layout.size.points == 0 || layout.size.parts == 0 ? Layout() : layout;
}

void fillRow(GeometryTable& table, std::size_t row, std::string_view content) {
    const Layout layout = layoutOf(content, row);
    const auto [points, starts] = table.space(row);
    if (layout.size.points != points.size() || layout.size.parts != starts.size()) throwDamaged(row);
    if (points.empty()) return;

    std::memcpy(static_cast<void*>(points.data()), &content[layout.pointsAt], points.size_bytes());
    if (layout.partsAt == 0)
        starts.front() = 0;
    else
        std::memcpy(starts.data(), &content[layout.partsAt], starts.size_bytes());
    if (starts.front() != 0 || !std::ranges::is_sorted(starts) || starts.back() > points.size()) throwDamaged(row);
    // Some programs write an empty point as NaN.
    if (!table.finishRow(row) && layout.size.type != ShapeType::Point) throwDamaged(row);
}

/// The values of a record that follow its points: heights, then measures, each behind their range. Measures are
/// optional, and so are a point's.
HeightsAndMeasures::Values valuesOf(std::string_view content, std::size_t row) {
    const Layout layout = layoutOf(content, row);
    const std::size_t count = layout.size.points;
    if (count == 0) return {};
    const int code = static_cast<int>(loadLittle<std::uint32_t>(content.data()));
    const bool point = layout.size.type == ShapeType::Point;
    const auto read = [&](std::size_t at, std::vector<double>& to) {
        if (at + count * sizeof(double) > content.size()) return false;
        to.resize(count);
        std::memcpy(to.data(), &content[at], count * sizeof(double));
        return true;
    };
    HeightsAndMeasures::Values values;
    std::size_t at = layout.pointsAt + count * sizeof(Point);
    if (shp::hasHeights(code)) {
        // A record cut short before them is read as it was before: flat.
        if (!read(point ? at : at + 16, values.heights)) return {};
        at += (point ? 0 : 16) + count * sizeof(double);
    } else if (!shp::hasMeasures(code)) {
        return {};
    }
    read(point ? at : at + 16, values.measures);
    return values;
}

}  // namespace

ShpFile::ShpFile(const os::Path& path) : file_(os::File::open(path)), header_(shp::kHeaderSize, '\0') {
    if (file_.readAt(0, header_) < header_.size() || loadBig32(header_.data()) != shp::kFileCode)
        throw Error("It is not a shapefile.");
    if (typeCode() != shp::kNull && shp::typeOfCode(typeCode()) == ShapeType::Unknown)
        throw Error(QString("Shapes of type %1 cannot be read.").arg(typeCode()));
    readIndex(os::companion(path, ".shx"));
}

int ShpFile::typeCode() const { return loadLittle<std::int32_t>(&header_[shp::kTypeAt]); }

void ShpFile::readIndex(const os::Path& path) {
    const std::string index = os::readFile(path);
    const std::uint64_t length =
        index.size() < shp::kHeaderSize ? 0 : 2 * std::uint64_t{loadBig32(&index[shp::kLengthAt])};
    if (length < shp::kHeaderSize || length > index.size() || loadBig32(index.data()) != shp::kFileCode)
        throw Error("Its index file (.shx) is damaged.");

    const std::uint64_t fileSize = file_.size();
    std::uint64_t total = 0;
    records_.resize((length - shp::kHeaderSize) / shp::kEntrySize);
    for (std::size_t row = 0; row < records_.size(); ++row) {
        const char* entry = &index[shp::kHeaderSize + row * shp::kEntrySize];
        const Record record{2 * std::uint64_t{loadBig32(entry)} + shp::kEntrySize,
                            2 * std::uint64_t{loadBig32(entry + 4)}};
        total += record.size;
        if (record.offset + record.size > fileSize || total > fileSize)
            throw Error(QString("It is cut short at shape %1, or its index file (.shx) is damaged.").arg(row + 1));
        records_[row] = record;
    }
}

/// Calls `visit(row, content)` on all cores. Records that follow one another in the file are read together.
template <typename Visit>
void ShpFile::forEachContent(const Progress& progress, Visit&& visit) const {
    constexpr std::size_t kRecordsPerSlice = 512;
    constexpr std::uint64_t kBytesPerRead = 96 << 10;
    const auto readSlice = [&](std::size_t begin, std::size_t end) {
        RawVector<char> buffer;
        for (std::size_t row = begin; row < end;) {
            const std::uint64_t start = records_[row].offset;
            std::uint64_t stop = start + records_[row].size;
            std::size_t next = row + 1;
            for (; next < end && stop - start < kBytesPerRead && records_[next].offset == stop + shp::kEntrySize;
                 ++next)
                stop = records_[next].offset + records_[next].size;
            buffer.clear();
            buffer.resize(stop - start);
            file_.readExactlyAt(start, buffer);
            for (; row < next; ++row) visit(row, {buffer.data() + (records_[row].offset - start), records_[row].size});
        }
    };
    parallelFor(records_.size(), kRecordsPerSlice, readSlice, progress);
}

GeometryTable ShpFile::readGeometries(const Progress& progress) const {
    std::vector<GeometryTable::RowSize> sizes(records_.size());
    forEachContent(progress,
                   [&](std::size_t row, std::string_view content) { sizes[row] = layoutOf(content, row).size; });
    GeometryTable table(sizes);
    forEachContent(progress, [&](std::size_t row, std::string_view content) { fillRow(table, row, content); });
    return table;
}

HeightsAndMeasures ShpFile::readHeights(const Progress& progress) const {
    const int code = typeCode();
    if (!shp::hasHeights(code) && !shp::hasMeasures(code)) return {};
    HeightsAndMeasures heights{shp::hasHeights(code), shp::hasMeasures(code), {}};
    heights.rows.resize(records_.size());
    forEachContent(progress,
                   [&](std::size_t row, std::string_view content) { heights.rows[row] = valuesOf(content, row); });
    heights.hasMeasures |=
        std::ranges::any_of(heights.rows, [](const auto& values) { return !values.measures.empty(); });
    return heights;
}

}  // namespace mappack
