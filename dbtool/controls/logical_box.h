#pragma once

class QPainter;
class QRect;

namespace dbtool {

enum TVkBooleanBox {
    bbCheckBox,
    bbCheckMark,
    bbText,
    bbFillBox,
    bbFillBoxRed,
    bbRButton,
    bbRButtonRed,
    bbDot,
    bbDotRed,
};

/// Draws a logical value into a cell, in the colour of the painter's pen. `style` is not `bbText`.
void drawLogicalBox(QPainter& painter, const QRect& cell, TVkBooleanBox style, bool value);

}  // namespace dbtool
