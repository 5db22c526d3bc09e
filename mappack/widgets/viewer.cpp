#include "mappack/widgets/viewer.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>
#include <cmath>

#include "mappack/formats/open_layer.h"
#include "mappack/formats/project.h"
#include "mappack/model/error.h"

namespace mappack {
namespace {

constexpr double kPointScale = 50'000;
constexpr double kSmallestScale = 1e10;
constexpr double kLargestScale = 10;
/// Without a coordinate system a unit may as well be a degree as a metre.
constexpr double kLargestScaleOfUnknownUnits = 1e-4;
constexpr double kFullExtentMargin = 0.02;
/// A map that takes longer to draw is shifted as a picture while it is dragged.
constexpr int kQuickDrawMilliseconds = 60;

bool isUsable(const Extent& extent) { return !extent.isEmpty() && std::isfinite(extent.width() + extent.height()); }

double zoomAtScale(double denominator, const CoordinateSystem& system) {
    return View{}.scaleDenominator(system) / denominator;
}

/// Empty where there is no way between the systems.
Extent converted(const Extent& extent, const CoordinateSystem& from, const CoordinateSystem& to) {
    try {
        return CoordinateTransform(from, to)(extent);
    } catch (const Error&) {
        return {};
    }
}

Extent drawableExtent(const MapDocument& map) {
    Extent all;
    for (const auto& layer : map.layers()) {
        try {
            all.include(layer->extentIn(map.coordinateSystem()));
        } catch (const Error&) {
            // The picture tells of a layer that has no place in the map's system.
        }
    }
    return all;
}

/// Paints `text` in a rounded box at the top or the bottom of `area`.
void paintBanner(QPainter& painter, const QRect& area, const QString& text, Qt::Alignment edge, const QColor& color) {
    if (text.isEmpty()) return;
    const int flags = int(Qt::AlignHCenter | edge) | Qt::TextWordWrap;
    const QRect box = painter.boundingRect(area.adjusted(24, 18, -24, -18), flags, text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(box.adjusted(-12, -7, 12, 7), 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(box, flags, text);
}

}  // namespace

TGIS_ViewerWnd::TGIS_ViewerWnd(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    redrawTimer_.setSingleShot(true);
    connect(&redrawTimer_, &QTimer::timeout, this, &TGIS_ViewerWnd::redraw);
    connect(&map_, &MapDocument::layersChanged, this, &TGIS_ViewerWnd::followLayers);
    connect(&map_, &MapDocument::coordinateSystemChanged, this, &TGIS_ViewerWnd::followCoordinateSystem);
    connect(&map_, &MapDocument::layerChanged, this, &TGIS_ViewerWnd::scheduleRedraw);
}

QStringList TGIS_ViewerWnd::open(const QString& path) {
    const Lock lock(*this);
    if (!isProjectFile(path)) {
        map_.add(openLayer(path, progress()));
        return {};
    }
    const OpenedProject project = openProject(map_, path, progress());
    if (isUsable(project.visibleExtent)) {
        setVisibleExtent(project.visibleExtent);
    } else {
        fullExtent();
    }
    return project.problems;
}

void TGIS_ViewerWnd::saveProject(const QString& path) { mappack::saveProject(map_, path, visibleExtent()); }

View TGIS_ViewerWnd::view() const {
    View view = fitted_ ? View::fitting(*fitted_, size().expandedTo({1, 1})) : view_;
    view.size = size().expandedTo({1, 1});
    view.pixelRatio = devicePixelRatioF();
    view.zoom = limitedZoom(view.zoom);
    return view;
}

double TGIS_ViewerWnd::limitedZoom(double zoom) const {
    const CoordinateSystem& system = map_.coordinateSystem();
    const double largest = system.isKnown() ? kLargestScale : kLargestScaleOfUnknownUnits;
    return std::clamp(zoom, zoomAtScale(kSmallestScale, system), zoomAtScale(largest, system));
}

void TGIS_ViewerWnd::setView(Point centre, double zoom) {
    if (!std::isfinite(centre.x + centre.y) || !(zoom > 0)) return;
    view_.centre = centre;
    view_.zoom = limitedZoom(zoom);
    fitted_.reset();
    scheduleRedraw();
}

void TGIS_ViewerWnd::setVisibleExtent(const Extent& extent) {
    if (!isUsable(extent)) return;
    hasView_ = true;
    if (extent.width() == 0 && extent.height() == 0) {
        return setView(extent.centre(), zoomAtScale(kPointScale, map_.coordinateSystem()));
    }
    fitted_ = extent;
    scheduleRedraw();
}

void TGIS_ViewerWnd::fullExtent() {
    const Extent extent = drawableExtent(map_);
    if (isUsable(extent)) {
        setVisibleExtent(extent.grownBy(kFullExtentMargin * std::min(extent.width(), extent.height())));
    } else if (map_.coordinateSystem().isKnown()) {
        setVisibleExtent(converted({-180, -60, 180, 80}, CoordinateSystem::wgs84(), map_.coordinateSystem()));
    }
}

void TGIS_ViewerWnd::setZoom(double zoom) { setView(view().centre, zoom); }

void TGIS_ViewerWnd::zoomBy(double factor, QPointF fixed) {
    if (!(factor > 0)) return;
    const View before = view();
    const Point pivot = before.toMap(fixed);
    const double zoom = limitedZoom(before.zoom * factor);
    const double shrink = before.zoom / zoom;
    setView({pivot.x + (before.centre.x - pivot.x) * shrink, pivot.y + (before.centre.y - pivot.y) * shrink}, zoom);
}

void TGIS_ViewerWnd::centreOn(Point point) { setView(point, zoom()); }

QString TGIS_ViewerWnd::scaleAsText() const { return "1:" + QString::number(scaleDenominator(), 'f', 0); }

void TGIS_ViewerWnd::setScaleAsText(const QString& scale) {
    const double denominator = scale.section(':', 1).toDouble() / scale.section(':', 0, 0).toDouble();
    if (!(denominator > 0) || std::isinf(denominator)) throw Error('"' + scale + "\" is no scale such as 1:50000.");
    setZoom(zoomAtScale(denominator, map_.coordinateSystem()));
}

void TGIS_ViewerWnd::followLayers() {
    if (map_.isEmpty()) {
        hasView_ = false;
    } else if (!hasView_) {
        fullExtent();
    }
    scheduleRedraw();
}

void TGIS_ViewerWnd::followCoordinateSystem(const CoordinateSystem& previous) {
    scheduleRedraw();
    if (!hasView_ || map_.isEmpty()) return;
    View before = view_;
    before.size = view().size;
    const Extent same = converted(fitted_.value_or(before.extent()), previous, map_.coordinateSystem());
    const Extent layers = drawableExtent(map_);
    if (isUsable(same) && same.intersects(layers) && !same.contains(layers)) return setVisibleExtent(same);
    fullExtent();
}

void TGIS_ViewerWnd::setSelectionColor(const QColor& color) {
    options_.selectionColor = color;
    scheduleRedraw();
}

void TGIS_ViewerWnd::showHint(const QString& text, QPoint position) {
    if (text.isEmpty() && toolTip().isEmpty()) return;
    setToolTip(text);
    QToolTip::showText(mapToGlobal(position), text, this);
}

Progress TGIS_ViewerWnd::progress() {
    return [this](std::int64_t position, std::int64_t end) {
        bool abort = false;
        emit busy(position, end, abort);
        return !abort;
    };
}

TGIS_ViewerWnd::Lock::Lock(TGIS_ViewerWnd& viewer, const QString& announcement)
    : viewer_(viewer), previous_(viewer.announcement_) {
    ++viewer.locks_;
    if (announcement.isEmpty()) return;
    viewer.announcement_ = announcement;
    viewer.update();
}

TGIS_ViewerWnd::Lock::~Lock() {
    viewer_.announcement_ = previous_;
    --viewer_.locks_;
    viewer_.scheduleRedraw();
}

const MapPicture& TGIS_ViewerWnd::picture() {
    if (canDraw()) draw({});
    return renderer_.picture();
}

bool TGIS_ViewerWnd::canDraw() const {
    const bool shifting = gesture_ && mode_ == TGIS_ViewerMode::Drag && !drawsQuickly_;
    return locks_ == 0 && !painting_ && !shifting;
}

void TGIS_ViewerWnd::draw(const Progress& progress) {
    const QScopedValueRollback painting(painting_, true);
    const View shown = view();
    const bool moved = shown != renderer_.picture().view;
    QElapsedTimer clock;
    clock.start();
    renderer_.draw(map_, shown, options_, progress);
    if (moved) drawsQuickly_ = clock.elapsed() <= kQuickDrawMilliseconds;
}

void TGIS_ViewerWnd::scheduleRedraw() {
    if (!redrawTimer_.isActive()) redrawTimer_.start();
}

// Drawing ahead of the paint event lets a slow map report its progress, which it must not do inside one.
void TGIS_ViewerWnd::redraw() {
    try {
        if (isVisible() && canDraw()) draw(progress());
    } catch (const Aborted&) {
        return;
    }
    update();
}

void TGIS_ViewerWnd::paintEvent(QPaintEvent*) {
    const MapPicture& shown = picture();
    const QScopedValueRollback painting(painting_, true);
    const View now = view();
    QPainter painter(this);
    if (shown.view == now && !shown.image.isNull()) {
        painter.drawImage(0, 0, shown.image);
    } else {
        const Extent drawn = shown.view.extent();
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QRectF(now.toScreen({drawn.xmin, drawn.ymax}), now.toScreen({drawn.xmax, drawn.ymin})),
                          shown.image);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    emit paintExtra(painter);
    painter.restore();

    if (gesture_ && mode_ == TGIS_ViewerMode::Zoom) {
        painter.setPen(QColor(30, 100, 200));
        painter.setBrush(QColor(30, 100, 200, 40));
        painter.drawRect(QRectF(gesture_->start, gesture_->last).normalized().translated(0.5, 0.5));
    }
    paintBanner(painter, rect(), announcement_, Qt::AlignTop, QColor(40, 48, 60, 220));
    paintBanner(painter, rect(), shown.problems.join('\n'), Qt::AlignBottom, QColor(170, 45, 35, 230));
}

}  // namespace mappack
