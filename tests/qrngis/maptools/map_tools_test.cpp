#include "mappack/formats/shapefile.h"
#include "mappack/widgets/legend.h"
#include "platform/ui/text.h"
#include "tests/qrngis/support/map_mouse_test.h"

namespace {

using namespace mappack;
using namespace qrngis;
using test::click;
using test::enter;
using testing::ElementsAre;

constexpr LatLon newYork{40.7128, -74.006}, losAngeles{34.0522, -118.2437}, wichita{37.69, -97.45};

class Measuring : public test::MapMouseTest {
protected:
    Measuring() { pressMeasure(); }
    void pressMeasure() { click(form("TfrmGeoSelect"), "bbtnMeasureDistance"); }
    QString said() { return statusOf("TfrmGeoSelect"); }
    TGIS_LayerVector& line() { return *map().findVector("_MeasureDistance"); }
};

// The distance is that of Vincenty's formula on WGS 84.
TEST_F(Measuring, GivesTheGeodesicDistanceWithoutTheRightClicksPlace) {
    for (const int epsg : {3857, 4269}) {
        leftClick(panTo(newYork));
        EXPECT_EQ(said(), "measure > left click the 2nd point or right click to finish.");
        EXPECT_FALSE(showsRubberBand());
        moveMouse({20, 20});
        EXPECT_TRUE(showsRubberBand());
        map().setCoordinateSystem(CoordinateSystem::fromEpsg(epsg));
        leftClick(panTo(losAngeles));
        EXPECT_EQ(said(), "measure > left click the point 3 or right click to finish.");
        rightClick({5, 5});
        EXPECT_EQ(said(), "measure > 3944422.23 m (2450.95 mi)");
        EXPECT_EQ(line().shapeCount(), 1);
        EXPECT_EQ(line().style().label.value, "3944422.23 m<br>(2450.95 mi)");
    }
}

TEST_F(Measuring, AnAbandonedLineIsNoPartOfTheNext) {
    leftClick({10, 10});
    leftClick({90, 10});
    choose("menuItemSelect");
    pressMeasure();
    rightClick({5, 5});
    EXPECT_EQ(said(), "measure > 0.00 m (0.00 mi)");
}

TEST_F(Measuring, AClickBeyondTheThousandthVertexIsIgnored) {
    for (int i = 0; i < 1001; ++i) leftClick({10 + i % 100, 10 + i / 100});
    EXPECT_EQ(said(), "measure > no more than 1000 points. right click to finish.");
    rightClick({5, 5});
    EXPECT_EQ(line().geometry(1).points.size(), 1000);
}

class ShapeEditor : public test::MapMouseTest {
protected:
    enum Kind { Points, Lines, Polygons };

    ShapeEditor() { choose("menuItemAddShapes"); }
    QWidget& editor() { return form("TfrmShapeEditor"); }
    QString said() { return statusOf("TfrmShapeEditor"); }
    const Shape& current() { return workspace().environment().CURRENT_element; }

    TGIS_LayerVector& startDrawing(Kind kind) {
        test::find(editor(), "radiogrpShapeType").setProperty("value", kind);
        click(editor(), "bbtnCreateShape");
        click(editor(), "bbtnStart");
        return *workspace().currentVectorLayer();
    }
    /// A place given twice in a row is clicked twice on the same pixel.
    void draw(const std::vector<LatLon>& places) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const bool again =
                i > 0 && places[i].latitude == places[i - 1].latitude && places[i].longitude == places[i - 1].longitude;
            leftClick(again ? QPoint(200, 150) : panTo(places[i]));
        }
        rightClick({5, 5});
    }
    std::unique_ptr<TGIS_LayerSHP> exported(const TGIS_LayerVector& layer) {
        const QString path = ui::toText(folder / "drawn.shp");
        writeShapefile(path, layer);
        return std::make_unique<TGIS_LayerSHP>(path);
    }
    void deleteShape() {
        dialogs.visitors = {[](QDialog& question) { click(question, "bbtnYes"); }};
        click(editor(), "bbtnDeleteShape");
    }
};

