#pragma once

#include "mappack/formats/shapefile.h"
#include "tests/mappack/formats/vector_samples.h"
#include "tests/qrngis/support/main_window_test.h"

namespace test {

/// A shape and its values, in field order.
struct Feature {
    mappack::Geometry geometry;
    std::vector<mappack::Value> values = {};
};

std::shared_ptr<mappack::TGIS_LayerVector> layerOf(const QString& name, const std::vector<mappack::Field>& fields,
                                                   const std::vector<Feature>& features, int epsg = 0);

QStringList fieldNames(const mappack::TGIS_LayerVector& layer);
/// Of every shape, as text, with "|" between them.
QString valuesOf(const mappack::TGIS_LayerVector& layer, const QString& field);

/// The main window with one of its tool windows open.
class ToolTest : public MainWindowTest {
protected:
    void openTool(const char* command, const char* className);
    /// Types into the tool's controls, or picks their entries.
    void fillIn(std::initializer_list<std::pair<const char*, QString>> entries);
    /// Presses a button of the tool, and returns the messages shown since the last press, with "|" between them.
    QString press(const char* button);

    QString pathOf(const char* file) const { return mappack::toText(folder / file); }

    QWidget* tool = nullptr;
};

}  // namespace test
