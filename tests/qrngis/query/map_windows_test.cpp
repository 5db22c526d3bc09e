#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/radio_group.h"
#include "qrngis/workspace/scratch_layers.h"
#include "tests/qrngis/query/query_window_test.h"

namespace test {
namespace {

using namespace mappack;
using testing::ElementsAre;
using testing::IsEmpty;

using MapTip = QueryWindowTest;

TEST_F(MapTip, ShowsTheChosenFieldOfTheCurrentLayer) {
    addShapefile(*sampleTowns());
    const qint64 picture = viewer().picture().image.cacheKey();
    const auto tipAt = [&](double longitude, const QString& field) {
        workspace().environment().CURR_FIELDMAPTIP = field;
        emit viewer().mouseMove({}, pixelAt(40.5, longitude));
        EXPECT_EQ(viewer().picture().image.cacheKey(), picture) << "the map was drawn again";
        return viewer().toolTip();
    };
    EXPECT_EQ(tipAt(-97.5, "NAME"), "NAME[ O'Brien ]");
    EXPECT_EQ(tipAt(-110, "NAME"), "");
    EXPECT_EQ(tipAt(-99.5, "SELECTED"), "SELECTED[ 0.5 ]");
    EXPECT_EQ(tipAt(-99.5, "GEOID"), "");
    EXPECT_EQ(tipAt(-93.5, "A"), "A[ 0 ]");
    workspace().settings().options.displayMapTip = false;
    EXPECT_EQ(tipAt(-93.5, "A"), "");
}

class Search : public QueryWindowTest {
protected:
    QStringList search(const char* layer, const char* field, const char* operation, const char* value) {
        QWidget& dialog = form("TfrmSearch");
        enter(dialog, "cbLayer", layer);
        enter(dialog, "cbField", field);
        find<QComboBox>(dialog, "cbOperation").setCurrentText(operation);
        enter(dialog, "eValue", value);
        QTest::keyClick(&find(dialog, "eValue"), Qt::Key_Return);
        return highlighted("NAME");
    }
};

TEST_F(Search, ZoomsToTheLastMatchInTheChosenExtent) {
    addRaster();
    addShapefile(*sampleTowns());
    choose("menuItemFindShape");
    EXPECT_THAT(search("towns", "A", "<", ""), IsEmpty());
    EXPECT_THAT(search("towns", "NAME", "=", "O'Brien"), ElementsAre("O'Brien"));
    EXPECT_THAT(search("states", "NAME", "=", "Maine"), ElementsAre("O'Brien"));
    find<ui::RadioGroup>(form("TfrmSearch"), "rgExtent").setIndex(1);
    EXPECT_THAT(search("states", "NAME", "=", "Maine"), ElementsAre("Maine"));
    search("towns", "A", ">=", "20");
    EXPECT_THAT(highlighted("A"), ElementsAre("20"));

    map().remove("towns");
    EXPECT_THAT(search("towns", "A", "=", "9"), ElementsAre("Selection"));
    form("TfrmSearch").close();
    choose("btnSearch");
    EXPECT_THAT(search("_HiliteElement", "A", "=", "20"), ElementsAre("Selection"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

class Profile : public QueryWindowTest {
protected:
    QWidget& profile() { return form("TfrmProfileSelect"); }
    void pick(const char* layer, Uid uid) {
        const Shape shape = workspace().environment().CURRENT_element = map().findVector(layer)->shape(uid);
        shape.layer().setSelected(uid, true);
        emit workspace().profileWanted();
        emit workspace().shapePicked(shape);
    }
    QStringList exportedLines() {
        dialogs.choices = {{folder / "profile.csv"}};
        click(profile(), "bbtnExportCSV");
        EXPECT_THAT(dialogs.takeMessages(), ElementsAre("done."));
        return QString::fromStdString(os::readFile(folder / "profile.csv").substr(3)).split("\r\n", Qt::SkipEmptyParts);
    }
    const QAbstractItemModel& cells() { return *find<QTableView>(profile(), "AdvSpreadGrid1").model(); }
};

TEST_F(Profile, CollectsTheShapesOfOneLayer) {
    auto sample = sampleTowns();
    sample->renameField(2, "SHARE_SELECTED", 9, 2);
    TGIS_LayerVector& towns = addShapefile(*sample);
    pick("states", 1);
    qrngis::HighlightElement(workspace(), towns, 1);
    for (const Uid uid : {2, 1, 2}) pick("towns", uid);
    EXPECT_THAT(highlighted("NAME"), IsEmpty());
    EXPECT_THAT(exportedLines(),
                ElementsAre("GIS_UID,2,1", "NAME,O'Brien,Selection", "A,9,100", "SHARE_SELECTED,-2,0.5"));

    click(profile(), "ckFieldDetails");
    EXPECT_EQ(exportedLines().last(), "SHARE_SELE,-2,0.5");
    EXPECT_EQ(cells().index(1, 0).data(Qt::ToolTipRole), "O'Brien");
    click(profile(), "ckBalloonText");
    EXPECT_FALSE(cells().index(1, 0).data(Qt::ToolTipRole).isValid());

    towns.deleteShape(2);
    towns.deleteField(1);
    pick("towns", 4);
    EXPECT_THAT(exportedLines(), ElementsAre("GIS_UID,1,4", "NAME,Selection,apex", "SHARE_SELE,0.5,"));
    pick("states", 1);
    EXPECT_TRUE(map().findVector("states")->isSelected(1));
    click(profile(), "bbtnClearAll");
    EXPECT_EQ(cells().rowCount(), 0);
}

TEST_F(Profile, AFullProfileKeepsItsColumnsAndAClosedOneOnlyItsPlace) {
    for (Uid uid = 1; uid <= 257; ++uid) pick("counties", uid);
    EXPECT_EQ(cells().columnCount(), 255);
    EXPECT_EQ(cells().index(0, 254).data(), "255");

    click(profile(), "ckMoveRightup");
    profile().move(30, 40);
    profile().resize(700, 300);
    profile().close();
    start();
    pick("states", 1);
    EXPECT_EQ(QRect(profile().pos(), profile().size()), QRect(30, 40, 700, 300));
    EXPECT_EQ(cells().columnCount(), 1);
}

}  // namespace
}  // namespace test
