#include "mappack/render/map_renderer.h"

#include <gmock/gmock.h>

#include <QPainter>
#include <random>

#include "mappack/model/error.h"
#include "mappack/model/layer_pixel.h"
#include "mappack/render/label_painter.h"

namespace mappack {
namespace {

constexpr QRgb kWhite = 0xffffffff, kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

/// A blue layer that counts its reads, or fails them.
struct ProbeLayer : PixelLayer {
    QString className() const override { return "ProbeLayer"; }
    Extent extent() const override { return {0, 0, 100, 100}; }
    PixelPatch read(const PixelWindow&) override {
        if (++reads; broken) throw Error("it is broken");
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(kBlue);
        return {extent(), image};
    }

    int reads = 0;
    bool broken = false;
};

class MapRendering : public testing::Test {
protected:
    TGIS_LayerVector& addLayer(const Geometry& geometry, QRgb color) {
        auto& layer = map.add(std::make_shared<TGIS_LayerVector>("layer"));
        layer.addShape(geometry);
        layer.editStyle([&](Style& style) { style.area.color = style.line.color = style.marker.color = color; });
        return layer;
    }

    const QImage& image() { return renderer.draw(map, view).image; }
    QRgb colorAt(Point point) {
        const QPointF at = view.toScreen(point) * view.pixelRatio;
        return image().pixel(int(at.x()), int(at.y()));
    }
    QRect inked() {
        QRect box;
        const QImage& picture = image();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != kWhite) box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    MapDocument map;
    MapRenderer renderer;
    View view = View::fitting({0, 0, 100, 100}, {200, 200});
};

TEST_F(MapRendering, FollowsOrderVisibilityAndSelection) {
    auto& lower = addLayer(Geometry::rectangle({10, 10, 60, 60}), kRed);
    auto& upper = addLayer(Geometry::rectangle({40, 40, 90, 90}), kGreen);
    EXPECT_EQ(colorAt({20, 20}), kRed);
    EXPECT_EQ(colorAt({50, 50}), kGreen);
    EXPECT_EQ(colorAt({20, 80}), kWhite);
    map.setZOrder(lower, 0);
    EXPECT_EQ(colorAt({50, 50}), kRed);
    lower.setVisible(false);
    EXPECT_EQ(colorAt({50, 50}), kGreen);
    upper.setSelected(1, true);
    EXPECT_GT(qBlue(colorAt({50, 50})), 80);
    upper.deleteShape(1);
    EXPECT_TRUE(inked().isEmpty());
}

TEST_F(MapRendering, ALayerIsTransparentAsAWhole) {
    auto& layer = addLayer(Geometry::rectangle({10, 10, 60, 60}), kRed);
    layer.addShape(Geometry::rectangle({40, 40, 90, 90}));
    layer.editStyle([](Style& style) { style.transparency = 60; });
    EXPECT_NEAR(qGreen(colorAt({20, 20})), 153, 2);
    EXPECT_EQ(colorAt({50, 50}), colorAt({20, 20}));
}

TEST_F(MapRendering, ColoursByClassAlsoFromText) {
    auto& layer = addLayer(Geometry::point({10, 50}), kBlue);
    layer.addField({"RATE", FieldType::String});
    layer.setValue(layer.addShape(Geometry::point({30, 50})), "RATE", "3.99");
    layer.setValue(layer.addShape(Geometry::point({50, 50})), "RATE", "4");
    layer.editStyle([](Style& style) { style.classification = {"rate", "", {{4, kRed}, {9, kGreen}}}; });
    EXPECT_EQ(colorAt({10, 50}), kBlue);
    EXPECT_EQ(colorAt({30, 50}), kRed);
    EXPECT_EQ(colorAt({50, 50}), kGreen);
}

TEST_F(MapRendering, SizesAreLogicalPixelsOnAnyScreen) {
    addLayer(Geometry::point({50, 50}), kRed).editStyle([](Style& style) {
        style.marker = {kRed, MarkerStyle::Box, "SIZE:15pt", kRed, 0};
    });
    EXPECT_EQ(inked(), QRect(90, 90, 20, 20));
    view.pixelRatio = 2;
    EXPECT_EQ(inked(), QRect(180, 180, 40, 40));
    view.centre.x += 52;
    EXPECT_EQ(inked(), QRect(0, 180, 12, 40)) << "a marker whose point is out of sight";
}

TEST_F(MapRendering, TinyAndHugeShapesShow) {
    auto& layer = addLayer(Geometry::rectangle({50.1, 50.1, 50.11, 50.11}), kRed);
    EXPECT_EQ(inked().size(), QSize(1, 1));
    layer.addShape(Geometry::rectangle({-1e300, -1e300, 1e300, 1e300}));
    EXPECT_EQ(colorAt({10, 10}), kRed);
}

TEST_F(MapRendering, AScratchLayerIsDrawnOverTheKeptPicture) {
    auto& probe = map.add(std::make_shared<ProbeLayer>());
    auto& scratch = addLayer(Geometry::point({10, 10}), kRed);
    scratch.setCachedPaint(false);
    EXPECT_EQ(colorAt({10, 10}), kRed);
    scratch.clear();
    EXPECT_EQ(colorAt({10, 10}), kBlue);
    EXPECT_EQ(probe.reads, 1);
}

TEST_F(MapRendering, AFailingLayerIsNamedAndTheOthersAreDrawn) {
    auto& probe = map.add(std::make_shared<ProbeLayer>());
    probe.setCaption("photo");
    probe.broken = true;
    addLayer(Geometry::point({10, 10}), kRed);
    EXPECT_EQ(colorAt({10, 10}), kRed);
    EXPECT_EQ(renderer.picture().problems, QStringList{"photo: it is broken"});
}

TEST_F(MapRendering, AGridIsReprojectedAndCut) {
    const CoordinateSystem mercator = CoordinateSystem::fromEpsg(3857), degrees = CoordinateSystem::wgs84();
    map.setCoordinateSystem(mercator);
    auto& grid = map.add(std::make_shared<GridLayer>("grid", degrees, Extent{0, 0, 80, 80}, 1, 8));
    grid.setValues({70, 60, 50, 40, 30, 20, 10, 0});
    grid.setCuttingPolygon(Geometry::rectangle({-10, -10, 40, 85}), degrees);
    view = View::fitting(map.extent(), {400, 400});
    const auto colorOn = [&](Point lonLat) { return colorAt(mercator.fromWgs84(lonLat)); };
    EXPECT_EQ(colorOn({20, 2}), kBlue);
    EXPECT_GT(qGreen(colorOn({20, 40})), 250);
    EXPECT_NEAR(qRed(colorOn({20, 57.5})), 128, 3);
    EXPECT_EQ(colorOn({20, 78}), kRed);
    EXPECT_EQ(colorOn({45, 40}), kWhite);
    EXPECT_EQ(colorOn({-5, 40}), kWhite);
}

TEST_F(MapRendering, ALabelLiesInsideItsAreaAndKeepsToItsScales) {
    const Geometry horseshoe =
        Geometry::polygon({{0, 0}, {100, 0}, {100, 100}, {90, 100}, {90, 5}, {30, 5}, {30, 100}, {0, 100}});
    auto& layer = addLayer(horseshoe, kWhite);
    layer.addField({"NAME", FieldType::String});
    layer.setValue(1, "NAME", "A<br>B");
    layer.editStyle([&](Style& style) {
        style.area.outlineWidth = 0;
        style.label = {.field = "NAME", .maxScaleDenominator = view.scaleDenominator({}) * 1.01};
    });
    EXPECT_TRUE(QRect(0, 0, 60, 200).contains(inked()));
    EXPECT_GT(inked().height(), 2 * inked().width());
    view.zoom *= 0.9;
    EXPECT_TRUE(inked().isEmpty());
}

TEST(LabelPainter, LabelsNeverOverlapOrLeaveThePicture) {
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    LabelPainter labels(painter, image.size());
    std::mt19937 random(1);
    std::vector<QRectF> placed;
    for (int i = 0; i < 300; ++i) {
        const QPointF at(double(random() % 300), double(random() % 200));
        const auto box = labels.paint("Label " + QString::number(i), {}, {.at = at, .clearance = i % 2 * 5.0});
        if (!box) continue;
        EXPECT_TRUE(QRectF(image.rect()).contains(*box));
        for (const QRectF& other : placed) EXPECT_FALSE(box->intersects(other));
        placed.push_back(*box);
    }
    EXPECT_GT(placed.size(), 20u);
}

}  // namespace
}  // namespace mappack
