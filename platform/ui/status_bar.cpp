#include "platform/ui/status_bar.h"

#include <QLabel>
#include <QPainter>

namespace ui {
namespace {

class Panel : public QLabel {
public:
    explicit Panel(int characters) : characters_(characters) { setTextFormat(Qt::PlainText); }

    QSize sizeHint() const override {
        const QString sample = characters_ < 0 ? oneLine() + ' ' : QString(characters_, '0');
        return {fontMetrics().horizontalAdvance(sample) + 2 * inset, fontMetrics().height() + 2};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    QString oneLine() const { return text().replace('\r', ' ').replace('\n', ' '); }
    int room() const { return width() - 2 * inset; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawText(rect().adjusted(inset, 0, 0, 0), Qt::AlignVCenter,
                                fontMetrics().elidedText(oneLine(), Qt::ElideRight, room()));
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            setToolTip(fontMetrics().horizontalAdvance(oneLine()) > room() ? oneLine() : "");
        return QLabel::event(event);
    }

private:
    static constexpr int inset = 4;
    int characters_;
};

}  // namespace

StatusBar::StatusBar(std::initializer_list<int> widths) {
    setSizeGripEnabled(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (const int width : widths) addPermanentWidget(panels_.emplace_back(new Panel(width)), width == 0 ? 1 : 0);
}

void StatusBar::setText(int panel, const QString& text) {
    if (text == this->text(panel)) return;
    panels_[panel]->setText(text);
    panels_[panel]->repaint();
}

QString StatusBar::text(int panel) const { return panels_.at(panel)->text(); }

}  // namespace ui
