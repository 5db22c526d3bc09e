#pragma once

#include <QLabel>

#include "platform/ui/controls.h"

namespace dbtool {

/// Gives a control or a command its hint.
template <class Control>
Control* hinted(Control* control, const QString& hint) {
    control->setToolTip(hint);
    return control;
}

/// A label for a file's name, which takes the room that there is and never widens its window.
inline QLabel* fileNameLabel(const char* name, const QString& text = {}) {
    auto* label = ui::named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace dbtool
