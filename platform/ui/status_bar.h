#pragma once

#include <QStatusBar>
#include <vector>

class QLabel;

namespace ui {

/// A status bar of text panels. A text too long for its panel is shortened with "…" and shown whole as its hint.
class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    /// Each number is a panel's width in characters; panels of width 0 share the rest, and one of
    /// width -1 is as wide as its text.
    explicit StatusBar(std::initializer_list<int> widths = {0});

    /// Shows the text at once, also in the middle of long work.
    void setText(int panel, const QString& text);
    void setText(const QString& text) { setText(0, text); }
    QString text(int panel = 0) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { emit doubleClicked(); }

private:
    std::vector<QLabel*> panels_;
};

}  // namespace ui