TEST_F(ShapeEditor, ShapesStayWhereTheyWereClickedAlsoInTheExportedFile) {
    enter(editor(), "editFieldValue", "Süd");
    const std::tuple<Kind, QString, std::size_t> cases[] = {{Points, "Add point shape done.", 1},
                                                            {Lines, "Add Shape Line > done > 3 points.", 3},
                                                            {Polygons, "Add Shape Polygon > done > points : 3.", 4}};
    for (const auto& [kind, done, vertices] : cases) {
        const TGIS_LayerVector& layer = startDrawing(kind);
        draw({newYork, losAngeles, {30, -90}});
        EXPECT_EQ(said(), done);
        EXPECT_EQ(layer.locate(viewer().screenToMap(panTo(newYork)), 1, map().coordinateSystem()), 1);

        const auto file = exported(layer);
        EXPECT_EQ(file->coordinateSystem().epsg(), 4269);
        EXPECT_EQ(file->geometry(1).points.size(), vertices);
        EXPECT_NEAR(file->geometry(1).points[0].x, newYork.longitude, 1e-9);
        EXPECT_NEAR(file->geometry(1).points[0].y, newYork.latitude, 1e-9);
        EXPECT_NEAR(file->value(1, "longitude").toDouble(), newYork.longitude, 1e-4);
        EXPECT_NEAR(file->value(1, "latitude").toDouble(), newYork.latitude, 1e-4);
        EXPECT_EQ(file->value(1, "geoid").toInteger(), 1);
        EXPECT_EQ(file->value(1, "name").toText(), "Süd");
    }
    EXPECT_EQ(map().findVector("_polygontmp")->shapeCount(), 0);
    editor().close();
    EXPECT_FALSE(map().find("_linetmp") || map().find("_polygontmp"));
}

TEST_F(ShapeEditor, TellsEachStepOfADrawing) {
    const QString point = "Add Shape Point > left click to add point.(right click to finish)";
    const std::pair<Kind, QStringList> cases[] = {
        {Points, {point, point, point, "Add point shape done."}},
        {Lines,
         {"Add Shape Line > left click to add 1st point.",
          "Add Shape Line > left click to add or right click to finish",
          "Add Shape Line > left click to point 3 (right click to finish)", "Add Shape Line > done > 2 points."}},
        {Polygons,
         {"Add Shape Polygon > left click to add 1st point.", "Add Shape Polygon > left click to point 2.",
          "Add Shape Polygon > left click to point 3 (right click to finish)",
          "Add Shape Polygon > needs 3 different points (left click more)"}}};
    for (const auto& [kind, steps] : cases) {
        startDrawing(kind);
        QStringList told = {said()};
        for (const LatLon place : {newYork, losAngeles}) {
            leftClick(panTo(place));
            told << said();
        }
        rightClick({5, 5});
        EXPECT_EQ(told << said(), steps);
    }
}

// Other programs call a ring of fewer than three different points, or a line of fewer than two, invalid.
TEST_F(ShapeEditor, AShapeTooSmallToBeOneIsRefusedAndTheDrawingGoesOn) {
    const std::tuple<Kind, std::vector<std::vector<LatLon>>, QString> cases[] = {
        {Lines, {{wichita}, {wichita, wichita}}, "Add Shape Line > needs 2 different points (left click more)"},
        {Polygons,
         {{wichita}, {wichita, newYork}, {wichita, newYork, newYork}},
         "Add Shape Polygon > needs 3 different points (left click more)"}};
    for (const auto& [kind, drawings, refusal] : cases) {
        for (const auto& places : drawings) {
            const TGIS_LayerVector& layer = startDrawing(kind);
            draw(places);
            EXPECT_EQ(said(), refusal);
            EXPECT_EQ(layer.shapeCount(), 0);
            EXPECT_TRUE(layer.fields().empty());

            draw({losAngeles, {30, -90}});
            ASSERT_EQ(layer.shapeCount(), 1);
            const auto file = exported(layer);
            EXPECT_EQ(file->geometry(1).points.size(), places.size() + 2 + (kind == Polygons));
            map().remove(layer.name());
        }
    }
}

