#pragma once

#include <QString>

#include "mappack/model/shape.h"

namespace qrngis {

/// The lower 48 states, in Web Mercator.
inline constexpr mappack::Extent homeExtent{-14008032.256, 2442351.456, -7327394.844, 7033599.232};

/// What a click on the map means.
enum class MapToolMode {
    SINGLE_SELECT,
    GEOSELECT_RADIUS1PT,
    GEOSELECT_RADIUS2PT,
    GEOSELECT_RADIUS1PT_UPDATE,
    GEOSELECT_DELETEPOLYGONS,
    MEASURE_DISTANCE_WITH_LINE,
    CREATE_NEWELEMENT_POINT,
    CREATE_NEWELEMENT_LINE,
    CREATE_NEWELEMENT_POLYGON,
};

/// The state of a run that several features share. What one tool alone needs, such as the vertices being drawn, is
/// kept by that tool.
struct T_environment {
    QString dataFolder;  ///< Absolute, or relative to the program folder.
    QString gisproject;  ///< The start project, in `dataFolder`.
    QString login_userid;
    QString login_password;

    MapToolMode CURRENT_mode = MapToolMode::SINGLE_SELECT;
    mappack::Shape CURRENT_element;  ///< The shape last picked on the map.
    mappack::Extent CURR_VIEWEXTENT{0, 0, 0, 0};
    QString CURR_LAYERNAME;    ///< The layer that the legends select at start-up.
    QString CURR_FIELDMAPTIP;  ///< The field that the map tip shows.

    // Taken from the settings file at start-up.
    int guisale_val = 10;  ///< The legends' scale, times ten.
    int FieldTitle = 0;    ///< Other than 0: field titles come from the base table.
    QString markersizestr;
    int SettingIniFileDirectory = 0;  ///< 0: the settings file is in the program folder; else in the user's.
};

}  // namespace qrngis
