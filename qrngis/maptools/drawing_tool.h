#pragma once

#include "qrngis/maptools/drawing_layers.h"
#include "qrngis/maptools/sketch.h"

namespace qrngis {

/// Adds the points, lines and polygons that are clicked on the map to the current layer.
class DrawingTool : public QObject {
    Q_OBJECT

public:
    explicit DrawingTool(Workspace& workspace);

    /// What the shape editor's boxes hold.
    Attribute attribute;

    /// Enters the mode that draws shapes of that type. One that was left unfinished is dropped.
    void start(mappack::ShapeType type);
    /// Takes the layers of the unfinished segments out of the map. The drawing may still go on.
    void removeScratchLayers();

    // Each of these acts only in its own mode.
    void CreatePointClick(Qt::MouseButton button, QPoint position);
    void CreatePointFinish(Qt::MouseButton button);

    void CreateLineClick(Qt::MouseButton button, QPoint position) { addVertex(line_, button, position); }
    void CreateLineFinish(Qt::MouseButton button) { finish(line_, button); }
    void CreateLineMouseMove(QPoint position) { followMouse(line_, position); }
    void CreateLinePaint(QPainter& painter) const { paint(line_, painter); }

    void CreatePolygonClick(Qt::MouseButton button, QPoint position) { addVertex(polygon_, button, position); }
    void CreatePolygonFinish(Qt::MouseButton button) { finish(polygon_, button); }
    void CreatePolygonMouseMove(QPoint position) { followMouse(polygon_, position); }
    void CreatePolygonPaint(QPainter& painter) const { paint(polygon_, painter); }

signals:
    void statusChanged(const QString& text);

private:
    /// A line or polygon being drawn, and all that sets the two apart.
    struct Outline {
        MapToolMode mode;
        Sketch sketch;
        decltype(&SaveNewLine) save;
        /// Fewer different vertices make a shape that other programs refuse.
        int fewestVertices;
        // The status texts.
        const char* started;
        const char* afterFirstVertex;
        const char* nextVertexFormat;  ///< With the number of the vertex to come.
        const char* fullText;
        const char* doneFormat;  ///< With the number of vertices.
        const char* tooFew;
        QString failure;
    };

    bool isIn(MapToolMode mode) const;
    bool isEditingIn(MapToolMode mode) const;
    bool isNavigating() const;

    void start(Outline& outline);
    void addVertex(Outline& outline, Qt::MouseButton button, QPoint position);
    void finish(Outline& outline, Qt::MouseButton button);
    void followMouse(Outline& outline, QPoint position);
    void paint(const Outline& outline, QPainter& painter) const;

    Workspace& workspace_;
    Outline line_;
    Outline polygon_;
};

}  // namespace qrngis