TEST_F(ShapeEditor, ARightClickWhilePanningReturnsToTheDrawing) {
    const TGIS_LayerVector& layer = startDrawing(Lines);
    leftClick({10, 10});
    moveMouse({90, 90});
    EXPECT_TRUE(showsRubberBand());
    choose("menuItemPan");
    EXPECT_FALSE(showsRubberBand());
    leftClick({30, 30});
    rightClick({30, 30});
    EXPECT_EQ(layer.shapeCount(), 0);
    leftClick({50, 10});
    EXPECT_EQ(said(), "Add Shape Line > left click to point 3 (right click to finish)");
    editor().close();
    rightClick({30, 30});
    EXPECT_EQ(layer.geometry(1).points.size(), 2);
}

TEST_F(ShapeEditor, OnlyDrawingLayersTakeShapes) {
    map().add(std::make_shared<TGIS_LayerVector>("$$LINES1"));
    startDrawing(Lines);
    clickLayer("counties");
    draw({wichita, newYork});
    EXPECT_EQ(said(), "aborted.");
    click(editor(), "bbtnStart");
    EXPECT_THAT(dialogs.takeMessages(),
                ElementsAre("layer \"$$lines2\" has been created.", "failed during save layer\rcounties",
                            "select current layer to created layer."));
    EXPECT_FALSE(map().find("counties")->isModified());
}

TEST_F(ShapeEditor, AClickPicksTheShapeOfTheCurrentLayer) {
    int profilesWanted = 0;
    QStringList picked;
    const QObject listener;
    QObject::connect(&workspace(), &Workspace::profileWanted, &listener, [&] { ++profilesWanted; });
    QObject::connect(&workspace(), &Workspace::shapePicked, &listener,
                     [&](const Shape& shape) { picked << shape.value("GEOID").toText(); });
    workspace().legend().setCurrentLayer(nullptr);
    leftClick(panTo(wichita));
    EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select layer from Legend"));

    clickLayer("counties");
    leftClick(panTo(wichita));
    editor().close();
    leftClick(panTo({34.5, -118.2}));
    rightClick(panTo(wichita));
    EXPECT_THAT(picked, ElementsAre("20173", "06037"));
    EXPECT_EQ(profilesWanted, 1);
    EXPECT_EQ(map().findVector("counties")->selectedCount(), 1);

    leftClick(panTo({55, -105}));
    EXPECT_FALSE(current());
    EXPECT_EQ(map().findVector("counties")->selectedCount(), 0);
}

TEST_F(ShapeEditor, NoShapeIsCurrentAfterADeleteARevertOrAClosedLayer) {
    const std::function<void()> losses[] = {[&] { deleteShape(); },
                                            [&] {
                                                dialogs.buttons = {QMessageBox::Yes};
                                                click(editor(), "bbtnRevertLayer");
                                            },
                                            [&] { choose("btnRemoveLayer"); }};
    clickLayer("counties");
    for (int i = 0; i < 3; ++i) {
        leftClick(panTo({38.0 + i, -98}));
        ASSERT_TRUE(current());
        losses[i]();
        dialogs.takeMessages();
        deleteShape();
        EXPECT_THAT(dialogs.takeMessages(), ElementsAre("select shape to delete."));
        if (const auto* counties = map().findVector("counties")) {
            EXPECT_EQ(counties->rowCount() - counties->shapeCount(), i == 0);
        }
    }
}

}  // namespace
