#include "tests/qrngis/support/tool_test.h"
#include "tests/support/faults.h"

namespace qrngis {
namespace {

using namespace mappack;
using namespace testing;
using mappack::Field;
using test::valuesOf;

/// A map of three small layers: "left" and "right" overlap, and "sites" has a point in "left" alone.
class OverlayWindows : public test::ToolTest {
protected:
    OverlayWindows() {
        start();
        map().close();
        const std::vector<Field> fields{{"NAME", FieldType::String}, {"POP", FieldType::Number}};
        map().add(test::layerOf(
            "left", fields,
            {{Geometry::rectangle({0, 0, 4, 4}), {"Doña Ana", 5}}, {Geometry::rectangle({0, 4, 4, 8}), {"north", 6}}},
            4269));
        map().add(test::layerOf("right", fields, {{Geometry::rectangle({2, 0, 9, 9}), {"east", 7}}}, 4269));
        map().add(test::layerOf("sites", fields, {{Geometry::point({1, 1}), {"well", 8}}}, 4269));
        map().setCoordinateSystem(CoordinateSystem::fromEpsg(3857));
    }

    /// For "left" and "right".
    void openIntersect() {
        openTool("menuItemIntersect", "TfrmIntersect");
        test::find<QComboBox>(*tool, "cmbInputLayer").setCurrentText("left");
        fillIn({{"cmbOverlayLayer", "right"}, {"cmbOutputType", "POLYGON"}});
    }
    void saveTo(const QString& path) {
        test::find<QCheckBox>(*tool, "cbxSave").setChecked(true);
        fillIn({{"edtPath", path}});
    }
    QString namesIn(const char* file) const { return valuesOf(TGIS_LayerSHP(pathOf(file)), "NAME"); }
};

TEST_F(OverlayWindows, LayerListsLeaveOutWorkingLayers) {
    map().add(test::layerOf("_GEOSELECT", {}, {{Geometry::rectangle({0, 0, 1, 1})}}, 4269));
    const std::tuple<const char*, const char*, const char*> lists[] = {
        {"menuItemIntersect", "TfrmIntersect", "cmbInputLayer"},
        {"menuItemClip", "TfrmClip", "cmbClippingLayer"},
        {"menuItemExport", "TfrmExportLayer", "cmbLayersList"}};
    for (const auto& [command, window, list] : lists) {
        openTool(command, window);
        const auto& combo = test::find<QComboBox>(*tool, list);
        QStringList names;
        for (int item = 0; item < combo.count(); ++item) names << combo.itemText(item);
        EXPECT_EQ(names.join('|'), "sites|right|left") << window;
        tool->close();
    }
}

TEST_F(OverlayWindows, IntersectChecksFirstAndReplacesItsEarlierResult) {
    writeShapefile(pathOf("out.shp"), *map().findVector("sites"));
    const auto before = test::snapshot(folder.path());
    openTool("menuItemIntersect", "TfrmIntersect");
    saveTo(pathOf("out.shp"));
    EXPECT_EQ(press("btnRun"), "Layers must be different!");
    fillIn({{"cmbOverlayLayer", "left"}});
    EXPECT_EQ(press("btnRun"), "Select OutputType!");
    press("ckOverwrite");
    EXPECT_EQ(press("btnRun"), "Output layer file is already exists!");
    EXPECT_EQ(test::snapshot(folder.path()), before);

    press("cbxSave");
    openIntersect();
    EXPECT_EQ(press("btnRun"), "");
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(map().findVector("left_right_intersect")->extent(), (Extent{2, 0, 4, 8}));

    openIntersect();
    press("cbxOverlayOnlySelected");
    EXPECT_EQ(press("btnRun"), "left_right_intersect - Empty output generated");
    EXPECT_THAT(layerNames(), ElementsAre("left", "right", "sites", "left_right_intersect"));
}

TEST_F(OverlayWindows, AFullDiskLeavesTheOldOutputAndOtherFilesAreNeverTouched) {
    writeShapefile(pathOf("roads.shp"), *map().findVector("sites"));
    os::writeFile(folder / "roads.xlsx", "mine");
    const auto before = test::snapshot(folder.path());
    for (int nth = 1;; ++nth) {
        openIntersect();
        saveTo(pathOf("roads.shp"));
        const test::FileFault fault(nth, test::FileFault::FromThenOn, test::FileFault::writes);
        const QString messages = press("btnRun");
        if (!fault.struck()) break;
        EXPECT_TRUE(messages.startsWith(pathOf("roads.shp") + " - Saving failed!")) << nth;
        EXPECT_EQ(test::snapshot(folder.path()), before) << nth;
        EXPECT_EQ(map().findVector("left_right_intersect")->shapeCount(), 2u);
    }
    EXPECT_THAT(layerNames(), ElementsAre("left", "right", "sites", "roads"));
    EXPECT_EQ(os::readFile(folder / "roads.xlsx"), "mine");
    EXPECT_THAT(ogrinfo(folder / "roads.shp"),
                AllOf(HasSubstr("NAD83"), HasSubstr("Extent: (2.000000, 0.000000) - (4.000000, 8.000000)"),
                      HasSubstr("NAME (String) = Doña Ana"), HasSubstr("POP_1 (Integer64) = 7")));
}

TEST_F(OverlayWindows, IntersectSavesInTheKindThatTheExtensionChooses) {
    for (const char* file : {"out.gpkg", "out.geojson"}) {
        openIntersect();
        saveTo(pathOf(file));
        EXPECT_EQ(press("btnRun"), "");
        EXPECT_EQ(map().findVector(layerNames().last())->path(), pathOf(file));
        EXPECT_THAT(ogrinfo(folder / file), AllOf(HasSubstr("Feature Count: 2"), HasSubstr("NAD83"),
                                                  HasSubstr("NAME (String) = Doña Ana"), HasSubstr("POP_1 (Integer")));
    }
    EXPECT_THAT(layerNames(), ElementsAre("left", "right", "sites", "out", "out_2"));

    os::writeFile(folder / "out.xyz", "mine");
    openIntersect();
    saveTo(pathOf("out.xyz"));
    EXPECT_TRUE(press("btnRun").startsWith(pathOf("out.xyz") + " - Saving failed!"));
    EXPECT_EQ(os::readFile(folder / "out.xyz"), "mine");
    EXPECT_EQ(map().findVector("left_right_intersect")->shapeCount(), 2u);
}

TEST_F(OverlayWindows, ClipMayWriteOverItsOwnInput) {
    writeShapefile(pathOf("mine.shp"), *map().findVector("left"));
    map().setZOrder(map().add(std::make_shared<TGIS_LayerSHP>(pathOf("mine.shp"))), 1);
    openTool("menuItemClip", "TfrmClip");
    fillIn({{"cmbInputLayer", "right"}, {"cmbClippingLayer", "right"}});
    EXPECT_EQ(press("btnRun"), "Input and clipping layers \"right\" are the same!");
    fillIn({{"cmbInputLayer", "mine"}});
    saveTo("");
    EXPECT_EQ(press("btnRun"), "set save filename.");
    saveTo(pathOf("mine.shp"));
    EXPECT_EQ(press("btnRun"), "done.");
    EXPECT_THAT(layerNames(), ElementsAre("left", "right", "mine", "sites"));
    EXPECT_EQ(map().find("mine")->extent(), (Extent{2, 0, 4, 8}));
    EXPECT_EQ(namesIn("mine.shp"), "Doña Ana|north");
}

TEST_F(OverlayWindows, ClipTakesSeveralLayersIntoAFolder) {
    openTool("menuItemClip", "TfrmClip");
    fillIn({{"cmbClippingLayer", "right"}});
    saveTo(pathOf("missing/one.shp"));
    press("cbxMultiLayer");
    EXPECT_EQ(press("btnRun"), "You need to select save folder correctly.");
    saveTo(toText(folder.path()));
    EXPECT_EQ(press("btnRun"), "No input layers!");
    for (const char* name : {"left", "sites", "left", "right"}) {
        fillIn({{"cmbInputLayer", name}});
        press("bbtnAddLayer");
    }
    press("bbtnRemoveLayer");
    EXPECT_EQ(press("btnRun"), "sites_clip - Empty output generated|done.");
    EXPECT_THAT(layerNames(), ElementsAre("left", "left_clip", "right", "sites", "sites_clip"));
    EXPECT_EQ(namesIn("left_clip.shp"), "Doña Ana|north");

    map().remove("left");
    EXPECT_EQ(press("btnRun"), "Input layer is not assigned !");
    press("btnCancel");
    EXPECT_EQ(test::find<QLineEdit>(*tool, "edtPath").text(), pathOf("clip.shp"));
    EXPECT_EQ(test::find<QListWidget>(*tool, "lbxInputLayers").count(), 0);
}

TEST_F(OverlayWindows, DissolveWorksOnTheLayerSelectedInTheLegend) {
    openTool("menuItemDissolve", "TfrmDissolve");
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("Select a layer before starting Dissolve."));
    clickLayer("left");
    openTool("menuItemDissolve", "TfrmDissolve");
    EXPECT_EQ(test::find<QLabel>(*tool, "lblSourceLayer2").text(), "left [left]");
    press("ckSelectAll");
    press("ckSelectAll");
    fillIn({{"cbUnionField", "POP"}});
    EXPECT_EQ(press("bbtnStart"), "Field to sum and union field have the same value");
    fillIn({{"cbUnionField", "NAME"}, {"edtResultLayer", "right"}});
    EXPECT_EQ(press("bbtnStart"), "Layer already exists");
    fillIn({{"edtResultLayer", " "}});
    EXPECT_EQ(press("bbtnStart"), "2 shapes created.");
    EXPECT_EQ(valuesOf(*map().findVector("RESULT"), "POP"), "5|6");

