#pragma once

#include <array>
#include <mutex>
#include <optional>

#include "mappack/formats/gdal_support.h"
#include "mappack/model/layer_pixel.h"

namespace mappack {

/// A picture that GDAL reads, seen north-up and in colour: grey values are stretched, and cells without data are
/// transparent. Any thread may use it; reads take turns.
class RasterSource {
public:
    struct Request {
        /// What GDAL opens: a path or a service description.
        QString address;
        /// The only drivers that may open it.
        std::vector<const char*> drivers;
        /// The server's name; empty for a file.
        QString host = {};
    };

    /// Throws `Error`.
    explicit RasterSource(Request request);

    const Extent& extent() const { return extent_; }
    /// None if the data do not say.
    const CoordinateSystem& coordinateSystem() const { return system_; }

    /// Never enlarges: a window with more pixels than the source has there gets the source's own. Throws `Error`.
    PixelPatch read(const PixelWindow& window);
    /// Throws `Error` if the first or the last row cannot be read, as in a file that was cut short.
    void checkComplete();

private:
    bool isRemote() const { return !request_.host.isEmpty(); }
    [[noreturn]] void fail() const;
    void place();
    void chooseBands();
    std::vector<float> readCells(const QRectF& cells, QSize size);
    QRgb colorOf(const float* values) const;

    Request request_;
    std::mutex mutex_;
    GdalDataset original_;  ///< Set when `dataset_` is a north-up view of it.
    GdalDataset dataset_;
    QSize size_;
    Extent extent_;
    CoordinateSystem system_;
    std::vector<int> bands_;  ///< One or three of colour, then perhaps one of opacity.
    int colorBands_ = 1;
    std::vector<QRgb> palette_;
    std::optional<float> noData_;
    std::array<double, 2> range_{0, 255};
};

}  // namespace mappack
