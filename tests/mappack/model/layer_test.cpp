#include <QSignalSpy>

#include "mappack/model/data_set.h"
#include "mappack/model/error.h"
#include "mappack/model/map_document.h"

namespace mappack {
namespace {

using testing::ElementsAre;

std::shared_ptr<TGIS_LayerVector> pointLayer(const QString& name, int epsg, const std::vector<Point>& points) {
    auto layer = std::make_shared<TGIS_LayerVector>(name, CoordinateSystem::fromEpsg(epsg));
    for (const Point point : points) layer->addShape(Geometry::point(point));
    return layer;
}

QStringList namesOf(const MapDocument& map) {
    QStringList names;
    for (const auto& layer : map.layers()) names << layer->name();
    return names;
}

TEST(Value, ConvertsToTheFieldsTypeOrRefuses) {
    EXPECT_EQ(Value(" 12 ").as(FieldType::Number), Value(12));
    EXPECT_EQ(Value(2.5).as(FieldType::Number), Value(3));
    EXPECT_EQ(Value("2020/4/1 10:30").as(FieldType::Date), Value(QDate(2020, 4, 1)));
    EXPECT_EQ(Value(0.1 + 0.2).as(FieldType::String), Value("0.3"));
    EXPECT_TRUE(Value(" ").as(FieldType::Float).isNull());
    EXPECT_THROW(Value("12 monkeys").as(FieldType::Number), Error);
    EXPECT_THROW(Value(1e30).as(FieldType::Number), Error);
    EXPECT_EQ(Value("abc").toInteger(), 0);
}

TEST(Shape, NoticesWhenItsShapeOrLayerIsGone) {
    auto layer = pointLayer("a", 0, {{1, 1}, {2, 2}});
    const Shape deleted = layer->shape(1);
    const Shape reverted = layer->shape(2);
    layer->deleteShape(1);
    EXPECT_FALSE(deleted);
    EXPECT_THROW(layer->deleteShape(1), Error);
    EXPECT_EQ(reverted.extent().xmin, 2);

    layer->revert();
    layer->addShape(Geometry::point({3, 3}));
    const Shape orphan = layer->shape(layer->addShape(Geometry::point({4, 4})));
    EXPECT_EQ(orphan.uid(), reverted.uid());
    EXPECT_FALSE(reverted);
    EXPECT_TRUE(orphan);

    layer.reset();
    EXPECT_FALSE(orphan);
    EXPECT_THROW(orphan.geometry(), Error);
}

TEST(LayerVector, FieldNamesStayDistinct) {
    TGIS_LayerVector layer;
    layer.addField({"POPULATION", FieldType::Number});
    layer.addField({layer.uniqueFieldName("population"), FieldType::Float});
    EXPECT_EQ(layer.fields()[1].name, "populati_1");
    EXPECT_EQ(layer.uniqueFieldName("POPULATION"), "POPULATI_2");
    EXPECT_EQ(layer.ensureField({"Population", FieldType::String}), 0);
    EXPECT_THROW(layer.addField({"Population", FieldType::String}), Error);
    EXPECT_THROW(layer.renameField(1, "population", 5, 0), Error);
    EXPECT_THROW(layer.deleteField(2), Error);
}

TEST(LayerVector, CopiesAreConvertedAndMatchedByFieldName) {
    const auto source = pointLayer("source", 4326, {{0, 0}, {180, 0}});
    source->addField({"ONLY_HERE", FieldType::String});
    source->addField({"POP", FieldType::Number});
    for (TGIS_DataSet records(*source); !records.eof(); records.next())
        records.setValue(1, records.recordNumber() * 10);

    TGIS_LayerVector target("target", CoordinateSystem::fromEpsg(3857));
    target.addField({"pop", FieldType::String});
    EXPECT_EQ(target.copyShapes(*source, std::vector<Uid>{2, 1}), 1);
    EXPECT_NEAR(target.geometry(1).points[0].x, 20037508.34, 0.01);
    EXPECT_EQ(target.value(1, "POP"), Value("20"));
    EXPECT_EQ(target.value(target.copyShape(target, 2), "POP"), Value("10"));
}

TEST(LayerVector, ALimitKeepsTheFirstMatches) {
    const auto layer = pointLayer("many", 0, std::vector<Point>(50'000));
    std::vector<Uid> expected(9000);
    std::ranges::generate(expected, [uid = 0]() mutable { return uid += 3; });
    EXPECT_EQ(layer->find({.condition = "GIS_UID % 3 = 0", .limit = 9000}), expected);
}

TEST(LayerVector, ATableThatWasHandedOutIgnoresLaterEdits) {
    const auto mercator = CoordinateSystem::fromEpsg(3857);
    const auto layer = pointLayer("a", 4326, {{1, 1}});
    const auto own = layer->geometries();
    EXPECT_EQ(layer->geometries(mercator)->size(), 1u);
    layer->addShape(Geometry::point({2, 2}));
    EXPECT_EQ(own->size(), 1u);
    EXPECT_EQ(layer->geometries(mercator)->size(), 2u);
    EXPECT_EQ(layer->extent(), (Extent{1, 1, 2, 2}));
}

TEST(MapDocument, KeepsLayersInOrderUnderDistinctNames) {
    MapDocument map;
    map.add(pointLayer("plain", 0, {}));
    Layer& first = map.add(pointLayer("roads", 3857, {}));
    Layer& second = map.add(pointLayer("ROADS", 4326, {}));
    EXPECT_EQ(map.coordinateSystem().epsg(), 3857);
    EXPECT_EQ(map.find("roads_2"), &second);
    EXPECT_NE(first.style().area.color, second.style().area.color);

    map.setZOrder(second, 1000);
    map.setZOrder(*map.find("plain"), -1);
    EXPECT_THAT(namesOf(map), ElementsAre("ROADS_2", "roads", "plain"));

    const QSignalSpy changes(&map, &MapDocument::layerChanged);
    const auto kept = first.shared_from_this();
    map.addToGroup("Lines", first);
    first.setVisible(false);
    EXPECT_TRUE(map.remove("Roads"));
    kept->setVisible(true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(map.hierarchy().containsLayer("roads"));
}

TEST(MapDocument, LocatesAcrossCoordinateSystemsFromTheTopDown) {
    MapDocument map;
    map.add(pointLayer("metres", 3857, {{111400, 0}, {111330, 0}, {112000, 0}}));
    map.add(pointLayer("degrees", 4326, {{1, 0}})).setVisible(false);
    std::vector<std::pair<QString, Uid>> found;
    for (const Shape& shape : map.locate({111319, 0}, 100)) found.emplace_back(shape.layer().name(), shape.uid());
    EXPECT_THAT(found,
                ElementsAre(testing::Pair("degrees", 1), testing::Pair("metres", 2), testing::Pair("metres", 1)));
    EXPECT_NEAR(map.extent().xmin, 111319.49, 0.01);
}

TEST(Hierarchy, TextFormRoundTrips) {
    Hierarchy hierarchy;
    hierarchy.addLayer("Old", "gone");
    hierarchy.ParseHierarchy({" Base = land ; states", "", "Base\\Small=\"a;\"\"b\";STATES", "Empty", "=stray"}, true);
    EXPECT_THAT(hierarchy.toLines(), ElementsAre("Base=land", "Base\\Small=\"a;\"\"b\";STATES", "Empty="));
    EXPECT_THAT(hierarchy.groups[0].groups[0].layers, ElementsAre("a;\"b", "STATES"));

    hierarchy.ParseHierarchy({"Empty=land"}, false);
    EXPECT_EQ(hierarchy.findGroup("Empty"), 1);
    EXPECT_EQ(hierarchy.findGroup("empty"), -1);
    EXPECT_TRUE(hierarchy.groups[0].layers.isEmpty());
}

}  // namespace
}  // namespace mappack
