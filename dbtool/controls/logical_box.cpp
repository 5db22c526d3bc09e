#include "dbtool/controls/logical_box.h"

#include <QPainter>

namespace dbtool {
namespace {

QRectF shrunk(const QRectF& box, int by) { return box.adjusted(by, by, -by, -by); }

void drawMark(QPainter& painter, const QRectF& box, TVkBooleanBox style) {
    const bool red = style == bbFillBoxRed || style == bbRButtonRed || style == bbDotRed;
    const QColor colour = red ? QColor(Qt::red) : painter.pen().color();
    painter.setPen(QPen(colour, 2));
    if (style == bbCheckBox) {
        const QRectF cross = shrunk(box, 3);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    } else if (style == bbCheckMark) {
        painter.drawPolyline(QPolygonF({{box.left() + 2, box.top() + box.width() / 2},
                                        {box.left() + box.width() / 3, box.bottom() - 2},
                                        {box.right() - 2, box.top()}}));
    } else if (style == bbFillBox || style == bbFillBoxRed) {
        painter.fillRect(shrunk(box, 1), colour);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(shrunk(box, 2));
    }
}

}  // namespace

void drawLogicalBox(QPainter& painter, const QRect& cell, TVkBooleanBox style, bool value) {
    const int side = std::min(cell.width(), cell.height());
    const int left = cell.left() + (cell.width() - side) / 2;
    const QRectF square(left, cell.top(), side, side);
    // A line one pixel wide is sharp only along the middle of the pixels.
    const QRectF box = shrunk(square, 2).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (style == bbCheckBox || style == bbFillBox || style == bbFillBoxRed) painter.drawRect(box);
    if (style == bbRButton || style == bbRButtonRed) painter.drawEllipse(box);
    if (value) drawMark(painter, box, style);
    painter.restore();
}

}  // namespace dbtool
