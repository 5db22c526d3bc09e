#include "mappack/widgets/dialogs.h"

#include <gmock/gmock.h>

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "mappack/model/error.h"
#include "mappack/widgets/viewer.h"
#include "platform/ui/text.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

namespace mappack {
namespace {

TEST(LayerProperties, ChangeWhatWasEditedAndOnlyOnOk) {
    TGIS_LayerVector layer("sites", {}, ShapeType::Point);
    layer.addField({"NAME", FieldType::String});
    layer.editStyle([](Style& style) {
        chooseMissingColors(style, 3);
        style.marker.outlineWidth = 5;
    });
    Style expected = layer.style();
    test::ScriptedDialogs dialogs;
    const auto edit = [&](QDialog& dialog) {
        test::enter(dialog, "editCaption", "Our sites");
        test::enter(dialog, "cmbMarkerStyle", "Triangle down");
        test::enter(dialog, "cmbLabelField", "NAME");
        test::find<QDoubleSpinBox>(dialog, "editMarkerSize").setValue(14);
        test::find<QSlider>(dialog, "trackTransparency").setValue(30);
        dialogs.visitors.push_back([](QDialog& colors) {
            static_cast<QColorDialog&>(colors).setCurrentColor(Qt::red);
            colors.accept();
        });
        test::click(dialog, "btnMarkerColor");
    };

    dialogs.visitors.push_back(edit);
    EXPECT_FALSE(editLayerProperties(layer, nullptr));
    EXPECT_EQ(layer.style(), expected);

    dialogs.visitors.push_back([&](QDialog& dialog) {
        edit(dialog);
        dialog.accept();
    });
    EXPECT_TRUE(editLayerProperties(layer, nullptr));
    expected.marker.style = MarkerStyle::TriangleDown;
    expected.marker.size = -14;
    expected.marker.color = Qt::red;
    expected.label.field = "NAME";
    expected.transparency = 30;
    EXPECT_EQ(layer.style(), expected);
    EXPECT_EQ(layer.caption(), "Our sites");
}

TEST(CoordinateSystemDialog, FindsByCodeOrName) {
    const std::pair<QString, int> cases[] = {
        {"", 4269}, {"3857", 3857}, {"epsg:3785", 3785}, {"conus albers nad83", 5070}, {"no such system", 0}};
    test::ScriptedDialogs dialogs;
    for (const auto& [search, epsg] : cases) {
        dialogs.visitors.push_back([&](QDialog& dialog) {
            if (!search.isEmpty()) test::enter(dialog, "editSearch", search);
            QTest::keySequence(&test::find(dialog, "gridSystems"), QKeySequence::Copy);
            dialog.accept();
        });
        const auto chosen = chooseCoordinateSystem(CoordinateSystem::fromEpsg(4269), nullptr);
        EXPECT_EQ(chosen ? chosen->epsg() : 0, epsg) << search.toStdString();
    }
    EXPECT_FALSE(chooseCoordinateSystem(CoordinateSystem::wgs84(), nullptr));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(Printing, WritesTheMapOrSaysThatItCannot) {
    const test::TemporaryFolder folder;
    TGIS_ViewerWnd viewer;
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A7));
    const auto printedBytes = [&](const os::Path& file) {
        printer.setOutputFileName(ui::toText(file));
        printMap(viewer, printer);
        return std::filesystem::file_size(file);
    };
    const auto blank = printedBytes(folder.path() / "blank.pdf");
    viewer.open(ui::toText(test::sample("land.shp")));
    EXPECT_GT(printedBytes(folder.path() / "land.pdf"), 3 * blank);
    EXPECT_THROW(printedBytes(folder.path() / "missing" / "land.pdf"), Error);
}

// A small screen, such as a laptop's, shows the whole preview with its page and tool bars.
TEST(Printing, ThePreviewFitsTheScreen) {
    TGIS_ViewerWnd viewer;
    test::ScriptedDialogs dialogs;
    QSize shown;
    dialogs.visitors.push_back([&](QDialog& preview) { shown = preview.frameGeometry().size(); });
    showPrintPreview(viewer);
    const QSize room = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LE(shown.width(), room.width());
    EXPECT_LE(shown.height(), room.height());
}

}  // namespace
}  // namespace mappack
