#pragma once

#include <QString>
#include <optional>

namespace mappack {

/// What every shape has besides the fields of its layer.
enum class VirtualField { Uid, Area, Length, Selected };

inline std::optional<VirtualField> findVirtualField(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == u"GIS_UID") return VirtualField::Uid;
    if (upper == u"GIS_AREA") return VirtualField::Area;
    if (upper == u"GIS_LENGTH") return VirtualField::Length;
    if (upper == u"GIS_SELECTED") return VirtualField::Selected;
    return std::nullopt;
}

}  // namespace mappack
