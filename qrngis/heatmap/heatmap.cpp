#include "qrngis/heatmap/heatmap.h"

#include <cmath>

#include "mappack/model/error.h"
#include "mappack/model/planar.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {

using namespace mappack;

namespace {

/// Marks the layers that a heatmap made, with the name of their polygon layer.
constexpr const char* centroidsOf = "heatmapCentroidsOf";

InterpolationMethod methodFor(const GridRequest& request, const TGIS_LayerVector& points, const GridLayer& grid) {
    switch (request.method) {
        case GridMethod::IDW: return InverseDistance{.exponent = 3};
        case GridMethod::Kriging: return Kriging{request.semivariance};
        case GridMethod::Splines: return Splines{.tension = 1e-9};
        default: return Heatmap{.radius = estimatedRadius(points, grid) / 2};
    }
}

}  // namespace

QSize gridSizeFor(const Extent& extent) {
    constexpr double mostCells = 2048, usualCells = 1024;
    const auto [shorter, longer] = std::minmax({extent.width(), extent.height()});
    const bool fits = std::round(shorter) > 0 && std::round(longer) <= mostCells;
    const auto cells = [scale = fits ? 1 : usualCells / longer](double side) {
        return std::max(1, int(std::lround(side * scale)));
    };
    return {cells(extent.width()), cells(extent.height())};
}

void checkField(const TGIS_LayerVector& layer, const GridRequest& request) {
    if (request.method != GridMethod::ConcentrationMap && layer.findField(request.field) < 0)
        throw Error("Choose a field of the layer \"" + layer.name() + "\" to use.");
}

TGIS_LayerVector& CentroidsToPointLayer(MapDocument& map, const TGIS_LayerVector& polygons, const QString& labelField,
                                        const Progress& progress) {
    std::vector<Uid> shapes = polygons.find();
    std::erase_if(shapes, [&](Uid uid) { return polygons.geometry(uid).isEmpty(); });
    GeometryTable centroids;
    for (ProgressMeter meter(progress, polygons.lastUid()); const Uid uid : shapes) {
        meter.report(uid);
        centroids.append(Geometry::point(centroid(polygons.geometry(uid))));
    }

    for (const auto& layer : std::vector(map.layers()))
        if (layer->property(centroidsOf).toString() == polygons.name()) map.remove(layer->name());
    const QString name = polygons.name() + "_point";
    QString freeName = name;
    for (int n = 2; map.find(freeName); ++n) freeName = name + "_" + QString::number(n);
    const auto points = GetOrCreateVectorLayer(map, freeName, ShapeType::Point);
    points->setCoordinateSystem(polygons.coordinateSystem());
    points->importStructure(polygons);
    points->copyValues(points->addShapes(std::move(centroids)), polygons, shapes, points->matchFields(polygons));
    points->setProperty(centroidsOf, polygons.name());
    points->editStyle([&](Style& style) {
        style.label.field = labelField;
        style.marker.size = "SIZE:2pt";
    });
    return map.add(points);
}

std::shared_ptr<GridLayer> GenerateGrid(const TGIS_LayerVector& area, const TGIS_LayerVector& points,
                                        const GridRequest& request, const Progress& progress) {
    const bool countsPoints = request.method == GridMethod::ConcentrationMap;
    const Extent extent = area.extentIn(points.coordinateSystem());
    if (!(extent.width() > 0 && extent.height() > 0)) throw Error("The layer \"" + area.name() + "\" covers no area.");

    const QSize size = gridSizeFor(extent);
    auto grid =
        std::make_shared<GridLayer>(gridLayerName, points.coordinateSystem(), extent, size.width(), size.height());
    grid->setCaption("Heatmap");
    grid->setRamp(request.colors);
    interpolate(*grid, points, countsPoints ? QString() : request.field, methodFor(request, points, *grid), progress);
    return grid;
}

}  // namespace qrngis
