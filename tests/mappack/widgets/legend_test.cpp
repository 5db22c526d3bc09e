#include "mappack/widgets/legend.h"

#include <gmock/gmock.h>

#include <QScrollBar>
#include <QTest>

#include "mappack/model/layer_pixel.h"
#include "tests/support/qt/windows.h"

namespace mappack {
namespace {

/// The items as "a b(c d)".
QString outline(const QTreeWidgetItem& parent) {
    QStringList texts;
    for (int i = 0; i < parent.childCount(); ++i) {
        const QTreeWidgetItem& item = *parent.child(i);
        texts << item.text(0) + (item.childCount() ? '(' + outline(item) + ')' : QString());
    }
    return texts.join(' ');
}

QString outline(const Legend& legend) {
    QCoreApplication::processEvents();
    return outline(*legend.invisibleRootItem());
}

QRect lineOf(Legend& legend, const QString& text) {
    return legend.visualItemRect(legend.findItems(text, Qt::MatchRecursive).at(0));
}

void drag(Legend& legend, const QString& text, QPoint to) {
    QTest::mousePress(legend.viewport(), Qt::LeftButton, {}, lineOf(legend, text).center());
    QTest::mouseMove(legend.viewport(), to);
    legend.repaint();
    QTest::mouseRelease(legend.viewport(), Qt::LeftButton, {}, to);
}

class Legends : public testing::Test {
protected:
    Legends() {
        for (const QString name : {"a", "_hidden", "b", "c"}) {
            map.add(std::make_shared<TGIS_LayerVector>(name, CoordinateSystem(), ShapeType::Polygon));
        }
        map.find("_hidden")->setHiddenFromLegend(true);
        for (Legend* legend : {&layers, &groups}) {
            legend->resize(250, 500);
            legend->show();
        }
        QCoreApplication::processEvents();
    }

    MapDocument map;
    Legend layers{map, Legend::Mode::Layers};
    Legend groups{map, Legend::Mode::Groups};
};

TEST_F(Legends, FollowTheMap) {
    EXPECT_EQ(outline(layers), "c b a");
    map.ParseHierarchy({"G=a;c", "G\\H=b"}, true);
    EXPECT_EQ(outline(groups), "G(H(b) c a)");
    map.find("b")->setCaption("B");
    map.find("a")->editStyle([](Style& style) { style.classification = {"F", "", {{4, Qt::red}, {6, Qt::blue}}}; });
    auto& grid = map.add(std::make_shared<GridLayer>("grid", CoordinateSystem(), Extent{0, 0, 1, 1}, 1, 1));
    grid.setRamp({.minimum = 10, .maximum = 20, .legendStep = 5});
    EXPECT_EQ(outline(layers), "grid(10 15 20) c B a(F below 4 4 – 6)");
}

TEST_F(Legends, LongNamesScrollWholeAndShortLinesSpanTheLegend) {
    const QString longName = "Unemployment by county, 2009, in percent of the labour force";
    map.find("b")->setCaption(longName);
    layers.setGuiScale(2);
    QCoreApplication::processEvents();
    EXPECT_GE(lineOf(layers, longName).width(), layers.fontMetrics().horizontalAdvance(longName));
    EXPECT_GT(layers.horizontalScrollBar()->maximum(), 0);

    map.find("b")->setCaption("B");
    layers.setGuiScale(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(layers.horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(lineOf(layers, "a").right(), layers.viewport()->width() - 1);
}

TEST_F(Legends, TheCurrentLayerFollowsClicksAndOutlivesEverythingButItsRemoval) {
    std::vector<Layer*> clicked;
    QObject::connect(&layers, &Legend::legendClicked, [&] { clicked.push_back(layers.currentLayer()); });
    Layer* b = map.find("b");
    b->editStyle([](Style& style) { style.classification = {"F", "", {{4, Qt::red}}}; });
    layers.refresh();
    QTest::mouseClick(layers.viewport(), Qt::LeftButton, {}, lineOf(layers, "a").center());
    QTest::mouseClick(layers.viewport(), Qt::LeftButton, {}, lineOf(layers, "below 4").center());
    EXPECT_THAT(clicked, testing::ElementsAre(map.find("a"), b));

    map.remove("c");
    map.setZOrder(*b, 1000);
    layers.setGuiScale(2);
    EXPECT_EQ(layers.currentLayer(), b);
    EXPECT_EQ(layers.selectedItems().at(0)->text(0), "b");
    map.remove("b");
    layers.setFocus();
    EXPECT_EQ(layers.currentLayer(), nullptr);
    EXPECT_TRUE(layers.selectedItems().isEmpty());
}

TEST_F(Legends, TicksAndFoldsReachTheMap) {
    const QRect line = lineOf(layers, "b");
    QTest::mouseClick(layers.viewport(), Qt::LeftButton, {}, {line.left() + 9, line.center().y()});
    EXPECT_FALSE(map.find("b")->isVisible());
    groups.refresh();
    EXPECT_EQ(groups.topLevelItem(1)->checkState(0), Qt::Unchecked);

    map.ParseHierarchy({"G=a"}, true);
    groups.topLevelItem(0)->setExpanded(false);
    map.remove("c");
    EXPECT_FALSE(groups.topLevelItem(0)->isExpanded());
}

TEST_F(Legends, DraggingReordersAndRegroups) {
    drag(layers, "a", lineOf(layers, "c").topLeft() + QPoint(50, 1));
    EXPECT_EQ(outline(layers), "a c b");
    drag(layers, "a", lineOf(layers, "c").bottomLeft() + QPoint(50, -1));
    EXPECT_EQ(outline(layers), "c a b");
    drag(layers, "c", {100, 450});
    EXPECT_EQ(outline(layers), "a b c");

    map.ParseHierarchy({"G=a"}, true);
    drag(groups, "c", lineOf(groups, "G").center());
    drag(groups, "b", lineOf(groups, "a").topLeft() + QPoint(50, 1));
    EXPECT_EQ(outline(groups), "G(b a c)");
    drag(groups, "c", {100, 450});
    EXPECT_EQ(outline(groups), "G(b a) c");
}

}  // namespace
}  // namespace mappack
