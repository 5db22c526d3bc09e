#pragma once

#include <QColor>
#include <QString>

namespace qrngis {

/// What the settings window holds, as it was typed. Features read it whenever they need a value, so a change acts
/// without being saved. The initial values are those of a key that the settings file lacks.
struct Options {
    QString key;
    QString dataFolder = "data";
    QString gisProject = "blocksa_qrn_lite.gis";
    QString geocodesFile = "geocoder\\locations.xls";
    QString zoomIn = "1.5";
    QString zoomOut = "0.5";
    QString selectionColor = "0:0:255";
    QString selectionLineWidth = "20";
    QString selectionTransparency = "50";
    QString markerSize = "SIZE:10pt";
    QString googleApiKey;
    bool displayMapTip = true;
    int connectionShapeType = 0;
    int fieldTitleIndex = 0;
    int settingIniFileDirectory = 0;
    QString rampStartColor = "0:0:255";
    QString rampMiddleColor = "0:255:0";
    QString rampEndColor = "255:0:0";
};

/// The colour of "r:g:b". Throws when a piece is not an integer.
QColor ParseColorText(const QString& text);
QString colorText(const QColor& color);

}  // namespace qrngis
