#include <qdrawutil.h>

#include <QStyleOptionFocusRect>

#include "dbtool/controls/delete_mark.h"
#include "dbtool/controls/grid.h"

namespace dbtool {
namespace {

void drawText(QPainter& painter, const QRect& cell, const ColumnLook& look, const QString& text) {
    painter.setFont(*look.Font);
    painter.drawText(cell.adjusted(2, 0, -3, 0), static_cast<int>(toQt(*look.Alignment)) | Qt::TextSingleLine, text);
}

void drawFixedCell(QPainter& painter, const QRect& cell, const QColor& colour, const QPalette& palette) {
    painter.fillRect(cell, colour);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
}

}  // namespace

void TVkGrid::DrawCell(QPainter& painter, int column, int row, const QRect& cell) {
    if (column >= std::ssize(shown_)) return;
    painter.save();
    if (row < 0) {
        drawTitle(painter, column, cell);
    } else if (column < 0) {
        drawIndicator(painter, row, cell);
    } else {
        drawDataCell(painter, column, row, cell);
    }
    painter.restore();
}

TColorMap TVkGrid::colorsOf(int column, int row) const {
    const QColor fixed = palette().color(QPalette::Button);
    TColorMap colors{
        .IndicatorColor = fixed,
        .CellColor = column < 0 ? fixed : *shown_[column].Cells.Color,
        .CellTextColor = column < 0 ? palette().color(QPalette::ButtonText) : *shown_[column].Cells.FontColor,
        .HiliteColor = palette().color(QPalette::Highlight),
        .HiliteTextColor = palette().color(QPalette::HighlightedText),
        .DeletedColor = Qt::red,
        .DeletedTextColor = palette().color(QPalette::Text)};
    if (OnChangeColorsEvent && row < link_.RecordCount()) {
        const dataset::TDataLink::RowScope onRow(link_, row);
        OnChangeColorsEvent(row, colors);
    }
    return colors;
}

void TVkGrid::drawTitle(QPainter& painter, int column, const QRect& cell) const {
    const ColumnLook& look = shown_[column].Title;
    const bool depressed = column == FDepressedLabel;
    drawFixedCell(painter, cell, depressed ? look.Color->darker(112) : *look.Color, palette());
    if (depressed) qDrawShadePanel(&painter, cell, palette(), true, 2);
    painter.setPen(*look.FontColor);
    drawText(painter, cell.adjusted(2, 0, 0, 0), look, shown_[column].titleCaption());
}

/// The active row has an arrow, an I-beam while it is edited, and a star while it is new.
void TVkGrid::drawIndicator(QPainter& painter, int row, const QRect& cell) const {
    const TColorMap colors = colorsOf(-1, row);
    drawFixedCell(painter, cell, colors.IndicatorColor, palette());
    if (!DataSet() || row != Row()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QPointF(cell.center()) + QPointF(0.5, 0.5));
    painter.setPen(colors.CellTextColor);
    painter.setBrush(colors.CellTextColor);
    if (DataSet()->State() == dataset::dsEdit) {
        painter.drawLines(QList<QLine>{{-2, -5, 2, -5}, {0, -5, 0, 5}, {-2, 5, 2, 5}});
    } else if (DataSet()->State() == dataset::dsInsert) {
        painter.drawLines(QList<QLine>{{0, -5, 0, 5}, {-4, -2, 4, 2}, {-4, 2, 4, -2}});
    } else {
        painter.drawPolygon(QPolygon({{-2, -4}, {3, 0}, {-2, 4}}));
    }
}

void TVkGrid::drawDataCell(QPainter& painter, int column, int row, const QRect& cell) const {
    const TColorMap colors = colorsOf(column, row);
    if (row >= link_.RecordCount()) return painter.fillRect(cell, colors.CellColor);
    const bool current = row == Row() && column == col_;
    const dataset::TDataLink::RowScope onRow(link_, row);
    const bool deleted = isMarkedDeleted(*DataSet());

    painter.fillRect(cell, current ? colors.HiliteColor : deleted ? colors.DeletedColor : colors.CellColor);
    painter.setPen(current ? colors.HiliteTextColor : deleted ? colors.DeletedTextColor : colors.CellTextColor);
    if (!isEnabled()) painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const dataset::TField* field = fieldOf(column);
    if (field && field->DataType() == dataset::ftBoolean && FBooleanBox != bbText) {
        drawLogicalBox(painter, cell, FBooleanBox, field->AsBoolean());
    } else {
        drawText(painter, cell, shown_[column].Cells, cellText(row, column));
    }
    if (current && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = cell;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace dbtool
