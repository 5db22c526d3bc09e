#include "mappack/formats/layer_file.h"
#include "mappack/formats/open_layer.h"
#include "tests/mappack/formats/vector_samples.h"
#include "tests/support/faults.h"

namespace mappack {
namespace {

using testing::HasSubstr;

std::shared_ptr<TGIS_LayerVector> reopened(const os::Path& path) {
    return std::dynamic_pointer_cast<TGIS_LayerVector>(openLayer(toText(path)));
}

TEST(LayerFile, TheExtensionChoosesTheKindAndEveryValueComesBack) {
    const test::TemporaryFolder folder;
    const auto places = samplePlaces();
    const std::tuple<const char*, const char*, bool> kinds[] = {{"places.shp", "TGIS_LayerSHP", true},
                                                                {"places.ttkls", "TGIS_LayerSqlSqlite", true},
                                                                {"places.gpkg", "TGIS_LayerSqlGpkgSqlite", true},
                                                                {"places.geojson", "TGIS_LayerOGR", false},
                                                                {"places.gml", "TGIS_LayerGML", false},
                                                                {"places.sqlite", "TGIS_LayerOGR", false}};
    for (const auto& [file, className, hasEveryType] : kinds) {
        writeLayerFile(toText(folder / file), *places);
        const auto layer = reopened(folder / file);
        EXPECT_EQ(layer->className(), className);
        EXPECT_EQ(layer->coordinateSystem(), places->coordinateSystem()) << file;
        EXPECT_EQ(layer->extent(), places->extent()) << file;
        ASSERT_EQ(layer->shapeCount(), 3u) << file;
        for (const Field& field : places->fields()) {
            if (!hasEveryType && field.name != u"NAME" && field.name != u"RATE") continue;
            for (const Uid uid : {1, 2, 3})
                EXPECT_EQ(layer->value(uid, field.name), places->value(uid, field.name))
                    << file << field.name.toStdString();
        }
    }
    // Formats that hold less still give back every shape and its text.
    for (const char* file : {"places.kml", "places.csv", "places.tab"}) {
        writeLayerFile(toText(folder / file), *places);
        const auto layer = reopened(folder / file);
        ASSERT_EQ(layer->shapeCount(), 3u) << file;
        EXPECT_EQ(layer->value(1, "NAME"), places->value(1, "NAME")) << file;
        EXPECT_EQ(layer->extent(), places->extent()) << file;
    }
    for (const char* file : {"places.shp", "places.gpkg", "places.geojson"}) {
        const std::string features = ogrinfo(folder / file);
        for (const char* line :
             {"Feature Count: 3", "NAD83", "NAME (String) = Doña Ana 東京", "NAME (String) = O'Brien",
              "POP (Integer64) = 9007199254740993", "RATE (Real) = -12345.125", "MULTIPOLYGON (((10 0"})
            EXPECT_THAT(features, HasSubstr(line)) << file;
    }
}

TEST(LayerFile, WhatNoKindCanWriteLeavesTheOldFile) {
    const test::TemporaryFolder folder;
    for (const char* name : {"places.xyz", "places"}) {
        os::writeFile(folder / name, "mine");
        EXPECT_THAT([&] { writeLayerFile(toText(folder / name), *samplePlaces()); }, FailsWith(name));
        EXPECT_EQ(os::readFile(folder / name), "mine");
    }
}

TEST(LayerFile, AFullDiskLeavesTheOldFileWhole) {
    const test::TemporaryFolder folder;
    const os::Path path = folder / "places.gpkg";
    auto one = samplePlaces();
    one->deleteShape(2);
    one->deleteShape(3);
    writeLayerFile(toText(path), *one);
    const auto before = test::snapshot(folder.path());
    for (int nth = 1;; ++nth) {
        const test::FileFault fault(nth, test::FileFault::FromThenOn, test::FileFault::writes);
        try {
            writeLayerFile(toText(path), *samplePlaces());
        } catch (const Error& failure) {
            EXPECT_THAT(failure.what(), HasSubstr(path.native()));
        }
        if (!fault.struck()) break;
        ASSERT_TRUE(test::snapshot(folder.path()) == before) << nth;
        ASSERT_LT(nth, 100);
    }
    EXPECT_EQ(reopened(path)->shapeCount(), 3u);
}

}  // namespace
}  // namespace mappack
