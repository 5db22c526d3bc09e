#pragma once

#include <QImage>
#include <QStringList>

#include "mappack/model/map_document.h"
#include "mappack/render/view.h"

namespace mappack {

struct RenderOptions {
    QColor selectionColor{0, 0, 255};
    /// Whether web layers are waited for, as for printing. Otherwise they show what is at hand.
    bool waitForServers = false;

    friend bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

/// A drawn map, on white.
struct MapPicture {
    QImage image;
    View view;
    /// A message for each layer that could not be drawn. The others were.
    QStringList problems;
};

/// Draws a map on all cores and keeps the picture. The layers below the first scratch layer (see
/// `Layer::cachedPaint`) are kept in a picture of their own, so that a change above them costs little.
class MapRenderer {
public:
    /// Draws what has changed since the last call. `progress` fires only between layers, when it may change the map.
    const MapPicture& draw(const MapDocument& map, const View& view, const RenderOptions& options = {},
                           const Progress& progress = {});
    /// What `draw` last returned; a null image before that.
    const MapPicture& picture() const { return whole_.picture; }

private:
    /// Everything that a picture depends on.
    struct Key {
        View view;
        CoordinateSystem system;
        RenderOptions options;
        std::vector<std::uint64_t> revisions;

        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Stage {
        std::optional<Key> key;
        MapPicture picture;
    };

    Stage base_;
    Stage whole_;
};

}  // namespace mappack
