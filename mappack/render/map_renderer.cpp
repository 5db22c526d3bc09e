#include "mappack/render/map_renderer.h"

#include <QPainter>
#include <ranges>

#include "mappack/model/error.h"
#include "mappack/render/layer_drawing.h"

namespace mappack {
namespace {

using Layers = std::span<const std::shared_ptr<Layer>>;

std::vector<std::uint64_t> revisionsOf(Layers layers) {
    std::vector<std::uint64_t> revisions;
    for (const auto& layer : layers) revisions.push_back(layer->revision());
    return revisions;
}

MapPicture blankPicture(const View& view) {
    QImage image(view.deviceSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw Error("There is not enough memory to draw the map.");
    image.setDevicePixelRatio(view.pixelRatio);
    image.fill(Qt::white);
    return {std::move(image), view, {}};
}

/// Runs one step for one layer. A failure is noted in the picture, and the other layers are still drawn.
void attempt(MapPicture& picture, const Layer& layer, const auto& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        const QString problem = layer.caption() + ": " + QString::fromUtf8(failure.what());
        if (!picture.problems.contains(problem)) picture.problems << problem;
    }
}

void drawLayer(MapPicture& picture, const CoordinateSystem& system, Layer& layer, const RenderOptions& options) {
    attempt(picture, layer, [&] {
        const Frame frame(picture.image, picture.view, system);
        if (auto* pixels = dynamic_cast<PixelLayer*>(&layer)) drawPixels(frame, *pixels, options.waitForServers);
        if (auto* shapes = dynamic_cast<TGIS_LayerVector*>(&layer)) drawShapes(frame, *shapes);
    });
}

void drawSelectionsAndLabels(MapPicture& picture, const CoordinateSystem& system, Layers layers, const QColor& color) {
    const Frame frame(picture.image, picture.view, system);
    std::vector<const TGIS_LayerVector*> vectors;
    for (const auto& each : layers) {
        if (const auto* layer = dynamic_cast<const TGIS_LayerVector*>(each.get())) vectors.push_back(layer);
    }
    for (const auto* layer : vectors) attempt(picture, *layer, [&] { drawSelection(frame, *layer, color); });

    const auto isLabelled = [&](const TGIS_LayerVector* layer) { return hasLabels(frame, *layer); };
    if (std::ranges::none_of(vectors, isLabelled)) return;
    QPainter painter(&picture.image);
    LabelPainter labels(painter, picture.view.size);
    for (const auto* layer : vectors) attempt(picture, *layer, [&] { keepMarkersClear(frame, *layer, labels); });
    for (const auto* layer : vectors | std::views::reverse | std::views::filter(isLabelled)) {
        attempt(picture, *layer, [&] { drawLabels(frame, *layer, labels); });
    }
}

}  // namespace

const MapPicture& MapRenderer::draw(const MapDocument& map, const View& view, const RenderOptions& options,
                                    const Progress& progress) {
    std::vector<std::shared_ptr<Layer>> visible = map.layers();
    std::erase_if(visible, [](const auto& layer) { return !layer->isVisible(); });
    const Key key{view, map.coordinateSystem(), options, revisionsOf(visible)};
    if (whole_.key == key) return whole_.picture;

    ProgressMeter meter(progress, std::ssize(visible));
    const auto drawLayers = [&](MapPicture& picture, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            meter.report(std::int64_t(i));
            drawLayer(picture, key.system, *visible[i], key.options);
        }
    };

    const std::size_t cached = std::ranges::find_if_not(visible, &Layer::cachedPaint) - visible.begin();
    Key baseKey = key;
    baseKey.revisions.resize(cached);
    if (base_.key != baseKey) {
        MapPicture base = blankPicture(key.view);
        drawLayers(base, 0, cached);
        base_ = {baseKey, std::move(base)};
    }
    MapPicture whole = base_.picture;
    drawLayers(whole, cached, visible.size());
    drawSelectionsAndLabels(whole, key.system, visible, key.options.selectionColor);
    whole_ = {key, std::move(whole)};
    return whole_.picture;
}

}  // namespace mappack
