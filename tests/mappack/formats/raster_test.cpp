#include <gdal.h>
#include <gdal_utils.h>
#include <gmock/gmock.h>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QUrlQuery>
#include <future>

#include "mappack/formats/gdal_support.h"
#include "mappack/formats/open_layer.h"
#include "mappack/model/error.h"
#include "mappack/model/layer_pixel.h"
#include "tests/support/folders.h"
#include "tests/support/http_server.h"

namespace mappack {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr QRgb kRed = 0xffff0000, kBlue = 0xff0000ff;
constexpr double kEdge = 20037508.342789244;

/// Blue, with a red top left quarter.
QImage quartered(int side = 64) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kBlue);
    QPainter(&image).fillRect(0, 0, side / 2, side / 2, kRed);
    return image;
}

std::string encoded(const QImage& image, const char* format = "PNG") {
    QBuffer buffer;
    image.save(&buffer, format, 100);
    return buffer.data().toStdString();
}

QRgb colorAt(const PixelPatch& patch, Point at) {
    return patch.image.pixel(int((at.x - patch.extent.xmin) / patch.extent.width() * patch.image.width()),
                             int((patch.extent.ymax - at.y) / patch.extent.height() * patch.image.height()));
}

QRgb colorAt(PixelLayer& layer, Point at) { return colorAt(layer.read({layer.extent(), {256, 256}}), at); }

class Rasters : public testing::Test {
protected:
    QString path(const std::string& name) const { return QString::fromStdString(folder.path() / name); }
    void write(const std::string& name, const std::string& content) { os::writeFile(folder.path() / name, content); }
    std::shared_ptr<PixelLayer> open(const std::string& name) {
        return std::dynamic_pointer_cast<PixelLayer>(openLayer(path(name)));
    }
    std::shared_ptr<PixelLayer> openWeb(const std::string& storage, const std::string& url,
                                        const std::string& more = "") {
        write("web.ttkwp", "[TatukGIS Layer]\nStorage=" + storage + "\nUrl=" + url + "\n" + more);
        return open("web.ttkwp");
    }
    /// Makes `name` from the quartered picture, as gdal_translate would.
    void translate(const std::string& name, const char* arguments) {
        startGdal();
        write("source.png", encoded(quartered()));
        const GdalDataset source(GDALOpen(qUtf8Printable(path("source.png")), GA_ReadOnly));
        QByteArrayList words = QByteArray(arguments).split(' ');
        std::vector<char*> list;
        for (QByteArray& word : words) list.push_back(word.data());
        list.push_back(nullptr);
        GDALTranslateOptions* options = GDALTranslateOptionsNew(list.data(), nullptr);
        EXPECT_TRUE(GdalDataset(GDALTranslate(qUtf8Printable(path(name)), source.get(), options, nullptr)));
        GDALTranslateOptionsFree(options);
    }

    test::TemporaryFolder folder;
};

TEST_F(Rasters, EveryKindLiesWhereItsGeoreferencingSays) {
    translate("a.tif", "-a_srs EPSG:4269 -a_ullr 10 50 26 34");
    translate("store.sqlite",
              "-of GPKG -a_srs EPSG:4269 -a_ullr 10 50 26 34 -co RASTER_TABLE=photo -co TILE_FORMAT=PNG");
    write("b.ttkps", "[TatukGIS Layer]\nDialect=SQLITE\nStorage=PixelStore2\nSqlite=store.sqlite\nLayer=photo\n");
    write("c.JPG", encoded(quartered(), "JPEG"));
    write("c.bmp", encoded(quartered(), "BMP"));
    write("c.png", encoded(quartered().convertToFormat(QImage::Format_Indexed8)));
    write("c.wld", "0.25\n0\n0\n-0.25\n10.125\n49.875\n");
    write("c.prj", CoordinateSystem::fromEpsg(4269).esriWkt().toStdString());
    for (const std::string name : {"a.tif", "b.ttkps", "c.JPG", "c.bmp", "c.png"}) {
        SCOPED_TRACE(name);
        const auto layer = open(name);
        EXPECT_EQ(layer->extent(), (Extent{10, 34, 26, 50}));
        EXPECT_EQ(layer->coordinateSystem().epsg(), 4269);
        EXPECT_GT(qRed(colorAt(*layer, {12, 48})), 250);
        EXPECT_GT(qBlue(colorAt(layer->read({{11, 35, 17, 49}, {3, 7}}), {12, 36})), 250);
    }
}

