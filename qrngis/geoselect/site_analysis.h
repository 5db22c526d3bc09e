#pragma once

#include <QStringList>

#include "mappack/model/layer_vector.h"
#include "qrngis/workspace/geodesy.h"

namespace qrngis {

/// A line "identifier,latitude,longitude,radius".
struct Site {
    QString line;
    LatLon place;
    double kilometres = 0;
};

struct SiteList {
    std::vector<Site> sites;
    /// The position of the first line whose latitude or longitude is no number or out of range. Reading stops there.
    std::optional<int> badLine;
};

/// Lines without an identifier are passed over. The radii are in `unit`.
SiteList readSites(const QStringList& lines, const QString& unit);

struct SiteReport {
    /// Positions in the layer.
    std::vector<int> fields;
    QChar delimiter = ',';
    bool withHeader = false;
};

/// Each site's line with the totals of the shapes that meet its square, each site totalled alone. The squares are
/// drawn in `system`. With the tab as delimiter each of these lines ends with a carriage return.
QStringList analyseSites(const mappack::TGIS_LayerVector& layer, const mappack::CoordinateSystem& system,
                         const std::vector<Site>& sites, const SiteReport& report,
                         const mappack::Progress& progress = {});

}  // namespace qrngis
