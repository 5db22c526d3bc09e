#pragma once

#include <gmock/gmock.h>

#include "mappack/formats/files.h"
#include "mappack/model/layer_vector.h"
#include "tests/support/folders.h"
#include "tests/support/processes.h"

namespace mappack {

inline void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isNull() ? "null" : '"' + value.toText().toStdString() + '"');
}

/// Three shapes with every field type: a polygon with a hole, one of two parts, and one with nothing but nulls.
inline std::unique_ptr<TGIS_LayerVector> samplePlaces() {
    auto layer = std::make_unique<TGIS_LayerVector>("places", CoordinateSystem::fromEpsg(4269));
    for (const Field& field :
         {Field("NAME", FieldType::String, 5), Field("POP", FieldType::Number, 3),
          Field("RATE", FieldType::Float, 3, 3), Field("OPEN", FieldType::Boolean), Field("SINCE", FieldType::Date)})
        layer->addField(field);
    const auto add = [&](std::initializer_list<Extent> rings, const std::vector<Value>& values) {
        Geometry polygon(ShapeType::Polygon);
        for (const Extent& ring : rings) polygon.addPart(Geometry::rectangle(ring).points());
        const Uid uid = layer->addShape(polygon);
        for (int field = 0; field < std::ssize(values); ++field) layer->setValue(uid, field, values[field]);
    };
    add({{1, 1, 2, 2}, {0, 0, 4, 4}}, {"Doña Ana 東京", 9007199254740993, -12345.125, true, QDate(2020, 2, 29)});
    add({{10, 0, 11, 1}, {12, 0, 14, 2}}, {"O'Brien", -5, 0.5, false, QDate(1899, 12, 31)});
    add({{20, 0, 21, 1}}, {});
    return layer;
}

/// The features of a file as GDAL reads them.
inline std::string ogrinfo(const os::Path& file) { return test::outputOf({"ogrinfo", "-ro", "-al", file}); }

/// Has GDAL write a shapefile of the shapes, given as well-known text, with an integer field ID numbering them from 1.
/// No ".prj" when `epsg` is 0.
inline void writeWithGdal(const os::Path& file, const std::vector<std::string>& shapes, int epsg = 4326) {
    std::vector<std::string> arguments{file, std::to_string(epsg)};
    arguments.insert(arguments.end(), shapes.begin(), shapes.end());
    test::python(R"(
import sys
from osgeo import ogr, osr
ogr.UseExceptions()
system = None
if sys.argv[2] != '0':
    system = osr.SpatialReference()
    system.ImportFromEPSG(int(sys.argv[2]))
shapes = [ogr.CreateGeometryFromWkt(text) for text in sys.argv[3:]]
file = ogr.GetDriverByName('ESRI Shapefile').CreateDataSource(sys.argv[1])
layer = file.CreateLayer('x', system, shapes[0].GetGeometryType())
layer.CreateField(ogr.FieldDefn('ID', ogr.OFTInteger))
for number, shape in enumerate(shapes, 1):
    feature = ogr.Feature(layer.GetLayerDefn())
    feature.SetField('ID', number)
    feature.SetGeometry(shape)
    layer.CreateFeature(feature)
file = None)",
                 arguments);
}

/// Matches a call that throws an `Error` whose text holds `words`.
inline auto FailsWith(const std::string& words) { return testing::ThrowsMessage<Error>(testing::HasSubstr(words)); }

}  // namespace mappack