TEST_F(Rasters, TurnedUnplacedAndMeasuredPicturesShowSensibly) {
    write("plain.png", encoded(quartered()));
    EXPECT_EQ(colorAt(*open("plain.png"), {10, 54}), kRed);

    write("plain.pgw", "1\n1\n1\n-1\n1\n0\n");
    const auto turned = open("plain.png");
    EXPECT_EQ(colorAt(*turned, {20, 0}), kRed);
    EXPECT_EQ(colorAt(*turned, {100, 0}), kBlue);
    EXPECT_EQ(colorAt(*turned, {5, 55}), 0u);

    translate("heights.tif", "-b 1 -ot Float32 -scale 0 255 -400 8000");
    EXPECT_EQ(colorAt(*open("heights.tif"), {10, 54}), 0xffffffff);
    EXPECT_EQ(colorAt(*open("heights.tif"), {54, 10}), 0xff000000);
    translate("holed.tif", "-b 1 -a_nodata 0");
    EXPECT_EQ(colorAt(*open("holed.tif"), {54, 10}), 0u);
}

TEST_F(Rasters, ADamagedFileIsNamed) {
    translate("whole.tif", "-outsize 512 512");
    const auto firstHalf = [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); };
    const std::pair<std::string, std::string> cases[] = {
        {"cut.tif", firstHalf(os::readFile(folder.path() / "whole.tif"))},
        {"cut.png", firstHalf(encoded(quartered(512)))},
        {"cut.jpg", firstHalf(encoded(quartered(512), "JPEG"))},
        {"cut.bmp", firstHalf(encoded(quartered(512), "BMP"))},
        {"text.tif", "<VRTDataset rasterXSize='1' rasterYSize='1'><VRTRasterBand band='1'/></VRTDataset>"},
        {"store.ttkps", "Dialect=SQLITE\nStorage=PixelStore2\nSqlite=whole.tif\n"},
        {"local.ttkwp", "Storage=WEBTILES\nUrl=file:///{z}/{x}/{y}\n"},
        {"holes.ttkwp", "Storage=WEBTILES\nUrl=http://127.0.0.1/{z}\n"},
        {"where.ttkwp", "Storage=WMS\nUrl=http://127.0.0.1/\nLayer=a\nEpsg=5070\n"}};
    for (const auto& [name, content] : cases) {
        write(name, content);
        EXPECT_THAT([&] { open(name); }, ThrowsMessage<Error>(HasSubstr(name)));
    }
}

