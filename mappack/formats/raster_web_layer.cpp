#include "mappack/formats/raster_web_layer.h"

#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <cmath>

#include "mappack/formats/connection_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/raster_source.h"

namespace mappack {
namespace {

constexpr double kMercatorEdge = 20037508.342789244;
constexpr Extent kMercatorWorld{-kMercatorEdge, -kMercatorEdge, kMercatorEdge, kMercatorEdge};
constexpr int kDefaultTileLevel = 19;
constexpr int kHighestTileLevel = 22;
/// The longer side of the picture that a WMS is taken to be: 15 cm a pixel for the whole world.
constexpr double kWmsPixels = 1 << 28;

QString element(const QString& name, const QString& content) {
    return QString("<%1>%2</%1>").arg(name, content.toHtmlEscaped());
}

QString element(const QString& name, double number) { return element(name, QString::number(number, 'g', 17)); }

QString connectionOptions() {
    return element("UserAgent", "QRNGIS") + element("Timeout", 10) + element("MaxConnections", 6) +
           element("ZeroBlockHttpCodes", "204,404");
}

QString corners(const Extent& extent) {
    return element("UpperLeftX", extent.xmin) + element("UpperLeftY", extent.ymax) +
           element("LowerRightX", extent.xmax) + element("LowerRightY", extent.ymin);
}

[[noreturn]] void refuse(const QString& key, const QString& expected) {
    throw Error(QString("Its %1 must be %2.").arg(key, expected));
}

QString valueOr(const ConnectionFile& file, const QString& key, const QString& usual) {
    return file.value(key).isEmpty() ? usual : file.value(key);
}

QString tilesDescription(const ConnectionFile& file, QString url) {
    for (const QString part : {"{z}", "{x}", "{y}"}) {
        if (!url.contains(part)) refuse("Url", "an address with {z}, {x} and {y}");
        url.replace(part, '$' + part);
    }
    bool ok = false;
    const int level = valueOr(file, "MaxLevel", QString::number(kDefaultTileLevel)).toInt(&ok);
    if (!ok || level < 0 || level > kHighestTileLevel) refuse("MaxLevel", "a number from 0 to 22");
    return "<GDAL_WMS><Service name=\"TMS\">" + element("ServerUrl", url) + "</Service><DataWindow>" +
           corners(kMercatorWorld) + element("TileLevel", level) + element("TileCountX", 1) + element("TileCountY", 1) +
           element("YOrigin", "top") + "</DataWindow>" + element("Projection", "EPSG:3857") +
           element("BlockSizeX", 256) + element("BlockSizeY", 256) + element("BandsCount", 4) + connectionOptions() +
           "</GDAL_WMS>";
}

Extent wmsExtent(const ConnectionFile& file, const CoordinateSystem& system) {
    if (file.value("Extent").isEmpty() && system.isWebMercator()) return kMercatorWorld;
    if (file.value("Extent").isEmpty() && system.isGeographic()) return {-180, -90, 180, 90};
    const QStringList numbers = file.required("Extent").split(',');
    const auto at = [&](int index) { return numbers.value(index).toDouble(); };
    const Extent extent{at(0), at(1), at(2), at(3)};
    if (numbers.size() != 4 || !(extent.width() > 0 && extent.height() > 0)) {
        refuse("Extent", "xmin,ymin,xmax,ymax");
    }
    return extent;
}

QString wmsDescription(const ConnectionFile& file, const QString& url) {
    const int epsg = valueOr(file, "Epsg", "3857").toInt();
    const CoordinateSystem system = CoordinateSystem::fromEpsg(epsg);
    if (!system.isKnown()) refuse("Epsg", "a known EPSG code");
    const Extent extent = wmsExtent(file, system);
    const double pixelsPerUnit = kWmsPixels / std::max(extent.width(), extent.height());
    const QString version = valueOr(file, "Version", "1.1.1");
    const bool latitudeFirst = version >= "1.3" && system.isGeographic();
    return "<GDAL_WMS><Service name=\"WMS\">" + element("Version", version) + element("ServerUrl", url) +
           element(version >= "1.3" ? "CRS" : "SRS", "EPSG:" + QString::number(epsg)) +
           element("BBoxOrder", latitudeFirst ? "yxYX" : "xyXY") +
           element("ImageFormat", valueOr(file, "Format", "image/png")) + element("Transparent", "TRUE") +
           element("Layers", QString(QUrl::toPercentEncoding(file.required("Layer"), ",:"))) +
           "</Service><DataWindow>" + corners(extent) + element("SizeX", std::round(extent.width() * pixelsPerUnit)) +
           element("SizeY", std::round(extent.height() * pixelsPerUnit)) + "</DataWindow>" + element("BandsCount", 4) +
           connectionOptions() + "</GDAL_WMS>";
}

QString wmtsDescription(const ConnectionFile& file, const QString& url) {
    return "<GDAL_WMTS>" + element("GetCapabilitiesUrl", url) + element("Layer", file.value("Layer")) +
           element("TileMatrixSet", file.value("TileMatrixSet")) + connectionOptions() + "</GDAL_WMTS>";
}

RasterSource::Request requestOf(const ConnectionFile& file) {
    const QString storage = file.required("Storage").toUpper();
    const QString url = file.required("Url");
    const QUrl server(url);
    if ((server.scheme() != "http" && server.scheme() != "https") || server.host().isEmpty())
        refuse("Url", "an http or https address");
    if (storage == "WEBTILES") return {tilesDescription(file, url), {"WMS"}, server.host()};
    if (storage == "WMS") return {wmsDescription(file, url), {"WMS"}, server.host()};
    if (storage == "WMTS") return {wmtsDescription(file, url), {"WMTS"}, server.host()};
    refuse("Storage", "WEBTILES, WMS or WMTS");
}

}  // namespace

WebLayer::WebLayer(const QString& connectionFile) {
    source_ = namingFile("open", connectionFile,
                         [&] { return std::make_shared<RasterSource>(requestOf(ConnectionFile(connectionFile))); });
    setPath(connectionFile);
    setCoordinateSystem(source_->coordinateSystem());
    connect(&watcher_, &QFutureWatcherBase::finished, this, &WebLayer::finishLoading);
}

Extent WebLayer::extent() const { return source_->extent(); }

PixelPatch WebLayer::read(const PixelWindow& window) { return source_->read(window); }

PixelPatch WebLayer::readAtHand(const PixelWindow& window) {
    if (loaded_.window != window && !loading_) startLoading(window);
    if (loaded_.window == window && !loaded_.failure.isEmpty()) throw Error(loaded_.failure);
    return loaded_.patch;
}

void WebLayer::startLoading(const PixelWindow& window) {
    loading_ = true;
    auto promise = std::make_shared<QPromise<Load>>();
    promise->start();
    watcher_.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, source = source_, window] {
        Load load{window};
        try {
            load.patch = source->read(window);
        } catch (const std::exception& failure) {
            load.failure = QString::fromUtf8(failure.what());
        }
        promise->addResult(std::move(load));
        promise->finish();
    });
}

// The redraw that this causes asks for the window that is wanted by then.
void WebLayer::finishLoading() {
    loading_ = false;
    loaded_ = watcher_.result();
    notifyChanged();
}

}  // namespace mappack
