#pragma once

#include <optional>

#include "platform/dataset/field.h"

namespace dbengine {

enum TVkCaptionPosType {
    cpLeft,
    cpRight,
    cpTopLeft,
    cpTopRight,
    cpBottomLeft,
    cpBottomRight,
    cpDetached,
    cpTopCenter,
    cpBottomCenter,
};

struct ControlBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct CaptionPlace {
    int left = 0;
    int top = 0;
    dataset::TAlignment alignment = dataset::taLeftJustify;

    bool operator==(const CaptionPlace&) const = default;
};

/// Where a label of this size goes beside `memo`; none for `cpDetached`, which leaves it where it is.
std::optional<CaptionPlace> PlaceMemoCaption(const ControlBounds& label, TVkCaptionPosType position,
                                             const ControlBounds& memo);

}  // namespace dbengine