TEST_F(Rasters, TilesLoadWithoutHoldingTheCaller) {
    std::promise<void> release;
    test::HttpServer server([released = release.get_future().share()](const test::HttpRequest& request) {
        released.wait();
        if (request.target != "/2/1/0.png?a=1&b=2") return test::HttpAnswer{404};
        return test::HttpAnswer{200, encoded(quartered(256))};
    });
    const auto layer = openWeb("WebTiles", server.url("/{z}/{x}/{y}.png?a=1&b=2"));
    const PixelWindow window{{-kEdge, kEdge / 2, 0, kEdge}, {512, 256}};
    QSignalSpy changed(layer.get(), &Layer::changed);
    EXPECT_TRUE(layer->readAtHand(window).image.isNull());
    release.set_value();
    ASSERT_TRUE(changed.wait(30'000));
    const PixelPatch patch = layer->readAtHand(window);
    EXPECT_EQ(colorAt(patch, {-0.4 * kEdge, 0.9 * kEdge}), kRed);
    EXPECT_EQ(colorAt(patch, {-0.1 * kEdge, 0.9 * kEdge}), kBlue);
    EXPECT_EQ(colorAt(patch, {-0.9 * kEdge, 0.9 * kEdge}), 0u);
}

TEST_F(Rasters, AFailingServerIsNamedWithoutItsKey) {
    test::HttpServer server([](const test::HttpRequest&) { return test::HttpAnswer{403, "no"}; });
    const auto failsDiscreetly = ThrowsMessage<Error>(AllOf(HasSubstr("127.0.0.1"), Not(HasSubstr("secret"))));
    const auto layer = openWeb("WEBTILES", server.url("/{z}/{x}/{y}?key=secret"));
    const PixelWindow window{layer->extent(), {256, 256}};
    QSignalSpy changed(layer.get(), &Layer::changed);
    layer->readAtHand(window);
    ASSERT_TRUE(changed.wait(30'000));
    EXPECT_THAT([&] { layer->readAtHand(window); }, failsDiscreetly);
    EXPECT_THAT([&] { openWeb("WMTS", server.url("/capabilities?key=secret")); }, failsDiscreetly);
}

TEST_F(Rasters, AWmsIsAskedForThePlaceInView) {
    test::HttpServer server([](const test::HttpRequest& request) {
        const QUrlQuery query(QUrl(QString::fromStdString(request.target).toLower()));
        if (query.queryItemValue("layers") != "main roads" || query.queryItemValue("crs") != "epsg:4326") {
            return test::HttpAnswer{400};
        }
        const QStringList box = query.queryItemValue("bbox").split(',');
        const double south = box[0].toDouble(), north = box[2].toDouble();
        QImage image(query.queryItemValue("width").toInt(), query.queryItemValue("height").toInt(),
                     QImage::Format_RGB32);
        image.fill(kBlue);
        QPainter(&image).fillRect(
            QRectF(0, 0, image.width(), std::max(0.0, north - 45) / (north - south) * image.height()), kRed);
        return test::HttpAnswer{200, encoded(image)};
    });
    const auto layer = openWeb("WMS", server.url("/wms?"), "Layer=main roads\nEpsg=4326\nVersion=1.3.0\n");
    const PixelPatch patch = layer->read({{-100, 40, -90, 50}, {200, 200}});
    EXPECT_EQ(colorAt(patch, {-95, 45.5}), kRed);
    EXPECT_EQ(colorAt(patch, {-95, 44.5}), kBlue);
}

TEST_F(Rasters, AWmtsIsReadByItsCapabilities) {
    test::HttpServer server([](const test::HttpRequest& request) {
        if (request.target == "/tiles/0/0/0.png") return test::HttpAnswer{200, encoded(quartered(256))};
        return test::HttpAnswer{200, R"(<Capabilities xmlns="http://www.opengis.net/wmts/1.0"><Contents>
            <Layer><Identifier>base</Identifier><Style><Identifier>plain</Identifier></Style>
              <TileMatrixSetLink><TileMatrixSet>world</TileMatrixSet></TileMatrixSetLink>
              <ResourceURL format="image/png" resourceType="tile" template="http://)" +
                                         request.headers.at("host") +
                                         R"(/tiles/{TileMatrix}/{TileRow}/{TileCol}.png"/></Layer>
            <TileMatrixSet><Identifier>world</Identifier><SupportedCRS>urn:ogc:def:crs:EPSG::3857</SupportedCRS>
              <TileMatrix><Identifier>0</Identifier><ScaleDenominator>559082264.029</ScaleDenominator>
                <TopLeftCorner>-20037508.3428 20037508.3428</TopLeftCorner><TileWidth>256</TileWidth>
                <TileHeight>256</TileHeight><MatrixWidth>1</MatrixWidth><MatrixHeight>1</MatrixHeight></TileMatrix>
            </TileMatrixSet></Contents></Capabilities>)"};
    });
    const auto layer = openWeb("WMTS", server.url("/capabilities.xml"), "Layer=base\n");
    EXPECT_TRUE(layer->coordinateSystem().isWebMercator());
    EXPECT_EQ(colorAt(*layer, {-1e7, 1e7}), kRed);
    EXPECT_EQ(colorAt(*layer, {1e7, 1e7}), kBlue);
}

}  // namespace
}  // namespace mappack
