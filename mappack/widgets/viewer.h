#pragma once

#include <QTimer>
#include <QWidget>

#include "mappack/render/map_renderer.h"

namespace mappack {

/// What the viewer itself does with the mouse. The mouse signals fire in every mode.
enum class TGIS_ViewerMode {
    Select,  ///< Nothing.
    Drag,    ///< The left button pans.
    Zoom,    ///< A dragged rectangle or a left click zooms in, a right click zooms out.
    Edit,    ///< Nothing, under a cross-hair cursor.
};

/// Shows a map. It redraws by itself, once, after any number of changes to the map, a layer or the view; `update()`
/// is enough for what `paintExtra` draws. The first layer of an empty map is shown whole.
///
/// Screen positions are the widget's logical pixels; points and extents are in the map's coordinate system.
class TGIS_ViewerWnd : public QWidget {
    Q_OBJECT

public:
    explicit TGIS_ViewerWnd(QWidget* parent = nullptr);

    MapDocument& map() { return map_; }
    const MapDocument& map() const { return map_; }
    bool isEmpty() const { return map_.isEmpty(); }

    /// A project (".gis" too) replaces the map; any other file is added as a layer. Throws an `Error` that names the
    /// file, leaving the map as it was. Returns a message for each layer of a project that could not be opened.
    QStringList open(const QString& path);
    /// Saves the map with the visible extent, all or nothing. Throws `Error`.
    void saveProject(const QString& path);

    // The view. Extents that are empty or not finite are ignored, and the zoom is kept within sensible limits.

    View view() const;
    Extent visibleExtent() const { return view().extent(); }
    /// Shows all of `extent`, and goes on doing so through resizes until the view is changed in another way.
    /// An extent that is a point is centred at the scale 1:50000.
    void setVisibleExtent(const Extent& extent);
    void fullExtent();
    /// Pixels in a unit of the map.
    double zoom() const { return view().zoom; }
    void setZoom(double zoom);
    /// Multiplies the zoom; what is under `fixed` stays there.
    void zoomBy(double factor, QPointF fixed);
    void centreOn(Point point);
    /// The n of 1:n.
    double scaleDenominator() const { return view().scaleDenominator(map_.coordinateSystem()); }
    QString scaleAsText() const;
    /// Takes "1:50000". Throws `Error` for any other form.
    void setScaleAsText(const QString& scale);

    Point screenToMap(QPointF position) const { return view().toMap(position); }
    QPointF mapToScreen(Point point) const { return view().toScreen(point); }

    TGIS_ViewerMode mode() const { return mode_; }
    void setMode(TGIS_ViewerMode mode);

    const QColor& selectionColor() const { return options_.selectionColor; }
    void setSelectionColor(const QColor& color);

    /// Shows `text` at once as a tip at `position`; an empty text takes the tip away. `toolTip()` tells the text.
    void showHint(const QString& text, QPoint position = {});

    // Drawing

    /// The map as it is now, drawn first if need be. It lacks what `paintExtra` adds.
    const MapPicture& picture();
    /// Whether the map is being drawn; only a handler of `busy` or `paintExtra` can find it so.
    bool isPainting() const { return painting_; }

    /// While one exists the viewer keeps its last picture and does not read the layers.
    class [[nodiscard]] Lock {
    public:
        /// A non-empty `announcement`, such as "Clipping...", is shown over the map meanwhile.
        explicit Lock(TGIS_ViewerWnd& viewer, const QString& announcement = {});
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        TGIS_ViewerWnd& viewer_;
        QString previous_;
    };

    /// A callback for long calls that emits `busy`. It must not outlive the viewer.
    Progress progress();

    QSize sizeHint() const override { return {640, 480}; }

signals:
    /// The second press of a double click counts as a press.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    /// Fires with and without a button held.
    void mouseMove(Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    /// Once for each notch; up is away from the user. The viewer does not zoom by itself: call `zoomBy`.
    void wheelUp(QPoint position);
    void wheelDown(QPoint position);
    /// `key` is a `Qt::Key`. Shift held when the viewer loses the focus counts as released.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    /// A context menu is wanted. A right click whose `mouseDown` changed the mode asks for none.
    void contextPopup(QPoint globalPosition);
    /// Fires on every repaint, to draw over the map in screen positions. The painter is antialiased.
    void paintExtra(QPainter& painter);
    /// `position` of `end` is loaded, drawn or otherwise done; `end` 0 ends the busy phase. Setting `abort` stops it.
    void busy(qint64 position, qint64 end, bool& abort);
    void modeChanged(mappack::TGIS_ViewerMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The left button is down in Drag or Zoom mode.
    struct Gesture {
        QPoint start;
        QPoint last;
    };

    double limitedZoom(double zoom) const;
    void setView(Point centre, double zoom);
    void followLayers();
    void followCoordinateSystem(const CoordinateSystem& previous);
    bool canDraw() const;
    void draw(const Progress& progress);
    void scheduleRedraw();
    void redraw();
    void followGesture(QPoint position);
    void finishZoomGesture(const Gesture& gesture);
    void endGesture();
    void updateCursor();

    MapDocument map_;
    MapRenderer renderer_;
    RenderOptions options_;
    View view_;  ///< Its centre and zoom count while there is no `fitted_`.
    std::optional<Extent> fitted_;
    bool hasView_ = false;
    TGIS_ViewerMode mode_ = TGIS_ViewerMode::Select;
    std::optional<Gesture> gesture_;
    bool pressChangedMode_ = false;
    bool shiftHeld_ = false;
    int wheelAngle_ = 0;
    int locks_ = 0;
    QString announcement_;
    bool painting_ = false;
    bool drawsQuickly_ = true;
    QTimer redrawTimer_;
};

}  // namespace mappack
