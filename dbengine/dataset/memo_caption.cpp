#include "dbengine/dataset/memo_caption.h"

namespace dbengine {

std::optional<CaptionPlace> PlaceMemoCaption(const ControlBounds& label, TVkCaptionPosType position,
                                             const ControlBounds& memo) {
    constexpr int gap = 4;
    const int above = memo.top - label.height - gap;
    const int below = memo.top + memo.height + gap;
    const int flushRight = memo.left + memo.width - label.width;
    // Unlike a division, the shift rounds down for a label that is wider than the memo.
    const int centred = memo.left + ((memo.width - label.width) >> 1);
    switch (position) {
        case cpLeft: return CaptionPlace{memo.left - label.width - gap, memo.top + gap, dataset::taRightJustify};
        case cpRight: return CaptionPlace{memo.left + memo.width + gap, memo.top + gap, dataset::taLeftJustify};
        case cpTopLeft: return CaptionPlace{memo.left, above, dataset::taLeftJustify};
        case cpTopRight: return CaptionPlace{flushRight, above, dataset::taRightJustify};
        case cpTopCenter: return CaptionPlace{centred, above, dataset::taCenter};
        case cpBottomLeft: return CaptionPlace{memo.left, below, dataset::taLeftJustify};
        case cpBottomRight: return CaptionPlace{flushRight, below, dataset::taRightJustify};
        case cpBottomCenter: return CaptionPlace{centred, below, dataset::taCenter};
        default: return std::nullopt;
    }
}

}  // namespace dbengine
