#include <cmath>
#include <map>
#include <mutex>

#include "mappack/model/coordinate_system.h"
#include "mappack/model/ellipsoid.h"
#include "mappack/model/error.h"
#include "mappack/model/proj_handles.h"

namespace mappack {

class CoordinateTransform::Method {
public:
    virtual ~Method() = default;
    virtual void apply(std::span<Point> points) const = 0;
};

namespace {

using Definition = CoordinateSystem::Definition;
using Kind = Definition::Kind;
using Method = CoordinateTransform::Method;

bool isFinite(Point point) { return std::isfinite(point.x + point.y); }

template <Point (*Convert)(Point)>
class Formula final : public Method {
public:
    void apply(std::span<Point> points) const override {
        for (Point& point : points) point = Convert(point);
    }
};

/// A PROJ operation serves one thread at a time, so each call borrows one from a stock that grows on demand.
class ProjMethod final : public Method {
public:
    ProjMethod(const Definition& from, const Definition& to) {
        const ProjPtr<> direct(proj_create_crs_to_crs(context_.get(), from.key.c_str(), to.key.c_str(), nullptr));
        if (direct) model_.reset(proj_normalize_for_visualization(context_.get(), direct.get()));
        if (!model_) throw Error(QString("Coordinates cannot be converted from %1 to %2.").arg(from.name, to.name));
    }

    void apply(std::span<Point> points) const override {
        if (points.empty()) return;
        Operation operation = borrow();
        proj_trans_generic(operation.object.get(), PJ_FWD, &points[0].x, sizeof(Point), points.size(), &points[0].y,
                           sizeof(Point), points.size(), nullptr, 0, 0, nullptr, 0, 0);
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(operation));
    }

private:
    struct Operation {
        ProjPtr<PJ_CONTEXT> context;
        ProjPtr<> object;
    };

    Operation borrow() const {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) {
            Operation made{newProjContext(), nullptr};
            made.object.reset(proj_clone(made.context.get(), model_.get()));
            if (!made.object) throw Error("Coordinates cannot be converted.");
            return made;
        }
        Operation operation = std::move(idle_.back());
        idle_.pop_back();
        return operation;
    }

    ProjPtr<PJ_CONTEXT> context_ = newProjContext();
    ProjPtr<> model_;
    mutable std::mutex mutex_;
    mutable std::vector<Operation> idle_;
};

std::shared_ptr<const Method> methodBetween(const Definition& from, const Definition& to) {
    static const auto forward = std::make_shared<Formula<toWebMercator>>();
    static const auto backward = std::make_shared<Formula<fromWebMercator>>();
    if (from.key == to.key || (from.kind == Kind::Wgs84Like && to.kind == Kind::Wgs84Like)) return nullptr;
    if (from.kind == Kind::Wgs84Like && to.kind == Kind::WebMercator) return forward;
    if (from.kind == Kind::WebMercator && to.kind == Kind::Wgs84Like) return backward;

    static std::mutex mutex;
    // Never destroyed: at exit, PROJ's own statics may be gone before these.
    static auto& made = *new std::map<std::pair<std::string, std::string>, std::shared_ptr<const Method>>;
    const std::lock_guard lock(mutex);
    auto& method = made[{from.key, to.key}];
    if (!method) method = std::make_shared<ProjMethod>(from, to);
    return method;
}

}  // namespace

CoordinateTransform::CoordinateTransform(const CoordinateSystem& from, const CoordinateSystem& to) {
    if (from.isKnown() && to.isKnown()) method_ = methodBetween(*from.definition_, *to.definition_);
}

void CoordinateTransform::apply(std::span<Point> points) const {
    if (method_) method_->apply(points);
}

Point CoordinateTransform::operator()(Point point) const {
    apply({&point, 1});
    return point;
}

Geometry CoordinateTransform::operator()(GeometryView geometry) const {
    Geometry result(geometry);
    apply(result.points());
    return std::ranges::all_of(result.points(), isFinite) ? result : Geometry();
}

Extent CoordinateTransform::operator()(const Extent& extent) const {
    if (isIdentity() || extent.isEmpty()) return extent;
    constexpr int kSteps = 20;
    std::vector<Point> grid;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            grid.push_back({std::lerp(extent.xmin, extent.xmax, 1.0 * i / kSteps),
                            std::lerp(extent.ymin, extent.ymax, 1.0 * j / kSteps)});
        }
    }
    apply(grid);
    std::erase_if(grid, [](Point point) { return !isFinite(point); });
    return extentOf(grid);
}

}  // namespace mappack