    map().remove("left");
    EXPECT_EQ(press("bbtnStart"), "Select a layer before starting Dissolve.");
}

TEST_F(OverlayWindows, ExportLimitsByExtentKindAndQuery) {
    const auto exportLeft = [&](std::initializer_list<std::pair<const char*, QString>> entries) {
        openTool("menuItemExport", "TfrmExportLayer");
        fillIn({{"cmbLayersList", "left"}, {"edtQuery", ""}});
        fillIn(entries);
        dialogs.choices.push_back({folder / "out.shp"});
        const QString messages = press("btnOK");
        tool->close();
        return messages == "done." ? namesIn("out.shp") : messages;
    };
    EXPECT_EQ(exportLeft({{"grpSelectExtent", "1"}}), "select shape.");
    EXPECT_EQ(workspace().CurrentLegendLayerName(), "left");
    EXPECT_THAT(exportLeft({{"edtQuery", "NOPE = 1"}}).toStdString(), HasSubstr("NOPE"));
    EXPECT_NE(exportLeft({{"edCS", "nonsense"}}), "Doña Ana|north");
    EXPECT_THAT(test::snapshot(folder.path()), IsEmpty());

    EXPECT_EQ(exportLeft({{"edtQuery", "POP > 5"}}), "north");
    EXPECT_EQ(exportLeft({{"cmbShapeType", "Only Points"}}), "");
    EXPECT_THAT(ogrinfo(folder / "out.shp"), AllOf(HasSubstr("Geometry: Point"), HasSubstr("POP: Integer")));

    viewer().setVisibleExtent(Extent::around({200e3, 700e3}, 1000));
    EXPECT_EQ(exportLeft({{"grpSelectExtent", "2"}, {"edCS", CoordinateSystem::fromEpsg(3857).wkt()}}), "north");
    EXPECT_THAT(ogrinfo(folder / "out.shp"), AllOf(HasSubstr("Mercator"), HasSubstr("(445277.96")));

    workspace().environment().CURRENT_element = map().findVector("sites")->shape(1);
    EXPECT_EQ(exportLeft({{"grpSelectExtent", "1"}}), "Doña Ana");
    map().remove("sites");
    EXPECT_EQ(exportLeft({{"grpSelectExtent", "1"}}), "could not get selection shape extent");
    EXPECT_THAT(layerNames(), ElementsAre("left", "right"));
}

}  // namespace
}  // namespace qrngis
