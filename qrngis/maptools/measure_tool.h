#pragma once

#include "qrngis/maptools/sketch.h"

namespace qrngis {

/// Measures a line clicked on the map. The finished line stays there with its length as a label.
class MeasureTool : public QObject {
    Q_OBJECT

public:
    explicit MeasureTool(Workspace& workspace) : workspace_(workspace), sketch_(workspace, "_MeasureDistance") {}

    /// Enters the measuring mode. A line that was left unfinished is dropped.
    void start();

    // Each of these acts only in the measuring mode.
    void MeasureMouseDown(Qt::MouseButton button, QPoint position);
    void MeasureFinish(Qt::MouseButton button);
    void MeasureMouseMove(QPoint position);
    void MeasurePaint(QPainter& painter) const;

signals:
    void statusChanged(const QString& text);

private:
    bool isCurrent() const;
    bool takesClicks() const;
    mappack::TGIS_LayerVector& emptyLayer();

    Workspace& workspace_;
    Sketch sketch_;
};

}  // namespace qrngis
