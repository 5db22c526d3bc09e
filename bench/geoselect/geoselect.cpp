#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bench/harness/harness.h"
#include "mappack/topology/search.h"
#include "platform/os/file.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/geoselect/geoselect_window.h"
#include "qrngis/geoselect/selection.h"
#include "qrngis/geoselect/site_analysis_window.h"

namespace {

using namespace mappack;
using namespace qrngis;

struct ClosedMessages : ui::Dialogs {
    ClosedMessages() { replaceWith(this); }
    ~ClosedMessages() override { replaceWith(nullptr); }
    QMessageBox::StandardButton message(const ui::Message&) override { return QMessageBox::Ok; }
};

/// GeoSelect's two windows over a Mercator map on which the blocks are open and drawn. No attribute is read yet.
struct Desk {
    Desk() {
        workspace.map().setCoordinateSystem(CoordinateSystem::fromEpsg(3857));
        workspace.viewer().resize(1600, 1000);
        workspace.viewer().open(ui::toText(bench::workload("blocks.shp")));
        workspace.viewer().picture();
        workspace.SelectLegendLayer("blocks");
        frmGeoSelect.show();
        frmGEOAPI.show();
        QApplication::processEvents();
    }

    int argc = 1;
    char* argv[1] = {const_cast<char*>("qrngis")};
    ui::Application application{argc, argv, "QRNGIS"};
    ClosedMessages messages;
    os::TemporaryFolder installation;
    Settings settings{installation.path()};
    QWidget mainWindow;
    Workspace workspace{settings, mainWindow};
    GeoSelectTool tool{workspace};
    TfrmGeoSelect frmGeoSelect{workspace, tool};
    TfrmGEOAPI frmGEOAPI{workspace, tool};
};

/// In pixels: that of the smallest circle around `centre` that takes so many blocks.
int radiusTaking(const Workspace& workspace, QPoint centre, std::size_t blocks) {
    const TGIS_ViewerWnd& viewer = workspace.viewer();
    const auto taken = [&](int radius) {
        const Geometry circle = circleAround(viewer.screenToMap(centre), radius / viewer.zoom());
        return shapesMeeting(*workspace.currentVectorLayer(), circle, viewer.map().coordinateSystem()).size();
    };
    int radius = 0;
    for (int step = 512; step > 0; step /= 2)
        if (taken(radius + step) < blocks) radius += step;
    return radius + 1;
}

}  // namespace

BENCH_CASE(sites) {
    Desk desk;
    auto* memo = desk.frmGEOAPI.findChild<QPlainTextEdit*>("Memo1");
    memo->setPlainText(QString::fromStdString(os::readFile(bench::workload("sites.txt"))));
    desk.frmGEOAPI.findChild<QListWidget*>("cklistFields")
        ->findItems("POP", Qt::MatchExactly)
        .front()
        ->setCheckState(Qt::Checked);

    for (auto _ : state) desk.frmGEOAPI.findChild<QPushButton*>("bbtnStart")->click();

    long long population = 0;
    for (const QString& line : memo->toPlainText().split('\n')) population += line.section(',', 4).toLongLong();
    state.SetLabel(bench::grouped(population));
}

BENCH_CASE(circle_select) {
    Desk desk;
    const QPoint centre = desk.workspace.viewer().rect().center();
    const QPoint rim = centre + QPoint(radiusTaking(desk.workspace, centre, 50'000), 0);
    desk.frmGeoSelect.findChild<QPushButton*>("bbtnSelectBy2Point")->click();

    for (auto _ : state) {
        desk.tool.GeoSelectMouseDown(Qt::LeftButton, centre);
        desk.tool.GeoSelectMouseUp(Qt::LeftButton, rim);
        desk.frmGeoSelect.grab();
    }
    state.SetLabel(bench::grouped(desk.frmGeoSelect.findChild<QListView*>("listboxGeoID")->model()->rowCount()) +
                   " blocks");
}
