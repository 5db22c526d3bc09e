#pragma once

#include <QTableView>
#include <QTest>

#include "mappack/formats/shapefile.h"
#include "mappack/formats/sql_layer.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/open_files.h"
#include "tests/qrngis/support/main_window_test.h"
#include "tests/support/processes.h"

namespace test {

/// Four squares in a row. Two share their first field, and one has no values but that.
inline std::unique_ptr<mappack::TGIS_LayerVector> sampleTowns() {
    using namespace mappack;
    auto layer = std::make_unique<TGIS_LayerVector>("towns", CoordinateSystem::fromEpsg(4269));
    layer->addField({"NAME", FieldType::String, 20});
    layer->addField({"A", FieldType::Number, 9});
    layer->addField({"SELECTED", FieldType::Float, 9, 2});
    const std::vector<std::vector<Value>> records = {
        {"Selection", 100, 0.5}, {"O'Brien", 9, -2.0}, {"Selection", 20, 0.0}, {"apex"}};
    double west = -100;
    for (const auto& values : records) {
        const Uid uid = layer->addShape(Geometry::rectangle({west, 40, west + 1, 41}));
        for (int field = 0; field < std::ssize(values); ++field) layer->setValue(uid, field, values[field]);
        west += 2;
    }
    return layer;
}

/// The running main window, with the start project.
class QueryWindowTest : public MainWindowTest {
protected:
    QueryWindowTest() { start(); }

    /// These add the layer to the map and make it the current one.
    mappack::TGIS_LayerVector& addShapefile(const mappack::TGIS_LayerVector& layer) {
        const os::Path file = folder / (layer.name().toStdString() + ".shp");
        mappack::writeShapefile(ui::toText(file), layer);
        return add(file);
    }
    /// Its connection file, its database and its table are all named differently.
    mappack::TGIS_LayerVector& addSqliteLayer(const mappack::TGIS_LayerVector& layer) {
        mappack::writeSqliteLayer(ui::toText(folder / "many.sqlite"), "my " + layer.name(), layer);
        qrngis::WriteSqliteLayerFile(folder / "stored.ttkls", "my " + layer.name(), folder / "many.sqlite");
        return add(folder / "stored.ttkls");
    }
    mappack::TGIS_LayerVector& add(const os::Path& file) {
        viewer().open(ui::toText(file));
        workspace().SelectLegendLayer(map().layers().back()->name());
        return *workspace().currentVectorLayer();
    }
    void addRaster() {
        const os::Path file = folder / "raster.tif";
        outputOf({"gdal_create", "-outsize", "2", "2", "-a_srs", "EPSG:4326", "-a_ullr", "0", "1", "1", "0", file});
        viewer().open(ui::toText(file));
    }

    QWidget& panel() { return find(*window, "PanelQueryGrid"); }
    QTableView& grid() { return find<QTableView>(panel(), "AdvStringGrid1"); }
    void query(const QString& condition) {
        enter(panel(), "editQuery", condition);
        panel().isVisible() ? click(panel(), "bbtnUpdate") : choose("menuItemTableGrid");
    }
    /// The cells under the last header of that name.
    QStringList column(const QString& header) {
        const QAbstractItemModel& model = *grid().model();
        int column = model.columnCount() - 1;
        while (column >= 0 && model.headerData(column, Qt::Horizontal) != header) --column;
        QStringList cells;
        for (int row = 0; column >= 0 && row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }
    /// A field of the shapes in a scratch layer.
    QStringList highlighted(const char* field, const char* scratch = "_HiliteElement") {
        QStringList values;
        if (const mappack::TGIS_LayerVector* layer = map().findVector(scratch))
            for (const mappack::Uid uid : layer->find()) values << layer->value(uid, field).toText();
        return values;
    }
};

}  // namespace test
