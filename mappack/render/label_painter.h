#pragma once

#include <QRectF>
#include <optional>
#include <vector>

#include "mappack/model/style.h"

class QPainter;

namespace mappack {

/// Paints labels with a light halo, leaving out each one that would touch an earlier one or the picture's edge.
/// All measures are logical pixels.
class LabelPainter {
public:
    /// Where a label belongs.
    struct Anchor {
        QPointF at;
        /// 0 centres the label on the point; else it goes beside the point, this far away.
        double clearance = 0;
        /// The direction, of length 1, in which a place beside the point is tried first.
        QPointF side{1, 0};
        /// The label is left out when it is much wider than this; 0 for no limit.
        double room = 0;
    };

    /// `painter` must outlive this object.
    LabelPainter(QPainter& painter, QSizeF size);

    /// Keeps labels off a marker.
    void keepClear(QPointF at, double radius);
    /// A quick test that spares fetching and measuring texts: false when not even the shortest label would fit.
    bool mayFit(const Anchor& anchor) const;
    /// Returns the rectangle that the label took, if it found one.
    std::optional<QRectF> paint(const QString& text, const LabelParams& params, const Anchor& anchor);

private:
    std::optional<QRectF> findPlace(QSizeF size, const Anchor& anchor) const;
    QRect cellsOf(const QRectF& box) const;
    bool isFree(const QRectF& box) const;
    void take(const QRectF& box);

    QPainter& painter_;
    QRectF bounds_;
    int columns_;
    std::vector<bool> taken_;
};

}  // namespace mappack
