#pragma once

#include "qrngis/geoselect/totals.h"
#include "qrngis/workspace/workspace.h"

namespace qrngis {

/// GeoSelect on the map: it draws the selection area, keeps the selected copies in a scratch layer and tells what they
/// add up to. The GeoSelect window and the batch window both work through it.
class GeoSelectTool : public QObject {
    Q_OBJECT

public:
    explicit GeoSelectTool(Workspace& workspace) : workspace_(workspace) {}

    /// What the GeoSelect window's boxes hold.
    struct Choices {
        QString radius;
        QString unit;
        AreaUnit areaUnit = AreaUnit::SquareMiles;
    } choices;

    // Each of these acts only in its own map-tool modes.
    void GeoSelectMouseDown(Qt::MouseButton button, QPoint position);
    void GeoSelectMouseMove(QPoint position);
    void GeoSelectMouseUp(Qt::MouseButton button, QPoint position);
    void GeoSelectPaint(QPainter& painter) const;

    /// Adds the shapes of the current layer that meet the square around `centre`, a point of the map.
    void selectSquare(mappack::Point centre, double kilometres);
    /// Replaces the selection by that of the last square, with the radius now chosen; by none if there was no square.
    /// Without a current layer it warns, as a selection does.
    void updateRadius();
    void ClearGeoSelect();

signals:
    /// `keys` are those of all copies, not only of the new ones.
    void selected(const QString& keyField, const QStringList& keys);
    void keyRemoved(const QString& key);
    void areaChanged(const QString& area);
    void profileChanged(const qrngis::Profile& profile);
    /// After every click of the remove mode that met some shape.
    void recounted();
    void cleared();

private:
    /// A point that stays where it is on the ground, whatever becomes of the view and the map's coordinate system.
    struct Place {
        mappack::Point point;
        mappack::CoordinateSystem system;
    };

    bool isSelecting(MapToolMode mode) const;
    mappack::Point onMap(const Place& place) const;
    void SetRadiusFromDistance(mappack::Point centre, double kilometres);
    void GeoSelectShapes(const mappack::Geometry& area);
    void FillGeoSelectProfile(const mappack::TGIS_LayerVector& copies);
    void removeCopyAt(QPoint position);

    Workspace& workspace_;
    std::optional<Place> squareCentre_;
    double RADIUS = 0;             ///< The square's half side, in map units.
    std::optional<Place> OLDPOS1;  ///< The circle's centre, while it is being dragged out.
    int OLDRADIUS = 0;             ///< Its radius in pixels.
};

/// While it lives, clicks on the map do nothing. It then puts back the modes that it found, unless `finish` was called.
class RadiusUpdateMode {
public:
    explicit RadiusUpdateMode(Workspace& workspace);
    RadiusUpdateMode(const RadiusUpdateMode&) = delete;
    ~RadiusUpdateMode() { workspace_.setToolMode(mode_, viewerMode_); }

    /// The one-click mode is to follow.
    void finish();

private:
    Workspace& workspace_;
    MapToolMode mode_;
    mappack::TGIS_ViewerMode viewerMode_;
};

}  // namespace qrngis
