#include "mappack/model/coordinate_system.h"

#include <map>
#include <mutex>
#include <numbers>

#include "mappack/model/ellipsoid.h"
#include "mappack/model/error.h"
#include "mappack/model/planar.h"
#include "mappack/model/proj_handles.h"

namespace mappack {

namespace {

using Definition = CoordinateSystem::Definition;
using Kind = Definition::Kind;

constexpr int kWebMercator = 3857;
constexpr int kOldWebMercator = 3785;
/// WGS84, NAD83, ETRS89, JGD2000 and JGD2011.
constexpr int kWgs84Like[] = {4326, 4269, 4258, 4612, 6668};

/// Makes each definition once, since that means a look into PROJ's database.
class Catalogue {
public:
    static Catalogue& instance() {
        static Catalogue catalogue;
        return catalogue;
    }

    std::shared_ptr<const Definition> byCode(int code) {
        const std::lock_guard lock(mutex_);
        auto& known = byCode_[code];
        if (!known) known = defineCode(code);
        return known;
    }

    std::shared_ptr<const Definition> byWkt(const QString& wkt) {
        const std::lock_guard lock(mutex_);
        auto& known = byWkt_[wkt];
        if (!known) known = defineWkt(wkt);
        return known;
    }

    std::vector<CoordinateSystemEntry> list() {
        const std::lock_guard lock(mutex_);
        int count = 0;
        const ProjPtr<PROJ_CRS_INFO*> infos(proj_get_crs_info_list_from_database(context(), "EPSG", nullptr, &count));
        std::vector<CoordinateSystemEntry> entries;
        for (const PROJ_CRS_INFO* info : std::span(infos.get(), count)) {
            const bool geographic = info->type == PJ_TYPE_GEOGRAPHIC_2D_CRS;
            const int code = QString(info->code).toInt();
            if ((geographic || info->type == PJ_TYPE_PROJECTED_CRS) && (!info->deprecated || code == kOldWebMercator))
                entries.push_back({code, info->name, geographic});
        }
        std::ranges::sort(entries, {}, &CoordinateSystemEntry::epsg);
        return entries;
    }

private:
    PJ_CONTEXT* context() const { return context_.get(); }

    std::shared_ptr<const Definition> defineCode(int code) {
        const int current = code == kOldWebMercator ? kWebMercator : code;
        const std::string key = "EPSG:" + std::to_string(current);
        auto definition = describe(ProjPtr<>(proj_create(context(), key.c_str())).get());
        if (!definition) throw Error(QString("EPSG %1 is not a known coordinate system.").arg(code));
        definition->epsg = code;
        definition->key = key;
        if (current == kWebMercator) definition->kind = Kind::WebMercator;
        if (std::ranges::count(kWgs84Like, code) > 0) definition->kind = Kind::Wgs84Like;
        return definition;
    }

    ProjPtr<> parse(const QString& wkt) const {
        const char* const lenient[] = {"STRICT=NO", nullptr};
        return ProjPtr<>(proj_create_from_wkt(context(), wkt.toUtf8().constData(), lenient, nullptr, nullptr));
    }

    std::shared_ptr<const Definition> defineWkt(const QString& wkt) {
        const ProjPtr<> crs = parse(wkt);
        auto definition = describe(crs.get());
        if (!definition) throw Error("The text is not a coordinate system in WKT: " + wkt.left(80));
        // The text may leave out the order of the axes, which does not matter to us; the Esri dialect always does.
        for (const ProjPtr<>& form : {horizontal(crs.get()), parse(definition->esriWkt)}) {
            if (const int code = form ? identify(form.get()) : 0) return byCode(code);
        }
        definition->key = wkt.toStdString();
        return definition;
    }

    /// The EPSG code of a system that is equivalent, or 0.
    int identify(const PJ* crs) const {
        constexpr int kEquivalent = 70;
        int* confidences = nullptr;
        const ProjPtr<PJ_OBJ_LIST> matches(proj_identify(context(), crs, "EPSG", nullptr, &confidences));
        const ProjPtr<int> owner(confidences);
        if (!matches || proj_list_get_count(matches.get()) == 0 || confidences[0] < kEquivalent) return 0;
        return QString(proj_get_id_code(ProjPtr<>(proj_list_get(context(), matches.get(), 0)).get(), 0)).toInt();
    }

    /// Without a height axis or a way to WGS84 bound to it.
    ProjPtr<> horizontal(const PJ* crs) const {
        switch (proj_get_type(crs)) {
            case PJ_TYPE_BOUND_CRS: return horizontal(ProjPtr<>(proj_get_source_crs(context(), crs)).get());
            case PJ_TYPE_COMPOUND_CRS: return horizontal(ProjPtr<>(proj_crs_get_sub_crs(context(), crs, 0)).get());
            default: return ProjPtr<>(proj_clone(context(), crs));
        }
    }

