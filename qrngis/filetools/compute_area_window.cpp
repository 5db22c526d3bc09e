#include "qrngis/filetools/compute_area_window.h"

#include "mappack/formats/shapefile.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/filetools/compute_area.h"
#include "qrngis/filetools/controls.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

TfrmComputeArea::TfrmComputeArea(Workspace& workspace)
    : Form("TfrmComputeArea", "ComputeArea", &workspace.mainWindow()),
      workspace_(workspace),
      editShapeFname(ui::named<QLineEdit>("editShapeFname")),
      editOutDir(ui::named<QLineEdit>("editOutDir")),
      editEPSG(ui::named<QLineEdit>("editEPSG", "4269")),
      editComputeArea(ui::named<QLineEdit>("editComputeArea", "0")) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    editEPSG->setFixedWidth(10 * fontMetrics().averageCharWidth());
    for (QLineEdit* path : {editShapeFname, editOutDir}) path->setMinimumWidth(30 * fontMetrics().averageCharWidth());
    editComputeArea->setReadOnly(true);
    editComputeArea->setAlignment(Qt::AlignRight);
    QPushButton* selectFile =
        ui::button("bbtnSelectShapeFile", "Select", this, &TfrmComputeArea::bbtnSelectShapeFileClick);
    QPushButton* selectFolder =
        ui::button("bbtnSelectOutputDir", "Select", this, &TfrmComputeArea::bbtnSelectOutputDirClick);
    QPushButton* start = ui::button("bbtnStart", "start -- compute area", this, &TfrmComputeArea::bbtnStartClick);
    setLayout(ui::column({ui::group("from (Shape File (*.shp))", ui::row({editShapeFname, selectFile})),
                          ui::group("to (save folder)", ui::row({editOutDir, selectFolder})),
                          ui::row({"EPSG", editEPSG, ui::stretch, start}),
                          ui::row({"ComputeArea", editComputeArea, "m2"}), ui::stretch}));
    resize(sizeHint().expandedTo({500, 0}));
}

void TfrmComputeArea::bbtnSelectShapeFileClick() {
    const auto file = ui::chooseFileToOpen({.title = "select Shape File",
                                            .filter = "Shape File(*.shp)|*.shp|all file(*.*)|*.*",
                                            .name = "OpenDialogShape"});
    if (file) editShapeFname->setText(ui::toText(*file));
}

void TfrmComputeArea::bbtnSelectOutputDirClick() {
    if (const auto folder = ui::chooseFolder("フォルダを指定してください", ui::toPath(editOutDir->text())))
        editOutDir->setText(ui::toText(*folder));
}

void TfrmComputeArea::bbtnStartClick() {
    const os::Path folder = os::resolve(ui::toPath(editOutDir->text()));
    const os::Path input = os::resolve(ui::toPath(editShapeFname->text()));
    if (editOutDir->text().isEmpty() || !is_directory(folder)) return ui::ShowWarning("Select output folder.");
    if (input.has_filename() && mappack::isShapefileNameTaken(ui::toText(areaFileFor(folder, input))))
        return ui::ShowWarning("there is already same shape file name.");
    {
        const BusyScope busy(workspace_);
        const double total = computeAreas(folder, input, integerIn(*editEPSG), busy.progress());
        editComputeArea->setText(QString::asprintf("%.3f", total));
    }
    ui::ShowInformation("done.");
}

}  // namespace qrngis
