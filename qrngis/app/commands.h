#pragma once

class QAction;
class QMainWindow;
class QMenu;

namespace qrngis {

/// The main window's menu entries and tool buttons. This says how they look; the main window says what they do.
struct Commands {
    /// Builds the menu bar, the tool bar and the two context menus of `window`, which owns them all.
    explicit Commands(QMainWindow& window);

    // File
    QAction *login, *open, *openServerProject, *openGeoDatabase, *saveProject, *saveProjectAs, *close, *addLayer,
        *exportLayer, *print, *exit;
    // View
    QAction *fullExtent, *zoom, *pan, *select, *layerEditor, *tableGrid;
    // Database, Analytics
    QAction *dbTools, *dbCreateModify, *geoSelect, *siteAnalysis;
    // Tools
    QAction *findShape, *addShapes, *geocoder, *aiGeocode, *computeArea, *intersect, *clip, *merge, *dissolve,
        *createPointShapefile, *createHeatmap;
    // Settings, Help
    QAction *setOptions, *accountManagement, *helpContents, *helpOnTheWeb, *helpGlossary, *helpAbout;
    // Tool buttons that no menu entry matches exactly
    QAction *addLayersButton, *saveLayers, *removeLayer, *closeAllLayers, *fitMap, *coordinateSystem, *search;

    QMenu* PopupMenuGIS;
    QAction* copyShapeExtent;
    QMenu* PopupMenuLegend;
    QAction *unselectLayer, *groupEditor;

private:
    void addMenus(QMainWindow& window);
    void addToolBar(QMainWindow& window);
};

}  // namespace qrngis