    /// Null unless it is a geographic or a projected system.
    std::shared_ptr<Definition> describe(const PJ* whole) const {
        if (!whole || !proj_is_crs(whole)) return nullptr;
        const ProjPtr<> crs = horizontal(whole);
        const PJ_TYPE type = proj_get_type(crs.get());
        const bool geographic = type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
        if (!geographic && type != PJ_TYPE_PROJECTED_CRS) return nullptr;

        auto definition = std::make_shared<Definition>();
        definition->kind = geographic ? Kind::Geographic : Kind::Projected;
        definition->name = proj_get_name(crs.get());
        definition->wkt = asWkt(whole, PJ_WKT1_GDAL);
        definition->esriWkt = asWkt(crs.get(), PJ_WKT1_ESRI);
        readMeasures(crs.get(), *definition);
        return definition;
    }

    void readMeasures(const PJ* crs, Definition& definition) const {
        double inverseFlattening = 0;
        proj_ellipsoid_get_parameters(context(), ProjPtr<>(proj_get_ellipsoid(context(), crs)).get(),
                                      &definition.semiMajorAxis, nullptr, nullptr, &inverseFlattening);
        definition.flattening = inverseFlattening > 0 ? 1 / inverseFlattening : 0;

        double unit = 1;
        proj_cs_get_axis_info(context(), ProjPtr<>(proj_crs_get_coordinate_system(context(), crs)).get(), 0, nullptr,
                              nullptr, nullptr, &unit, nullptr, nullptr, nullptr);
        const bool inRadians = definition.kind == Kind::Geographic;
        definition.metresPerUnit = inRadians ? unit * definition.semiMajorAxis : unit;
        const double degrees = unit * 180 / std::numbers::pi;
        if (inRadians && std::abs(degrees - 1) > 1e-9) definition.degreesPerUnit = degrees;
    }

    QString asWkt(const PJ* crs, PJ_WKT_TYPE dialect) const {
        const char* const options[] = {"MULTILINE=NO", nullptr};
        const char* text = proj_as_wkt(context(), crs, dialect, options);
        return text ? text : proj_as_wkt(context(), crs, PJ_WKT2_2019, options);
    }

    std::recursive_mutex mutex_;
    ProjPtr<PJ_CONTEXT> context_ = newProjContext();
    std::map<int, std::shared_ptr<const Definition>> byCode_;
    std::map<QString, std::shared_ptr<const Definition>> byWkt_;
};

/// Applies `onEllipsoid` to the geometry in degrees.
double measureOnEllipsoid(const Definition& system, GeometryView geometry,
                          double (Ellipsoid::*onEllipsoid)(GeometryView) const) {
    const Ellipsoid ellipsoid(system.semiMajorAxis, system.flattening);
    if (system.kind != Kind::WebMercator && system.degreesPerUnit == 1) return (ellipsoid.*onEllipsoid)(geometry);
    Geometry inDegrees(geometry);
    for (Point& p : inDegrees.points()) {
        p = system.kind == Kind::WebMercator ? fromWebMercator(p)
                                             : Point{p.x * system.degreesPerUnit, p.y * system.degreesPerUnit};
    }
    return (ellipsoid.*onEllipsoid)(inDegrees);
}

}  // namespace

CoordinateSystem CoordinateSystem::fromEpsg(int code) {
    return code == 0 ? CoordinateSystem() : CoordinateSystem(Catalogue::instance().byCode(code));
}

CoordinateSystem CoordinateSystem::fromWkt(const QString& wkt) {
    const QString text = wkt.trimmed();
    return text.isEmpty() ? CoordinateSystem() : CoordinateSystem(Catalogue::instance().byWkt(text));
}

bool CoordinateSystem::isGeographic() const {
    return definition_ && (definition_->kind == Kind::Wgs84Like || definition_->kind == Kind::Geographic);
}

bool CoordinateSystem::isWebMercator() const { return definition_ && definition_->kind == Kind::WebMercator; }

int CoordinateSystem::epsg() const { return definition_ ? definition_->epsg : 0; }

QString CoordinateSystem::name() const { return definition_ ? definition_->name : "Unknown"; }

QString CoordinateSystem::wkt() const { return definition_ ? definition_->wkt : QString(); }

QString CoordinateSystem::esriWkt() const { return definition_ ? definition_->esriWkt : QString(); }

double CoordinateSystem::metresPerUnit() const { return definition_ ? definition_->metresPerUnit : 1; }

Point CoordinateSystem::toWgs84(Point point) const { return CoordinateTransform(*this, wgs84())(point); }

Point CoordinateSystem::fromWgs84(Point lonLat) const { return CoordinateTransform(wgs84(), *this)(lonLat); }

double CoordinateSystem::area(GeometryView geometry) const {
    if (isGeographic() || isWebMercator()) return measureOnEllipsoid(*definition_, geometry, &Ellipsoid::area);
    return planarArea(geometry) * metresPerUnit() * metresPerUnit();
}

double CoordinateSystem::length(GeometryView geometry) const {
    if (isGeographic() || isWebMercator()) return measureOnEllipsoid(*definition_, geometry, &Ellipsoid::length);
    return planarLength(geometry) * metresPerUnit();
}

bool operator==(const CoordinateSystem& a, const CoordinateSystem& b) {
    return a.definition_ == b.definition_ ||
           (a.definition_ && b.definition_ && a.definition_->key == b.definition_->key);
}

const std::vector<CoordinateSystemEntry>& knownCoordinateSystems() {
    static const std::vector<CoordinateSystemEntry> entries = Catalogue::instance().list();
    return entries;
}

}  // namespace mappack
