#pragma once

class QWidget;

namespace ui {

/// Shows `window` and waits, a moment at most, until it is on the screen. For a window that announces work which
/// blocks: after a plain `show` it would stay blank, since the window manager answers only later.
void showAtOnce(QWidget& window);

}  // namespace ui
