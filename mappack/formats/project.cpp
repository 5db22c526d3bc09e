#include "mappack/formats/project.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <map>
#include <variant>

#include "mappack/formats/files.h"
#include "mappack/formats/open_layer.h"
#include "mappack/formats/side_files.h"

namespace mappack {

namespace {

constexpr const char* kProject = "Project";
constexpr const char* kGroups = "Groups";
constexpr std::string_view kLayerPrefix = "Layer ";
constexpr int kVersion = 1;

using Entries = std::vector<std::pair<std::string, std::string>>;

/// The sections of the layers that a project names but that could not be opened, kept with the map that the project
/// was opened into, so that saving it again loses none of them. They hold only while the map is still that project.
class LeftOutLayers : public QObject {
public:
    struct Section {
        Entries entries;
        /// What the layer would be called in the map, and its file, absolute; either may be empty.
        QString name, file;
        /// How many of the project's layers that did open lie beneath it.
        size_t above = 0;
    };

    LeftOutLayers(MapDocument& map, QString project, const QDir& folder)
        : QObject(&map), project(std::move(project)), folder(folder) {}

    /// The project path that the map had when these were taken, or was last saved under.
    QString project;
    /// The folder against which the stored paths are relative.
    QDir folder;
    /// The project's layers that did open, in its order.
    std::vector<std::weak_ptr<const Layer>> opened;
    std::vector<Section> sections;
};

LeftOutLayers* leftOutOf(const MapDocument& map) {
    for (QObject* child : map.children())
        if (auto* found = dynamic_cast<LeftOutLayers*>(child)) return found;
    return nullptr;
}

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

LeftOutLayers::Section leftOutSection(const os::IniFile& ini, const std::string& section, const QString& project,
                                      size_t above) {
    LeftOutLayers::Section kept{.entries = ini.entries(section), .name = text(ini, section, "Name"), .above = above};
    if (const QString stored = text(ini, section, "Path"); !stored.isEmpty()) kept.file = pathNamedIn(project, stored);
    if (kept.name.isEmpty() && !kept.file.isEmpty()) kept.name = QFileInfo(kept.file).completeBaseName();
    return kept;
}

/// As it was read, but for a relative path, which is made relative to the folder it is now saved in.
void writeLeftOut(os::IniFile& ini, const std::string& section, const LeftOutLayers::Section& kept, const QDir& from,
                  const QDir& to) {
    for (const auto& [key, value] : kept.entries) {
        if (ini.find(section, key)) continue;  // a repeated key, which the reader passes over
        const bool moved = os::equalsIgnoringCase(key, "Path") && from != to && !kept.file.isEmpty() &&
                           QFileInfo(QString::fromStdString(value).replace('\\', '/')).isRelative();
        ini.set(section, key, moved ? to.relativeFilePath(kept.file).toStdString() : value);
    }
}

bool isSaved(const Layer& layer) { return !layer.path().isEmpty() && !layer.name().startsWith('_'); }

bool sameFileName(const QString& a, const QString& b) {
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

/// In the order of the map, each left-out layer above the nearest of the layers beneath it in the project that is
/// still saved, and those with none at the bottom. A layer that the user has since added under the same name or file
/// takes the place of a left-out one.
std::vector<std::variant<const Layer*, const LeftOutLayers::Section*>> layersToSave(const MapDocument& map,
                                                                                    const LeftOutLayers* kept) {
    std::vector<std::variant<const Layer*, const LeftOutLayers::Section*>> order;
    std::vector<const Layer*> saved;
    for (const auto& layer : map.layers())
        if (isSaved(*layer)) saved.push_back(layer.get());
    if (!kept) {
        order.assign(saved.begin(), saved.end());
        return order;
    }

    std::vector<const Layer*> opened;
    opened.reserve(kept->opened.size());
    for (const auto& layer : kept->opened) opened.push_back(layer.lock().get());
    const auto replaces = [&](const Layer* layer, const LeftOutLayers::Section& section) {
        if (std::ranges::find(opened, layer) != opened.end()) return false;
        return (!section.name.isEmpty() && layer->name().compare(section.name, Qt::CaseInsensitive) == 0) ||
               (!section.file.isEmpty() && sameFileName(layer->path(), section.file));
    };
    std::multimap<const Layer*, const LeftOutLayers::Section*> above;
    for (const LeftOutLayers::Section& section : kept->sections) {
        if (std::ranges::any_of(saved, [&](const Layer* layer) { return replaces(layer, section); })) continue;
        const Layer* beneath = nullptr;
        for (size_t index = section.above; index-- > 0 && !beneath;)
            if (std::ranges::find(saved, opened[index]) != saved.end()) beneath = opened[index];
        above.emplace(beneath, &section);
    }
    const auto addAbove = [&](const Layer* layer) {
        for (auto [at, end] = above.equal_range(layer); at != end; ++at) order.emplace_back(at->second);
    };
    addAbove(nullptr);
    for (const Layer* layer : saved) {
        order.emplace_back(layer);
        addAbove(layer);
    }
    return order;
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
    std::vector<LeftOutLayers::Section> leftOut;
    for (const std::string& section : layerSections(ini)) {
        try {
            layers.push_back(readLayer(ini, section, project, progress));
        } catch (const Aborted&) {
            throw;
        } catch (const std::exception& failure) {
            LeftOutLayers::Section kept = leftOutSection(ini, section, project, layers.size());
            const QString name = kept.name.isEmpty() ? QString::fromStdString(section) : kept.name;
            opened.problems << QString("The layer \"%1\" is left out. %2").arg(name, failure.what());
            leftOut.push_back(std::move(kept));
        }
    }
    QStringList groupLines;
    for (const auto& entry : ini.entries(kGroups)) groupLines << QString::fromStdString(entry.second);

    map.close();
    delete leftOutOf(map);
    map.setCoordinateSystem(system);
    for (const auto& layer : layers) map.add(layer);
    map.ParseHierarchy(groupLines, true);
    map.setProjectPath(project);
    if (!leftOut.empty()) {
        auto* kept = new LeftOutLayers(map, project, QFileInfo(project).absoluteDir());
        kept->opened.assign(layers.begin(), layers.end());
        kept->sections = std::move(leftOut);
    }
    return opened;
}

void saveProject(MapDocument& map, const QString& path, const Extent& visibleExtent) {
    const QFileInfo file(toText(os::resolve(toPath(path))));
    os::IniFile ini;
    ini.setInt(kProject, "Version", kVersion);
    ini.set(kProject, "CoordinateSystem", systemText(map.coordinateSystem()).toStdString());
    if (std::isfinite(visibleExtent.width() + visibleExtent.height()))
        ini.set(kProject, "VisibleExtent", extentText(visibleExtent).toStdString());

    LeftOutLayers* kept = leftOutOf(map);
    if (kept && kept->project != map.projectPath()) {
        delete kept;
        kept = nullptr;
    }
    int count = 0;
    std::vector<LeftOutLayers::Section> stillLeftOut;
    for (const auto& entry : layersToSave(map, kept)) {
        const std::string section = std::string(kLayerPrefix) + std::to_string(++count);
        if (const auto* layer = std::get_if<const Layer*>(&entry)) {
            writeLayer(ini, section, **layer, file.absoluteDir());
        } else {
            const LeftOutLayers::Section& leftOut = *std::get<const LeftOutLayers::Section*>(entry);
            writeLeftOut(ini, section, leftOut, kept->folder, file.absoluteDir());
            stillLeftOut.push_back(leftOut);
        }
    }
    ini.setInt(kProject, "Layers", count);

    int group = 0;
    for (const QString& line : map.hierarchy().toLines())
        ini.set(kGroups, "Group" + std::to_string(++group), line.toStdString());

    namingFile("save", path, [&] { ini.save(toPath(file.absoluteFilePath())); });
    map.setProjectPath(file.absoluteFilePath());
    if (kept) {
        kept->project = map.projectPath();
        kept->sections = std::move(stillLeftOut);
    }
}

}  // namespace mappack
