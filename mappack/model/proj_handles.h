#pragma once

#include <proj.h>

#include <memory>

#include "mappack/model/coordinate_system.h"

// What the coordinate systems and the transforms share of PROJ. Not for use outside this folder.
namespace mappack {

struct ProjDeleter {
    void operator()(PJ* object) const { proj_destroy(object); }
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
    void operator()(PJ_OBJ_LIST* list) const { proj_list_destroy(list); }
    void operator()(PROJ_CRS_INFO** list) const { proj_crs_info_list_destroy(list); }
    void operator()(int* list) const { proj_int_list_destroy(list); }
};

template <typename T = PJ>
using ProjPtr = std::unique_ptr<T, ProjDeleter>;

/// A context that logs nothing and stays off the network. Only one thread at a time may use it and its objects.
inline ProjPtr<PJ_CONTEXT> newProjContext() {
    ProjPtr<PJ_CONTEXT> context(proj_context_create());
    proj_log_level(context.get(), PJ_LOG_NONE);
    proj_context_set_enable_network(context.get(), false);
    return context;
}

struct CoordinateSystem::Definition {
    enum class Kind {
        /// Longitude and latitude in degrees on a datum that is WGS84 to within a metre or two.
        Wgs84Like,
        Geographic,
        WebMercator,
        Projected,
    };

    Kind kind = Kind::Projected;
    int epsg = 0;
    /// What PROJ is given to make the system; equal for systems that are the same.
    std::string key;
    QString name;
    QString wkt;
    QString esriWkt;
    double metresPerUnit = 1;
    /// Of a geographic system.
    double degreesPerUnit = 1;
    double semiMajorAxis = 0;
    double flattening = 0;
};

}  // namespace mappack
