#include "qrngis/filetools/point_shapefile_window.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/filetools/controls.h"
#include "qrngis/workspace/busy_scope.h"
#include "qrngis/workspace/open_files.h"

namespace qrngis {

TfrmCreatePointShapeFile::TfrmCreatePointShapeFile(Workspace& workspace)
    : Form("TfrmCreatePointShapeFile", "Create Point Shapefile", &workspace.mainWindow()),
      workspace_(workspace),
      editInput(ui::named<QLineEdit>("editInput")),
      editOutput(ui::named<QLineEdit>("editOutput")),
      editLatCol(ui::named<QLineEdit>("editLatCol", "3")),
      editLonCol(ui::named<QLineEdit>("editLonCol", "4")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (QLineEdit* edit : {editLatCol, editLonCol}) edit->setFixedWidth(7 * fontMetrics().averageCharWidth());
    for (QLineEdit* path : {editInput, editOutput}) path->setMinimumWidth(30 * fontMetrics().averageCharWidth());
    ProgressBar1->setValue(0);
    setLayout(ui::column(
        {"Input File (dbf)",
         ui::row({editInput, ui::button("BitBtn1", "Select dbf", this, &TfrmCreatePointShapeFile::BitBtn1Click)}),
         "Output point shapefile to be created (shp)", editOutput,
         ui::row({"Lat Col", editLatCol, "Lon Col", editLonCol, ui::stretch,
                  ui::button("bbtnRead", "Show in Map Window", this, &TfrmCreatePointShapeFile::bbtnReadClick)}),
         ui::stretch, ProgressBar1}));
    resize(sizeHint().expandedTo({520, 0}));
}

void TfrmCreatePointShapeFile::BitBtn1Click() {
    const auto table = ui::chooseFileToOpen({.title = "select dbf files",
                                             .filter = "dbf files(*.dbf)|*.dbf|all files(*.*)|*.*",
                                             .defaultExtension = "dbf",
                                             .name = "OpenDialogDBF"});
    if (!table) return;
    editInput->setText(ui::toText(*table));
    editOutput->setText(ui::toText(table->parent_path() / table->stem()) + "pts.shp");
}

void TfrmCreatePointShapeFile::bbtnReadClick() {
    const PointTableRequest request{ui::toPath(editInput->text()), ui::toPath(editOutput->text()),
                                    integerIn(*editLatCol), integerIn(*editLonCol)};
    if (request.table.has_parent_path() && !os::findFile(request.table.parent_path())) {
        ui::ShowMessage("You are using 32bit driver.\rfile path is too long.\rchange the folder");
    } else {
        build(request);
        ui::ShowMessage("OK.");
    }
    if (!os::findFile(request.output)) return ui::ShowMessage("can not find the " + editOutput->text());
    OpenLayerFile(workspace_, request.output);
    if (workspace_.map().layers().size() == 1) workspace_.viewer().fullExtent();
}

void TfrmCreatePointShapeFile::build(const PointTableRequest& request) {
    const BusyScope busy(workspace_);
    createPointShapefile(request, busy.progress(*ProgressBar1));
}

}  // namespace qrngis
