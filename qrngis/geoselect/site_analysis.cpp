#include "qrngis/geoselect/site_analysis.h"

#include "common/utilities.h"
#include "qrngis/geoselect/selection.h"
#include "qrngis/geoselect/totals.h"

namespace qrngis {

using namespace mappack;

namespace {

std::optional<double> degreesOf(const QString& text, double limit) {
    bool isNumber = false;
    const double degrees = text.toDouble(&isNumber);
    return isNumber && std::abs(degrees) <= limit ? std::optional(degrees) : std::nullopt;
}

QString ProfileValuesLine(const TGIS_LayerVector& layer, const std::vector<Uid>& shapes,
                          const std::vector<int>& fields) {
    const std::vector<Row> rows = layer.rowsOf(shapes);
    QStringList totals;
    for (const int field : fields) totals << totalText(layer, field, rows);
    return totals.join(',');
}

QString resultLine(const TGIS_LayerVector& layer, const CoordinateSystem& system, const Site& site,
                   const SiteReport& report) {
    const Point centre = LatLonToMapPoint(system, site.place);
    const Geometry square = squareAround(centre, radiusInMapUnits(system, centre, site.kilometres));
    QString line =
        site.line + ',' + ProfileValuesLine(layer, SelectedKeys().select(layer, square, system), report.fields);
    return report.delimiter == '\t' ? line.replace(',', '\t') + '\r' : line;
}

/// Builds the spatial index while the attributes are read. Left to the first site, the one would follow the other.
void prepareForSearches(const TGIS_LayerVector& layer, const CoordinateSystem& system) {
    parallelFor(2, 1, [&](std::size_t task, std::size_t) {
        if (task == 0)
            layer.geometries(system)->rowsIn({});
        else
            layer.loadColumns();
    });
}

QString headerLine(const TGIS_LayerVector& layer, const SiteReport& report) {
    QStringList titles{"no", "lat", "lon", "radius"};
    for (const int field : report.fields) titles << layer.fields()[field].newName;
    return titles.join(report.delimiter);
}

}  // namespace

SiteList readSites(const QStringList& lines, const QString& unit) {
    SiteList list;
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const auto piece = [&](int n) { return common::GetToken(",", line, n); };
        if (piece(1).isEmpty()) continue;
        const auto latitude = degreesOf(piece(2), 90), longitude = degreesOf(piece(3), 180);
        if (!latitude || !longitude) {
            list.badLine = index;
            break;
        }
        list.sites.push_back({line, {*latitude, *longitude}, common::DistanceToKm(piece(4), unit)});
    }
    return list;
}

QStringList analyseSites(const TGIS_LayerVector& layer, const CoordinateSystem& system, const std::vector<Site>& sites,
                         const SiteReport& report, const Progress& progress) {
    prepareForSearches(layer, system);
    QStringList lines(std::ssize(sites));
    QString* const results = lines.data();
    parallelFor(
        sites.size(), 16,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) results[i] = resultLine(layer, system, sites[i], report);
        },
        progress);
    if (report.withHeader) lines.prepend(headerLine(layer, report));
    return lines;
}

}  // namespace qrngis
