#include "mappack/formats/project.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "mappack/formats/files.h"
#include "mappack/formats/open_layer.h"
#include "mappack/formats/side_files.h"

namespace mappack {

namespace {

constexpr const char* kProject = "Project";
constexpr const char* kGroups = "Groups";
constexpr std::string_view kLayerPrefix = "Layer ";
constexpr int kVersion = 1;

QString text(const os::IniFile& ini, std::string_view section, std::string_view key) {
    return QString::fromStdString(ini.get(section, key));
}

CoordinateSystem parseSystem(const QString& text) {
    if (!text.startsWith("EPSG:", Qt::CaseInsensitive)) return CoordinateSystem::fromWkt(text);
    return CoordinateSystem::fromEpsg(static_cast<int>(Value(text.mid(5)).as(FieldType::Number).toInteger()));
}

QString systemText(const CoordinateSystem& system) {
    return system.epsg() != 0 ? "EPSG:" + QString::number(system.epsg()) : system.wkt();
}

Extent parseExtent(const QString& text) {
    if (text.isEmpty()) return {};
    std::vector<double> edges;
    for (const QString& piece : text.split(',')) edges.push_back(Value(piece).as(FieldType::Float).toDouble());
    if (edges.size() != 4) throw Error(QString("\"%1\" is not an extent.").arg(text));
    return {edges[0], edges[1], edges[2], edges[3]};
}

QString extentText(const Extent& extent) {
    QStringList edges;
    for (const double edge : {extent.xmin, extent.ymin, extent.xmax, extent.ymax})
        edges << QString::number(edge, 'f', QLocale::FloatingPointShortest);
    return edges.join(',');
}

std::vector<std::string> layerSections(const os::IniFile& ini) {
    std::vector<std::string> sections = ini.sections();
    std::erase_if(sections, [](std::string_view name) {
        return !os::equalsIgnoringCase(name.substr(0, kLayerPrefix.size()), kLayerPrefix);
    });
    return sections;
}

void checkHeader(const os::IniFile& ini) {
    const int version = ini.getInt(kProject, "Version", 0);
    if (version < 1) throw Error("It is not a project file.");
    if (version > kVersion) throw Error("It was saved by a newer version of this program.");
    if (ini.getInt(kProject, "Layers", 0) > std::ssize(layerSections(ini))) throw Error("It is cut short.");
}

std::shared_ptr<Layer> readLayer(const os::IniFile& ini, const std::string& section, const QString& project,
                                 const Progress& progress) {
    const QString stored = text(ini, section, "Path");
    if (stored.isEmpty()) throw Error("It has no Path.");
    const Style style = styleFromSection(ini, section, {});
    std::shared_ptr<Layer> layer = openLayer(pathNamedIn(project, stored), progress);
    if (const QString name = text(ini, section, "Name"); !name.isEmpty()) layer->setName(name);
    layer->setCaption(text(ini, section, "Caption"));
    layer->setVisible(ini.getBool(section, "Visible", true));
    layer->setHiddenFromLegend(!ini.getBool(section, "InLegend", true));
    layer->setExpanded(ini.getBool(section, "Expanded", true));
    if (style != Style()) layer->setStyle(style);
    return layer;
}

void writeLayer(os::IniFile& ini, const std::string& section, const Layer& layer, const QDir& folder) {
    ini.set(section, "Path", folder.relativeFilePath(layer.path()).toStdString());
    ini.set(section, "Name", layer.name().toStdString());
    if (layer.caption() != layer.name()) ini.set(section, "Caption", layer.caption().toStdString());
    if (!layer.isVisible()) ini.setBool(section, "Visible", false);
    if (layer.isHiddenFromLegend()) ini.setBool(section, "InLegend", false);
    if (!layer.isExpanded()) ini.setBool(section, "Expanded", false);
    writeStyleKeys(ini, section, layer.style());
}

}  // namespace

bool isProjectFile(const QString& path) { return hasExtension(path, {u".gis", u".ttkgp", u".ttkproject"}); }

OpenedProject openProject(MapDocument& map, const QString& path, const Progress& progress) {
    const QString project = toText(existingPath(path));
    OpenedProject opened;
    os::IniFile ini;
    CoordinateSystem system;
    namingFile("open", project, [&] {
        ini = readIniFile(toPath(project));
        checkHeader(ini);
        system = parseSystem(text(ini, kProject, "CoordinateSystem"));
        opened.visibleExtent = parseExtent(text(ini, kProject, "VisibleExtent"));
    });

    std::vector<std::shared_ptr<Layer>> layers;
    for (const std::string& section : layerSections(ini)) {
        try {
            layers.push_back(readLayer(ini, section, project, progress));
        } catch (const Aborted&) {
            throw;
        } catch (const std::exception& failure) {
            const QString name = QString::fromStdString(ini.get(section, "Name", section));
            opened.problems << QString("The layer \"%1\" is left out. %2").arg(name, failure.what());
        }
    }
    QStringList groupLines;
    for (const auto& entry : ini.entries(kGroups)) groupLines << QString::fromStdString(entry.second);

    map.close();
    map.setCoordinateSystem(system);
    for (const auto& layer : layers) map.add(layer);
    map.ParseHierarchy(groupLines, true);
    map.setProjectPath(project);
    return opened;
}

void saveProject(MapDocument& map, const QString& path, const Extent& visibleExtent) {
    const QFileInfo file(toText(os::resolve(toPath(path))));
    os::IniFile ini;
    ini.setInt(kProject, "Version", kVersion);
    ini.set(kProject, "CoordinateSystem", systemText(map.coordinateSystem()).toStdString());
    if (std::isfinite(visibleExtent.width() + visibleExtent.height()))
        ini.set(kProject, "VisibleExtent", extentText(visibleExtent).toStdString());

    int count = 0;
    for (const auto& layer : map.layers()) {
        if (layer->path().isEmpty() || layer->name().startsWith('_')) continue;
        writeLayer(ini, std::string(kLayerPrefix) + std::to_string(++count), *layer, file.absoluteDir());
    }
    ini.setInt(kProject, "Layers", count);

    int group = 0;
    for (const QString& line : map.hierarchy().toLines())
        ini.set(kGroups, "Group" + std::to_string(++group), line.toStdString());

    namingFile("save", path, [&] { ini.save(toPath(file.absoluteFilePath())); });
    map.setProjectPath(file.absoluteFilePath());
}

}  // namespace mappack
