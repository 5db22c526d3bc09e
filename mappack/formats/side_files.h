#pragma once

#include "mappack/model/layer_vector.h"
#include "platform/os/ini_file.h"

// The optional files beside a layer's own. One that exists and cannot be read throws an `Error` that names it.
namespace mappack {

/// The layer's path with ".ttkstyle" added (for a shapefile, in place of its extension). Empty for a layer in memory.
QString styleFilePath(const Layer& layer);

/// Lays what the style side file says over the layer's style. False if there is no such file.
bool applyStyleFile(Layer& layer, const QString& path);

/// The new names that a field side file gives to `fields`, if the file exists.
void applyFieldFile(std::vector<Field>& fields, const QString& path);

/// The content of the field side file for `fields`; empty if none has a new name.
std::string fieldFileText(const std::vector<Field>& fields);

/// A style as a style side file holds it.
QString styleToText(const Style& style);
Style styleFromText(const QString& text, const Style& base);

/// The style keys of a section of an ini file.
Style styleFromSection(const os::IniFile& ini, const std::string& section, const Style& base);
void writeStyleKeys(os::IniFile& ini, const std::string& section, const Style& style);

}  // namespace mappack
