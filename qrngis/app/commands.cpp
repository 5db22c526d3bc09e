#include "qrngis/app/commands.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include "platform/ui/controls.h"

namespace qrngis {
namespace {

QAction* entry(QMenu* menu, const char* name, const QString& caption) {
    auto* action = ui::named<QAction>(name, caption, menu);
    menu->addAction(action);
    return action;
}

QAction* hidden(QAction* action) {
    action->setVisible(false);
    return action;
}

}  // namespace

Commands::Commands(QMainWindow& window) {
    addMenus(window);
    addToolBar(window);

    PopupMenuGIS = ui::named<QMenu>("PopupMenuGIS", &window);
    copyShapeExtent = entry(PopupMenuGIS, "menuItemCopyShapeExtent", "&Copy Shape Extent to clipboard");
    PopupMenuLegend = ui::named<QMenu>("PopupMenuLegend", &window);
    unselectLayer = entry(PopupMenuLegend, "menuItemUnselectLayer", "&Unselect Current layer ");
    groupEditor = entry(PopupMenuLegend, "menuItemGroupEditor", "&Group editor");
}

void Commands::addMenus(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName("AdvMainMenu1");

    QMenu* menu = bar->addMenu("&File");
    login = entry(menu, "menuItemLogin", "&Login");
    menu->addSeparator();
    open = entry(menu, "menuItemOpen", "&Open ...");
    openServerProject = entry(menu, "menuItemOpenServerProject", "&Open Server Project...");
    openGeoDatabase = hidden(entry(menu, "menuItemOpenGeoDatabase", "&Open GeoDatabase..."));
    saveProject = entry(menu, "menuItemSaveProject", "&Save Project");
    saveProjectAs = entry(menu, "menuItemSaveProjectAs", "&Save Project As");
    close = entry(menu, "menuItemClose", "&Close");
    menu->addSeparator();
    addLayer = entry(menu, "menuItemAddLayer", "&Add Layer...");
    exportLayer = entry(menu, "menuItemExport", "&Export ...");
    print = entry(menu, "menuItemPrint", "&Print ...");
    menu->addSeparator();
    exit = entry(menu, "menuItemExit", "&Exit");

    menu = bar->addMenu("&View");
    fullExtent = entry(menu, "menuItemFullExtent", "FullE&xtent");
    zoom = entry(menu, "menuItemZoom", "&Zoom");
    pan = entry(menu, "menuItemPan", "&Pan/Drag");
    select = entry(menu, "menuItemSelect", "&Select/Identify");
    menu->addSeparator();
    layerEditor = entry(menu, "menuItemLayerEditor", "&Layer Editor");
    tableGrid = entry(menu, "menuItemTableGrid", "&Table/Grid");

    menu = bar->addMenu("&Database");
    dbTools = entry(menu, "menuItemDbTools", "dB&Tools");
    dbCreateModify = hidden(entry(menu, "menuItemDbCreateModify", "dB&Create/Modify"));

    menu = bar->addMenu("&Analytics");
    geoSelect = entry(menu, "menuItemGeoSelect", "&GeoSelect");
    siteAnalysis = entry(menu, "menuItemSiteAnalysis", "&SiteAnalysisAPI");

    menu = bar->addMenu("&Tools");
    findShape = entry(menu, "menuItemFindShape", "&Find Shape");
    addShapes = entry(menu, "menuItemAddShapes", "&Add Shapes");
    geocoder = entry(menu, "menuItemGeocoder", "&Geocoder");
    aiGeocode = entry(menu, "menuItemAIGeocode", "A&I Geocode");
    menu->addSeparator();
    computeArea = entry(menu, "menuItemComputeArea", "&ComputeArea");
    intersect = entry(menu, "menuItemIntersect", "&Intersect");
    clip = entry(menu, "menuItemClip", "&Clip");
    merge = entry(menu, "menuItemMerge", "&Merge");
    dissolve = entry(menu, "menuItemDissolve", "&Dissolve");
    menu->addSeparator();
    createPointShapefile = entry(menu, "menuItemCreatePtShapefile", "Create&PtShapefile");
    createHeatmap = entry(menu, "menuItemHeatmap", "Creaet &Heatmap");

    menu = bar->addMenu("&Settings");
    setOptions = entry(menu, "menuItemSetOptions", "&SetOptions");
    accountManagement = hidden(entry(menu, "menuItemAccountManagement", "&AccountManagement"));

    menu = bar->addMenu("&Help");
    helpContents = entry(menu, "menuItemContents", "&Conents");
    helpOnTheWeb = entry(menu, "menuItemOnTheWeb", "&On the Web");
    helpGlossary = entry(menu, "menuItemGlossary", "&Glossary");
    helpAbout = entry(menu, "menuItemAbout", "&About");
}

void Commands::addToolBar(QMainWindow& window) {
    auto* bar = ui::named<QToolBar>("AdvToolBar1");
    bar->setMovable(false);
    bar->toggleViewAction()->setVisible(false);
    window.addToolBar(bar);

    const auto place = [&](QAction* action, const QString& icon, const QString& hint) {
        action->setIcon(QIcon(":/qrngis/app/resources/" + icon + ".svg"));
        action->setToolTip(hint);
        bar->addAction(action);
        return action;
    };
    const auto button = [&](const char* name, const QString& icon, const QString& hint) {
        return place(ui::named<QAction>(name, hint, bar), icon, hint);
    };

    place(open, "open", "Open GIS coverage");
    addLayersButton = button("btnAddLayers", "add_layer", "Add layers");
    removeLayer = button("btnRemoveLayer", "remove_layer", "Remove layer");
    closeAllLayers = button("btnCloseAllLayers", "close_layers", "Close all layers");
    saveLayers = button("btnSaveLayers", "save", "Save all changed layers");
    place(print, "print", "Print preview");
    bar->addSeparator();
    fitMap = button("btnFitMap", "fit", "Fit map into the window");
    place(zoom, "zoom", "Zoom mode")->setCheckable(true);
    place(pan, "pan", "Drag mode")->setCheckable(true);
    place(select, "select", "Select mode")->setCheckable(true);
    coordinateSystem = button("btnCS", "globe", "CS");
    bar->addSeparator();
    search = button("btnSearch", "search", "Search");
    place(tableGrid, "table", "Query Panel");
}

}  // namespace qrngis
