#include "mappack/formats/raster_source.h"

#include <gdalwarper.h>

#include <cmath>

#include "mappack/model/error.h"

namespace mappack {
namespace {

/// A file's window of more cells is thinned out rather than averaged, which would read all of it.
constexpr double kMostAveragedCells = 64e6;

using GeoTransform = std::array<double, 6>;

bool isNorthUp(const GeoTransform& t) { return t[1] > 0 && t[2] == 0 && t[4] == 0 && t[5] < 0; }

std::vector<QRgb> paletteOf(GDALRasterBandH band) {
    std::vector<QRgb> palette;
    const GDALColorTableH table = GDALGetRasterColorTable(band);
    for (int i = 0; table && i < GDALGetColorEntryCount(table); ++i) {
        const GDALColorEntry& entry = *GDALGetColorEntry(table, i);
        palette.push_back(qPremultiply(qRgba(entry.c1, entry.c2, entry.c3, entry.c4)));
    }
    return palette;
}

}  // namespace

RasterSource::RasterSource(Request request) : request_(std::move(request)) {
    startGdal();
    CPLErrorReset();
    request_.drivers.push_back(nullptr);
    dataset_.reset(GDALOpenEx(request_.address.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_VERBOSE_ERROR,
                              request_.drivers.data(), nullptr, nullptr));
    if (!dataset_ || GDALGetRasterCount(dataset_.get()) == 0) fail();
    chooseBands();
    place();
}

void RasterSource::fail() const {
    // GDAL's own messages about a server show addresses with their keys.
    if (isRemote()) throw Error("The server " + request_.host + " gives no map.");
    throw Error(lastGdalError("It holds no picture."));
}

void RasterSource::chooseBands() {
    const int count = GDALGetRasterCount(dataset_.get());
    colorBands_ = count >= 3 ? 3 : 1;
    for (int band = 1; band <= colorBands_; ++band) bands_.push_back(band);
    const bool hasOpacity = GDALGetRasterColorInterpretation(GDALGetRasterBand(dataset_.get(), count)) == GCI_AlphaBand;
    if (count > colorBands_ && (hasOpacity || isRemote())) bands_.push_back(count);

    const GDALRasterBandH first = GDALGetRasterBand(dataset_.get(), 1);
    if (colorBands_ == 1) palette_ = paletteOf(first);
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(first, &hasNoData);
    if (hasNoData) noData_ = float(noData);
    if (GDALGetRasterDataType(first) == GDT_Byte) return;
    range_ = {INFINITY, -INFINITY};
    for (int band = 1; band <= colorBands_; ++band) {
        double own[2] = {0, 0};
        GDALComputeRasterMinMax(GDALGetRasterBand(dataset_.get(), band), true, own);
        range_ = {std::min(range_[0], own[0]), std::max(range_[1], own[1])};
    }
}

void RasterSource::place() {
    GeoTransform t{};
    const bool placed = GDALGetGeoTransform(dataset_.get(), t.data()) == CE_None;
    if (placed ? !isNorthUp(t) : GDALGetGCPCount(dataset_.get()) > 0) {
        original_ = std::move(dataset_);
        const std::unique_ptr<GDALWarpOptions, decltype(&GDALDestroyWarpOptions)> options(GDALCreateWarpOptions(),
                                                                                          GDALDestroyWarpOptions);
        if (std::ssize(bands_) == colorBands_) {
            bands_.push_back(options->nDstAlphaBand = GDALGetRasterCount(original_.get()) + 1);
        }
        dataset_.reset(
            GDALAutoCreateWarpedVRT(original_.get(), nullptr, nullptr, GRA_NearestNeighbour, 0.125, options.get()));
        if (!dataset_ || GDALGetGeoTransform(dataset_.get(), t.data()) != CE_None) fail();
    } else if (!placed) {
        t = {0, 1, 0, double(GDALGetRasterYSize(dataset_.get())), 0, -1};
    }
    size_ = {GDALGetRasterXSize(dataset_.get()), GDALGetRasterYSize(dataset_.get())};
    extent_ = {t[0], t[3] + t[5] * size_.height(), t[0] + t[1] * size_.width(), t[3]};
    if (!std::isfinite(extent_.width() * extent_.height()) || extent_.width() * extent_.height() <= 0) fail();
    try {
        system_ = CoordinateSystem::fromWkt(GDALGetProjectionRef(dataset_.get()));
    } catch (const Error&) {
        // A system of the picture's own, with no place on the earth, is as good as none.
    }
}

void RasterSource::checkComplete() {
    for (const int row : {0, size_.height() - 1}) {
        readCells(QRectF(size_.width() - 1, row, 1, 1), {1, 1});
        // The JPEG library only warns, and fills the rest with grey.
        if (lastGdalError({}).contains("Premature end")) fail();
    }
}

PixelPatch RasterSource::read(const PixelWindow& window) {
    const double cellWidth = extent_.width() / size_.width(), cellHeight = extent_.height() / size_.height();
    const QRectF all(QPointF(), size_);
    QRectF cells =
        all & QRectF((window.extent.xmin - extent_.xmin) / cellWidth, (extent_.ymax - window.extent.ymax) / cellHeight,
                     window.extent.width() / cellWidth, window.extent.height() / cellHeight);
    if (cells.isEmpty()) return {};
    QSize size = window.size;
    if (cells.width() < size.width() && cells.height() < size.height()) {
        cells = all & cells.toAlignedRect().adjusted(-1, -1, 1, 1);
        size = cells.size().toSize();
    }

    const std::vector<float> values = readCells(cells, size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QRgb* pixel = reinterpret_cast<QRgb*>(image.bits());
    for (std::size_t i = 0; i < values.size(); i += bands_.size()) *pixel++ = colorOf(&values[i]);
    return {{extent_.xmin + cells.left() * cellWidth, extent_.ymax - cells.bottom() * cellHeight,
             extent_.xmin + cells.right() * cellWidth, extent_.ymax - cells.top() * cellHeight},
            image};
}

std::vector<float> RasterSource::readCells(const QRectF& cells, QSize size) {
    const std::scoped_lock lock(mutex_);
    CPLErrorReset();
    const bool averaged = palette_.empty() && (isRemote() || cells.width() * cells.height() < kMostAveragedCells);
    GDALRasterIOExtraArg extra{.nVersion = RASTERIO_EXTRA_ARG_CURRENT_VERSION,
                               .eResampleAlg = averaged ? GRIORA_Bilinear : GRIORA_NearestNeighbour,
                               .bFloatingPointWindowValidity = true,
                               .dfXOff = cells.x(),
                               .dfYOff = cells.y(),
                               .dfXSize = cells.width(),
                               .dfYSize = cells.height()};
    const QRect whole = cells.toAlignedRect() & QRect(QPoint(), size_);
    const int count = int(bands_.size());
    const GSpacing pixelBytes = count * GSpacing{sizeof(float)};
    std::vector<float> values(std::size_t(size.width()) * size.height() * count);
    if (GDALDatasetRasterIOEx(dataset_.get(), GF_Read, whole.x(), whole.y(), whole.width(), whole.height(),
                              values.data(), size.width(), size.height(), GDT_Float32, count, bands_.data(), pixelBytes,
                              pixelBytes * size.width(), sizeof(float), &extra) != CE_None) {
        fail();
    }
    return values;
}

QRgb RasterSource::colorOf(const float* values) const {
    const auto isMissing = [&](float value) { return std::isnan(value) || value == noData_; };
    const float opacity = std::ssize(bands_) > colorBands_ ? values[colorBands_] : 255;
    if (std::all_of(values, values + colorBands_, isMissing) || !(opacity > 0)) return 0;
    if (!palette_.empty()) return *values >= 0 && *values < float(palette_.size()) ? palette_[int(*values)] : 0;

    const auto channel = [&](int index) {
        const double share = (values[index % colorBands_] - range_[0]) / (range_[1] - range_[0]);
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and std::lround is a library call per pixel
        return share > 0 ? int(std::min(share, 1.0) * 255 + 0.5) : 0;
    };
    return qPremultiply(qRgba(channel(0), channel(1), channel(2), int(std::min(opacity + 0.5f, 255.f))));
}

}  // namespace mappack
