#include "mappack/formats/side_files.h"

#include "mappack/formats/files.h"

namespace mappack {

namespace {

constexpr const char* kStyleSection = "Style";
constexpr const char* kFieldSection = "Fields";

}  // namespace

QString styleFilePath(const Layer& layer) {
    const QString& path = layer.path();
    if (path.isEmpty()) return {};
    return (hasExtension(path, {u".shp"}) ? path.chopped(4) : path) + ".ttkstyle";
}

bool applyStyleFile(Layer& layer, const QString& path) {
    const auto file = path.isEmpty() ? std::nullopt : os::findFile(toPath(path));
    if (!file) return false;
    layer.setStyle(namingFile("open", path, [&] { return styleFromText(readTextFile(*file), layer.style()); }));
    return true;
}

void applyFieldFile(std::vector<Field>& fields, const QString& path) {
    const auto file = os::findFile(toPath(path));
    if (!file) return;
    const os::IniFile ini = namingFile("open", path, [&] { return readIniFile(*file); });
    for (Field& field : fields) {
        const std::string newName = ini.get(kFieldSection, field.name.toStdString());
        if (!newName.empty()) field.newName = QString::fromStdString(newName);
    }
}

std::string fieldFileText(const std::vector<Field>& fields) {
    os::IniFile ini;
    for (const Field& field : fields) {
        if (field.newName != field.name) ini.set(kFieldSection, field.name.toStdString(), field.newName.toStdString());
    }
    return ini.text();
}

QString styleToText(const Style& style) {
    os::IniFile ini;
    writeStyleKeys(ini, kStyleSection, style);
    return QString::fromStdString(ini.text());
}

Style styleFromText(const QString& text, const Style& base) {
    return styleFromSection(os::IniFile::parse(text.toStdString()), kStyleSection, base);
}

Style styleFromSection(const os::IniFile& ini, const std::string& section, const Style& base) {
    StyleKeys keys;
    for (const auto& [key, value] : ini.entries(section))
        keys.emplace_back(QString::fromStdString(key), QString::fromStdString(value));
    return styleFromKeys(keys, base);
}

void writeStyleKeys(os::IniFile& ini, const std::string& section, const Style& style) {
    for (const auto& [key, value] : styleToKeys(style)) ini.set(section, key.toStdString(), value.toStdString());
}

}  // namespace mappack
