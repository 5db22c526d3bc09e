#include "qrngis/geoselect/selection.h"

#include "mappack/topology/search.h"
#include "mappack/topology/topology.h"
#include "qrngis/workspace/geodesy.h"

namespace qrngis {

using namespace mappack;

namespace {

/// Reads a field of a layer as UTF-8 text; the uid if the layer has no such field.
class KeyReader {
public:
    KeyReader(const TGIS_LayerVector& layer, const QString& field) : layer_(layer) {
        if (const int index = layer.findField(field); index >= 0) column_ = &layer.column(index);
    }

    std::string operator()(Uid uid) const {
        if (!column_) return std::to_string(uid);
        const Row row = layer_.rowOf(uid);
        if (column_->type() == FieldType::String) return std::string(column_->text(row));
        return column_->value(row).toText().toStdString();
    }

private:
    const TGIS_LayerVector& layer_;
    const Column* column_ = nullptr;
};

}  // namespace

QString keyFieldOf(const TGIS_LayerVector& layer) { return layer.findField("GEOID") >= 0 ? "GEOID" : "GIS_UID"; }

double radiusInMapUnits(const CoordinateSystem& system, Point centre, double kilometres) {
    // The way to degrees and back would leave a rounding error, and so a tiny square that selects.
    if (kilometres == 0) return 0;
    const LatLon east = OffsetLatLon(MapPointToLatLon(system, centre), 90, kilometres * 1000);
    return std::abs(LatLonToMapPoint(system, east).x - centre.x);
}

Geometry squareAround(Point centre, double halfSide) { return buffer(Geometry::point(centre), halfSide, 0); }

Geometry circleAround(Point centre, double radius) { return buffer(Geometry::point(centre), radius, 32); }

SelectedKeys::SelectedKeys(const TGIS_LayerVector& copies) {
    const KeyReader keyOf(copies, copyKeyField);
    for (const Uid uid : copies.find()) keys_.insert(keyOf(uid));
}

std::vector<Uid> SelectedKeys::select(const TGIS_LayerVector& layer, GeometryView area,
                                      const CoordinateSystem& system) {
    if (area.isEmpty()) return {};
    const std::vector<Uid> meeting = shapesMeeting(layer, area, system);
    const KeyReader keyOf(layer, keyFieldOf(layer));
    keys_.reserve(keys_.size() + meeting.size());
    std::vector<Uid> added;
    for (const Uid uid : meeting) {
        std::string key = keyOf(uid);
        if (KeyExistsInLayer(key)) continue;
        keys_.insert(std::move(key));
        added.push_back(uid);
    }
    return added;
}

void copyShapesMeeting(TGIS_LayerVector& copies, const TGIS_LayerVector& layer, GeometryView area,
                       const CoordinateSystem& system) {
    const std::vector<Uid> originals = SelectedKeys(copies).select(layer, area, system);
    if (originals.empty()) return;
    const KeyReader keyOf(layer, keyFieldOf(layer));
    const int keyField = copies.fieldIndex(copyKeyField);
    Uid copy = copies.copyShapes(layer, originals);
    for (const Uid original : originals) copies.setValue(copy++, keyField, QString::fromStdString(keyOf(original)));
}

QStringList keysOf(const TGIS_LayerVector& copies) {
    const int keyField = copies.fieldIndex(copyKeyField);
    QStringList keys;
    for (const Uid uid : copies.find()) keys << copies.value(uid, keyField).toText();
    return keys;
}

}  // namespace qrngis
