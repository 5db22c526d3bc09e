#include <QApplication>
#include <QMouseEvent>

#include "mappack/widgets/viewer.h"

namespace mappack {
namespace {

constexpr double kClickZoom = 2;

}  // namespace

void TGIS_ViewerWnd::setMode(TGIS_ViewerMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    endGesture();
    emit modeChanged(mode);
}

void TGIS_ViewerWnd::updateCursor() {
    switch (mode_) {
        case TGIS_ViewerMode::Select: return unsetCursor();
        case TGIS_ViewerMode::Drag: return setCursor(gesture_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        case TGIS_ViewerMode::Zoom:
        case TGIS_ViewerMode::Edit: return setCursor(Qt::CrossCursor);
    }
}

void TGIS_ViewerWnd::mousePressEvent(QMouseEvent* event) {
    const TGIS_ViewerMode before = mode_;
    const bool navigating = mode_ == TGIS_ViewerMode::Drag || mode_ == TGIS_ViewerMode::Zoom;
    if (navigating && event->button() == Qt::LeftButton) gesture_ = Gesture{event->pos(), event->pos()};
    updateCursor();
    emit mouseDown(event->button(), event->modifiers(), event->pos());
    pressChangedMode_ = mode_ != before;
    if (before == TGIS_ViewerMode::Zoom && !pressChangedMode_ && event->button() == Qt::RightButton) {
        zoomBy(1 / kClickZoom, event->pos());
    }
}

void TGIS_ViewerWnd::mouseMoveEvent(QMouseEvent* event) {
    // The release goes astray when a handler of the press opens a dialog.
    if (gesture_ && !(event->buttons() & Qt::LeftButton)) endGesture();
    followGesture(event->pos());
    emit mouseMove(event->modifiers(), event->pos());
}

void TGIS_ViewerWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (gesture_ && event->button() == Qt::LeftButton) {
        followGesture(event->pos());
        if (mode_ == TGIS_ViewerMode::Zoom) finishZoomGesture(*gesture_);
        endGesture();
    }
    emit mouseUp(event->button(), event->modifiers(), event->pos());
}

void TGIS_ViewerWnd::followGesture(QPoint position) {
    if (!gesture_ || position == gesture_->last) return;
    const QPoint step = position - std::exchange(gesture_->last, position);
    if (mode_ == TGIS_ViewerMode::Drag) centreOn(screenToMap(QRectF(rect()).center() - step));
    update();
}

void TGIS_ViewerWnd::endGesture() {
    gesture_.reset();
    updateCursor();
    scheduleRedraw();
}

void TGIS_ViewerWnd::finishZoomGesture(const Gesture& gesture) {
    if ((gesture.last - gesture.start).manhattanLength() < QApplication::startDragDistance()) {
        zoomBy(kClickZoom, gesture.last);
    } else {
        setVisibleExtent(Extent::between(screenToMap(gesture.start), screenToMap(gesture.last)));
    }
}

void TGIS_ViewerWnd::wheelEvent(QWheelEvent* event) {
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    const QPoint position = event->position().toPoint();
    wheelAngle_ += event->angleDelta().y();
    for (; wheelAngle_ >= kNotch; wheelAngle_ -= kNotch) emit wheelUp(position);
    for (; wheelAngle_ <= -kNotch; wheelAngle_ += kNotch) emit wheelDown(position);
}

// Platforms differ on whether the event of the Shift key itself has the Shift modifier, so it is set here.
void TGIS_ViewerWnd::keyPressEvent(QKeyEvent* event) {
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Shift) modifiers.setFlag(Qt::ShiftModifier, shiftHeld_ = true);
    if (!event->isAutoRepeat()) emit keyDown(event->key(), modifiers);
    QWidget::keyPressEvent(event);
}

void TGIS_ViewerWnd::keyReleaseEvent(QKeyEvent* event) {
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Shift) modifiers.setFlag(Qt::ShiftModifier, shiftHeld_ = false);
    if (!event->isAutoRepeat()) emit keyUp(event->key(), modifiers);
    QWidget::keyReleaseEvent(event);
}

void TGIS_ViewerWnd::focusOutEvent(QFocusEvent*) {
    if (std::exchange(shiftHeld_, false)) emit keyUp(Qt::Key_Shift, Qt::NoModifier);
}

void TGIS_ViewerWnd::contextMenuEvent(QContextMenuEvent* event) {
    if (!std::exchange(pressChangedMode_, false)) emit contextPopup(event->globalPos());
}

}  // namespace mappack
