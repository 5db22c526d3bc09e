#include "qrngis/workspace/open_files.h"

#include "mappack/formats/connection_file.h"
#include "mappack/formats/gdal_layer.h"
#include "mappack/formats/open_layer.h"
#include "mappack/formats/project.h"
#include "mappack/formats/side_files.h"
#include "mappack/formats/sql_layer.h"
#include "mappack/model/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/progress_window.h"

namespace qrngis {

using namespace mappack;

namespace {

/// In lower case. A dropped folder may end in a slash.
std::string extensionOf(const os::Path& path) {
    return os::foldCase((path.has_filename() ? path : path.parent_path()).extension().native());
}

QString upperValue(const os::Path& connectionFile, const QString& key) {
    return ConnectionFile(ui::toText(connectionFile)).value(key).toUpper();
}
QString ReadLayerFileDialect(const os::Path& file) { return upperValue(file, "Dialect"); }
QString ReadLayerFileStorage(const os::Path& file) { return upperValue(file, "Storage"); }

bool isKnownConnection(const os::Path& file) {
    const QString dialect = ReadLayerFileDialect(file), storage = ReadLayerFileStorage(file);
    if (dialect == "SQLITE") return storage == "NATIVE" || storage == "PIXELSTORE2";
    return dialect == "FILEGDB" || (storage == "NATIVE" && QStringList{"MSJET", "MSSQL", "ORACLE"}.contains(dialect));
}

/// The name comes from inside the database, so it is never trusted as a path.
os::Path connectionFileFor(const QString& layer, const os::Path& database) {
    return database.parent_path() / (os::plainFileName(layer.toStdString()) + ".ttkls");
}

bool SqliteTableExists(const sql::Connection& database, const QString& table) {
    QSqlQuery names = database.run("select name from sqlite_master where type='table'");
    while (database.next(names))
        if (names.value(0).toString().compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::optional<QStringList> ListSqliteLayerNames(const os::Path& file) try {
    const auto database = sql::Connection::toSqlite(file);
    if (!SqliteTableExists(database, "ttkGISLayerSQL")) return std::nullopt;
    QStringList names;
    for (QSqlQuery rows = database.run("SELECT * FROM ttkGISLayerSQL"); database.next(rows);)
        names << rows.value("NAME").toString();
    return names;
} catch (const sql::Error&) {
    ui::ShowMessage("SQLITE接続失敗");
    return std::nullopt;
}

/// Adds the layer that `open` makes for each name. One that fails does not keep the others out.
void addEach(Workspace& workspace, const QStringList& names,
             const std::function<std::shared_ptr<Layer>(const QString& name, int index)>& open) {
    QStringList failures;
    for (int index = 0; index < names.size(); ++index) {
        try {
            const std::shared_ptr<Layer> layer = open(names[index], index);
            layer->setName(names[index]);
            workspace.map().add(layer);
        } catch (const std::runtime_error& error) {
            failures << error.what();
        }
    }
    failures.removeDuplicates();
    if (!failures.isEmpty()) throw Error(failures.mid(0, 10).join('\r'));
}

void addLayerFile(Workspace& workspace, const os::Path& path) {
    const BusyScope busy(workspace);
    const Layer& layer = workspace.map().add(openLayer(ui::toText(path), busy.progress()));
    if (extensionOf(path) == ".ttkwp") workspace.map().addToGroup(ReadLayerFileStorage(path), layer);
}

}  // namespace

void openProject(Workspace& workspace, const os::Path& project) {
    QStringList problems;
    {
        const BusyScope busy(workspace);
        problems = workspace.viewer().open(ui::toText(project));
    }
    if (!problems.isEmpty()) ui::ShowWarning(problems.join('\r'));
}

void OpenLayerFile(Workspace& workspace, const os::Path& given) {
    const os::Path path = absolute(os::resolve(given));
    const std::string extension = extensionOf(path);
    if (extension == ".gdb") {
        OpenFileGeodatabase(workspace, path);
        return workspace.viewer().fullExtent();
    }
    if (!is_regular_file(path)) return;

    if (isProjectFile(ui::toText(path))) {
        openProject(workspace, path);
    } else if (extension == ".sqlite") {
        if (OpenSqliteLayers(workspace, path) < 0) ui::ShowMessage("read failed.");
    } else if ((extension != ".ttkls" && extension != ".ttkps") || isKnownConnection(path)) {
        addLayerFile(workspace, path);
    }
}

void openDroppedFiles(Workspace& workspace, const std::vector<os::Path>& paths) {
    for (const os::Path& path : paths) {
        const std::string extension = extensionOf(path);
        if (extension == ".dbf" || extension == ".shx" || extension == ".rtree") continue;
        try {
            if (isProjectFile(ui::toText(path))) return openProject(workspace, path);
            OpenLayerFile(workspace, path);
        } catch (const std::exception& error) {
            return ui::ShowMessage(ui::toText(path) + " is failed\r\r" + error.what());
        }
    }
}

void WriteSqliteLayerFile(const os::Path& connectionFile, const QString& layer, const os::Path& database) {
    ConnectionFile::write(connectionFile, {"Dialect=SQLITE", "ENGINEOPTIONS=16", "Layer=" + layer,
                                           "Sqlite=" + ui::toText(database.filename()), "Storage=Native"});
}

int OpenSqliteLayers(Workspace& workspace, const os::Path& database) {
    const std::optional<QStringList> names = ListSqliteLayerNames(database);
    if (!names) return -1;
    const int count = int(names->size());
    ProgressWindow progress(workspace);
    progress.OpenProgressWindow("", "");
    addEach(workspace, *names, [&](const QString& name, int index) {
        progress.UpdateProgressWindow("テーブルを読み込んでいます", name, index, count);
        const os::Path file = connectionFileFor(name, database);
        WriteSqliteLayerFile(file, name, database);
        auto layer = std::make_shared<TGIS_LayerSqlSqlite>(ui::toText(file), workspace.viewer().progress());
        applyStyleFile(*layer, ui::toText(os::companion(database, ".ttkls.ttkstyle")));
        layer->applyStoredStyle(name);
        return layer;
    });
    return count;
}

void OpenFileGeodatabase(Workspace& workspace, os::Path geodatabase) {
    if (!canReadFileGeodatabases())
        return ui::ShowWarning(
            "There are not dll in the folder for GEO Data Base below\rGDAL's driver OpenFileGDB\r\rput it to same "
            "folder to exe.");
    if (!geodatabase.has_filename()) geodatabase = geodatabase.parent_path();

    ProgressWindow progress(workspace);
    progress.OpenProgressWindow("getting layer", "wait");
    QStringList names = fileGeodatabaseLayers(ui::toText(geodatabase));
    for (QString& name : names)
        if (name.startsWith('\\')) name.remove(0, 1);
    if (names.isEmpty()) ui::ShowWarning("there are no layer for display.");

    addEach(workspace, names, [&](const QString& name, int index) {
        progress.UpdateProgressWindow(name + " ...", "wait", index, int(names.size()));
        const os::Path file = connectionFileFor(name, geodatabase);
        ConnectionFile::write(file, {"Storage=FileGDB", "Dialect=FileGDB", "Layer=" + name,
                                     "Path=" + ui::toText(geodatabase.filename())});
        auto layer = std::make_shared<TGIS_LayerFGDB>(ui::toText(file), workspace.viewer().progress());
        layer->editStyle([](Style& style) { style.area.pattern = FillPattern::Clear; });
        return layer;
    });
}

}  // namespace qrngis
