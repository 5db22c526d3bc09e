#pragma once

#include <QFutureWatcher>

#include "mappack/model/layer_pixel.h"

namespace mappack {

class RasterSource;

/// Web tiles, a WMS or a WMTS, as the Storage of its connection file (".ttkwp") says.
class WebLayer : public PixelLayer {
public:
    /// Only a WMTS needs its server here. Throws an `Error` that names the file.
    explicit WebLayer(const QString& connectionFile);

    QString className() const override { return "WebLayer"; }
    Extent extent() const override;
    PixelPatch read(const PixelWindow& window) override;
    /// Loads in the background, and needs an event loop. Throws while the last load of this window has failed.
    PixelPatch readAtHand(const PixelWindow& window) override;

private:
    struct Load {
        PixelWindow window;
        PixelPatch patch;
        QString failure;
    };

    void startLoading(const PixelWindow& window);
    void finishLoading();

    /// Shared with a running load, which may outlive the layer.
    std::shared_ptr<RasterSource> source_;
    Load loaded_;
    bool loading_ = false;
    QFutureWatcher<Load> watcher_;
};

}  // namespace mappack
