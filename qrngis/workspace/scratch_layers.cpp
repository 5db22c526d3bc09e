#include "qrngis/workspace/scratch_layers.h"

#include "mappack/model/error.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr QRgb blue = 0xFF0000FF, navy = 0xFF000080, red = 0xFFFF0000, skyBlue = 0xFF00BFFF, amber = 0xFFFFC000;

Style scratchStyle(const QString& markerSize) {
    return {.area = {.color = blue, .pattern = FillPattern::DiagCross, .outlineColor = navy, .outlineWidth = -5},
            .line = {.color = blue, .outlineColor = blue},
            .marker = {.color = blue, .style = MarkerStyle::TriangleUp, .size = markerSize},
            .transparency = 60};
}

Style resultStyle(ShapeType type) {
    return {.area = {.color = skyBlue, .outlineColor = navy, .outlineWidth = "SIZE:2pt"},
            .line = {.color = skyBlue, .width = "SIZE:2pt"},
            .marker = {.color = skyBlue, .size = "SIZE:10pt"},
            .transparency = type == ShapeType::Polygon ? 50 : 0};
}

Style geoSelectStyle() {
    return {.area = {.color = amber, .pattern = FillPattern::Cross, .outlineColor = amber, .outlineWidth = 5},
            .line = {.color = amber, .width = 10, .outlineWidth = 0},
            .marker = {.color = amber,
                       .style = MarkerStyle::TriangleDown,
                       .size = -10,
                       .outlineColor = red,
                       .outlineWidth = 5},
            .transparency = 60};
}

TGIS_LayerVector& addWorkingLayer(MapDocument& map, const QString& name, const Style& style, InLegend legend) {
    auto layer = std::make_shared<TGIS_LayerVector>(name, map.coordinateSystem());
    layer->setStyle(style);
    layer->setCachedPaint(false);
    layer->setHiddenFromLegend(legend == InLegend::Hidden);
    return map.add(layer);
}

Uid addFromMap(const MapDocument& map, TGIS_LayerVector& layer, const Geometry& geometry) {
    return layer.addShape(CoordinateTransform(map.coordinateSystem(), layer.coordinateSystem())(geometry.view()));
}

}  // namespace

TGIS_LayerVector& EnsureScratchLayer(Workspace& workspace, const QString& name, InLegend legend) {
    if (TGIS_LayerVector* found = workspace.map().findVector(name)) return *found;
    return addWorkingLayer(workspace.map(), name, scratchStyle(workspace.environment().markersizestr), legend);
}

TGIS_LayerVector& freshScratchLayer(Workspace& workspace, const QString& name) {
    TGIS_LayerVector& layer = EnsureScratchLayer(workspace, name);
    layer.clear();
    layer.setCoordinateSystem(workspace.map().coordinateSystem());
    ResetLayerZOrder(workspace.map(), layer);
    return layer;
}

std::shared_ptr<TGIS_LayerVector> GetOrCreateVectorLayer(const MapDocument& map, const QString& name, ShapeType type) {
    if (TGIS_LayerVector* found = map.findVector(name)) return {found->shared_from_this(), found};
    auto layer = std::make_shared<TGIS_LayerVector>(name, CoordinateSystem::fromEpsg(4269), type);
    layer->setStyle(resultStyle(type));
    return layer;
}

TGIS_LayerVector& EnsureGeoSelectPolygonLayer(Workspace& workspace, const TGIS_LayerVector& source,
                                              const QString& name) {
    TGIS_LayerVector* layer = workspace.map().findVector(name);
    if (!layer) {
        layer = &addWorkingLayer(workspace.map(), name, geoSelectStyle(), InLegend::Hidden);
        layer->importStructure(source);
    }
    layer->ensureField({"_key", FieldType::String, 255});
    return *layer;
}

Uid AddLineShape(const MapDocument& map, TGIS_LayerVector& layer, const std::vector<Point>& points) {
    return addFromMap(map, layer, Geometry::line(points));
}

Uid AddPolygonShape(const MapDocument& map, TGIS_LayerVector& layer, std::vector<Point> points, bool close) {
    if (close && !points.empty()) points.push_back(points.front());
    return addFromMap(map, layer, Geometry::polygon(points));
}

void HighlightShapeByUid(Workspace& workspace, const QString& scratchName, const TGIS_LayerVector& layer, Uid uid) {
    if (layer.geometry(uid).isEmpty()) throw Error("The record has no shape.");
    if (&layer == workspace.map().findVector(scratchName)) return zoomToShape(workspace.viewer(), layer.geometry(uid));
    TGIS_LayerVector& scratch = freshScratchLayer(workspace, scratchName);
    scratch.importStructure(layer);
    zoomToShape(workspace.viewer(), scratch.geometry(scratch.copyShape(layer, uid)));
}

void HighlightShapeByQuery(Workspace& workspace, const QString& scratchName, const TGIS_LayerVector& layer,
                           const QString& condition) {
    const std::vector<Uid> found = layer.find({.condition = condition, .limit = 1});
    if (found.empty()) throw Error("No shape meets " + condition + ".");
    HighlightShapeByUid(workspace, scratchName, layer, found.front());
}

void HighlightElement(Workspace& workspace, const TGIS_LayerVector& layer, Uid uid) {
    HighlightShapeByUid(workspace, "_HiliteElement", layer, uid);
}

void zoomToShape(TGIS_ViewerWnd& viewer, GeometryView shape) {
    if (shape.type == ShapeType::Point) {
        viewer.centreOn(shape.extent().centre());
        viewer.setScaleAsText("1:500000");
    } else {
        viewer.setVisibleExtent(shape.extent());
        viewer.setZoom(viewer.zoom() * 0.7);
    }
}

void ClearHighlights(Workspace& workspace) {
    MapDocument& map = workspace.map();
    for (TGIS_LayerVector* layer : map.vectorLayers()) layer->deselectAll();
    for (const char* name : {"_HiliteElement", "_HiliteAllQueryElement", "_GEOSELECT", "_MeasureDistance"})
        if (TGIS_LayerVector* layer = map.findVector(name)) layer->clear();
    map.remove("_GEOSELECT_POLYGONS");
}

void ResetLayerZOrder(MapDocument& map, const Layer& layer) {
    if (map.zOrder(layer) != 0) map.setZOrder(layer, -1);
}

}  // namespace qrngis
