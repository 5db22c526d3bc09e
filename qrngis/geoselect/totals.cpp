#include "qrngis/geoselect/totals.h"

#include <numeric>

#include "qrngis/geoselect/selection.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr double squareMilesPerSquareKilometre = 0.3861;

/// Long doubles hold every 64-bit integer exactly, don't overflow, and keep rounding errors out of the digits shown.
template <typename Cell>
long double sumOver(std::span<const Row> rows, const Cell& cell) {
    long double sum = 0;
    for (const Row row : rows) sum += cell(row);
    return sum;
}

}  // namespace

std::vector<int> profileFields(const TGIS_LayerVector& layer) {
    std::vector<int> fields(layer.fields().size());
    std::iota(fields.begin(), fields.end(), 0);
    std::erase(fields, layer.findField(copyKeyField));
    return fields;
}

QString totalText(const TGIS_LayerVector& layer, int field, std::span<const Row> rows) {
    const Field& definition = layer.fields()[field];
    if (rows.empty()) return {};
    if (!definition.isNumeric()) return "--";
    const Column& column = layer.column(field);
    if (definition.type == FieldType::Float)
        return floatText(double(sumOver(rows, [&](Row row) { return column.real(row); })));
    if (definition.name == "UID") return "0";
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.0Lf", sumOver(rows, [&](Row row) { return column.integer(row); }));
    return digits;
}

Profile profileOf(const TGIS_LayerVector& layer) {
    const std::vector<Row> rows = layer.rowsOf(layer.find());
    Profile profile;
    for (const int field : profileFields(layer))
        profile.push_back({layer.fields()[field].newName, totalText(layer, field, rows)});
    return profile;
}

QString LayerAreaText(const TGIS_LayerVector& layer, AreaUnit unit) {
    const std::vector<Uid> polygons = layer.find({.type = ShapeType::Polygon});
    if (polygons.empty()) return {};
    const CoordinateSystem& own = layer.coordinateSystem();
    const CoordinateSystem ground = own.isKnown() ? CoordinateSystem::fromEpsg(4269) : own;
    const CoordinateTransform toGround(own, ground);
    std::vector<double> areas(polygons.size());
    parallelFor(polygons.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) areas[i] = ground.area(toGround(layer.geometry(polygons[i])));
    });
    const double squareKilometres = std::accumulate(areas.begin(), areas.end(), 0.0) / 1e6;
    const double factor = unit == AreaUnit::SquareMiles ? squareMilesPerSquareKilometre : 1;
    return QString::number(squareKilometres * factor, 'f', 2);
}

}  // namespace qrngis
