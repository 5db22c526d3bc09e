#include "mappack/render/label_painter.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace mappack {
namespace {

constexpr double kCell = 3;
constexpr double kGap = 2;
constexpr double kLeastLegibleSize = 11;
constexpr double kDefaultWidth = 160;
constexpr double kOverhang = 1.15;
constexpr QSizeF kShortestLabel(14, 12);
constexpr qsizetype kLongestText = 400;

/// Breaks the text into centred lines and returns the rectangle that they fill.
QRectF setLines(QTextLayout& layout, QFont font, double fontSize, double width) {
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    layout.setFont(font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QRectF box;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, box.height()});
        box |= line.naturalTextRect();
    }
    layout.endLayout();
    return box;
}

void paintWithHalo(QPainter& painter, const QTextLayout& layout, QPointF origin, const QColor& color) {
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const auto paintAt = [&](QPointF offset) {
        for (const QGlyphRun& run : runs) painter.drawGlyphRun(origin + offset, run);
    };
    painter.setPen(color.lightness() > 170 ? QColor(0, 0, 0, 130) : QColor(255, 255, 255, 170));
    for (const double dx : {-1, 0, 1}) {
        for (const double dy : {-1, 0, 1}) paintAt({dx, dy});
    }
    painter.setPen(color);
    paintAt({});
}

}  // namespace

LabelPainter::LabelPainter(QPainter& painter, QSizeF size)
    : painter_(painter),
      bounds_({}, size),
      columns_(int(size.width() / kCell) + 1),
      taken_(std::size_t(columns_) * (int(size.height() / kCell) + 1)) {}

bool LabelPainter::mayFit(const Anchor& anchor) const { return findPlace(kShortestLabel, anchor).has_value(); }

std::optional<QRectF> LabelPainter::paint(const QString& text, const LabelParams& params, const Anchor& anchor) {
    QString lines = text.left(kLongestText).trimmed();
    lines.replace("<br>", "\n", Qt::CaseInsensitive).replace('\n', QChar::LineSeparator);
    if (lines.isEmpty()) return std::nullopt;

    QFont font = painter_.font();
    font.setBold(params.bold);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    const double fontSize = params.fontSize.pixels(kDefaultFontSize);
    const double widest = params.width.pixels(kDefaultWidth);
    const double width = anchor.room > 0 ? std::min(widest, anchor.room) : widest;
    QTextLayout layout(lines);
    QRectF box = setLines(layout, font, fontSize, width);
    if (const double tallest = params.height.pixels(box.height()); box.height() > tallest) {
        const double legible = std::min(fontSize, kLeastLegibleSize);
        box = setLines(layout, font, std::max(fontSize * tallest / box.height(), legible), width);
    }

    const std::optional<QRectF> place = findPlace(box.size(), anchor);
    if (!place) return std::nullopt;
    take(place->adjusted(-kGap, 0, kGap, 0));
    paintWithHalo(painter_, layout, (place->topLeft() - box.topLeft()).toPoint(), params.color);
    return place;
}

std::optional<QRectF> LabelPainter::findPlace(QSizeF size, const Anchor& anchor) const {
    if (anchor.room > 0 && size.width() > anchor.room * kOverhang) return std::nullopt;
    const auto freeAt = [&](QPointF offset) -> std::optional<QRectF> {
        QRectF box({}, size);
        box.moveCenter(anchor.at + offset);
        return isFree(box) ? std::optional(box) : std::nullopt;
    };
    if (anchor.clearance == 0) {
        for (const double lines : {0.0, -0.8, 0.8, -1.2, 1.2}) {
            const double shift = lines * size.height();
            if (anchor.room > 0 && std::abs(shift) * 3 > anchor.room) break;
            if (const auto box = freeAt({0, shift})) return box;
        }
        return std::nullopt;
    }
    const QPointF turned(anchor.side.y(), -anchor.side.x());
    for (const QPointF& side : {anchor.side, -anchor.side, turned, -turned}) {
        const double halfSize = (std::abs(side.x()) * size.width() + std::abs(side.y()) * size.height()) / 2;
        if (const auto box = freeAt(side * (std::max(anchor.clearance, kCell) + kGap + halfSize))) return box;
    }
    return std::nullopt;
}

void LabelPainter::keepClear(QPointF at, double radius) {
    const double inner = std::max(radius - kCell, 0.1);
    if (bounds_.contains(at)) take({at - QPointF(inner, inner), at + QPointF(inner, inner)});
}

QRect LabelPainter::cellsOf(const QRectF& box) const {
    const QRectF inside = box & bounds_;
    return {QPoint(int(inside.left() / kCell), int(inside.top() / kCell)),
            QPoint(int(inside.right() / kCell), int(inside.bottom() / kCell))};
}

bool LabelPainter::isFree(const QRectF& box) const {
    if (!bounds_.contains(box)) return false;
    const QRect cells = cellsOf(box);
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) {
            if (taken_[std::size_t(row) * columns_ + column]) return false;
        }
    }
    return true;
}

void LabelPainter::take(const QRectF& box) {
    const QRect cells = cellsOf(box);
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        std::fill_n(taken_.begin() + std::ptrdiff_t(row) * columns_ + cells.left(), cells.width(), true);
    }
}

}  // namespace mappack
