#pragma once

#include <QColor>
#include <QStringList>
#include <optional>

namespace dbtool {

/// Identifiers such as "clBlack" and "clWindow". Those of the desktop's colours follow its palette.
QStringList colourNames();
/// In any case; none for an unknown name.
std::optional<QColor> colourNamed(const QString& name);
/// "$00BBGGRR" for a colour without a name.
QString nameOfColour(const QColor& colour);

}  // namespace dbtool
