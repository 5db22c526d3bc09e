#include "qrngis/geocoding/address_list_window.h"

#include <QScopeGuard>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"
#include "qrngis/geocoding/address_list.h"
#include "qrngis/geocoding/point_layers.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

namespace {

/// Whether a layer of the map is the one that a list written to `shapefile` would give, or shows that file already.
bool showsFile(const mappack::MapDocument& map, const os::Path& shapefile) {
    return std::ranges::any_of(map.layers(), [&](const auto& layer) {
        return layer->name().compare(ui::toText(shapefile.filename()), Qt::CaseInsensitive) == 0 ||
               os::sameFile(ui::toPath(layer->path()), shapefile);
    });
}

}  // namespace

TfrmCreateGeoPoint::TfrmCreateGeoPoint(Workspace& workspace)
    : Form("TfrmCreateGeoPoint", "VevEdere", &workspace.mainWindow()),
      workspace_(workspace),
      editExcelFname(ui::named<QLineEdit>("editExcelFname")),
      radiobtn1clm(ui::named<QRadioButton>("radiobtn1clm", "1 column")),
      editOutputFolder(ui::named<QLineEdit>("editOutputFolder")),
      editLayerName(ui::named<QLineEdit>("editLayerName", "Locations")),
      editEPSG(ui::named<QLineEdit>("editEPSG", "4269")),
      ProgressBar1(ui::named<QProgressBar>("ProgressBar1")) {
    radiobtn1clm->setChecked(true);
    radiobtn1clm->setToolTip("The whole address");
    auto* radiobtn5clm = ui::named<QRadioButton>("radiobtn5clm", "5 columns");
    radiobtn5clm->setToolTip("An identifier, then street, city, state and postal code");
    QWidget* from = ui::group(
        "from (Excel (*.xls) or csv (*.csv))",
        ui::column({ui::row({editExcelFname,
                             ui::button("bbtnSelectIndir", "Select", this, &TfrmCreateGeoPoint::bbtnSelectIndirClick)}),
                    ui::row({"column type", radiobtn1clm, radiobtn5clm, ui::stretch})}));
    QWidget* to = ui::group(
        "to output folder (for Shape Point)",
        ui::column({ui::row({editOutputFolder,
                             ui::button("bbtnSelectShape", "Select", this, &TfrmCreateGeoPoint::bbtnSelectShapeClick)}),
                    ui::row({"Layername", {editLayerName, 3}, "EPSG", {editEPSG, 1}})}));
    QWidget* bbtnStart = ui::button("bbtnStart", "Start", this, &TfrmCreateGeoPoint::bbtnStartClick);
    setLayout(ui::column({from, to, ui::stretch, ui::row({ProgressBar1, bbtnStart})}));
    resize(sizeHint().expandedTo({540, 0}));
}

void TfrmCreateGeoPoint::bbtnSelectIndirClick() {
    const auto file = ui::chooseFileToOpen(
        {.title = "select Excel file.",
         .filter = "Excel(*.xls,*.xlsx)|*.xls;*.xlsx|CSV (*.csv)|*.csv|Text (*.txt)|*.txt|all file(*.*)|*.*",
         .defaultExtension = ".xls",
         .name = "OpenDialogExcel"});
    if (file) editExcelFname->setText(ui::toText(*file));
}

void TfrmCreateGeoPoint::bbtnSelectShapeClick() {
    if (const auto folder = ui::chooseFolder("select output folder", ui::toPath(editOutputFolder->text())))
        editOutputFolder->setText(ui::toText(*folder));
}

void TfrmCreateGeoPoint::bbtnStartClick() {
    const QString name = editLayerName->text();
    if (workspace_.map().findVector(name)) return ui::ShowMessage(name + " is already exist");
    const auto listFile = os::findFile(ui::toPath(editExcelFname->text()));
    if (!listFile || !isAddressList(*listFile)) return ui::ShowMessage("please select Excel file(*.xls) correctly.");
    const auto folder = os::findFile(ui::toPath(editOutputFolder->text()));
    if (!folder || !is_directory(*folder)) return ui::ShowMessage("please select output folder correctly.");
    if (name.trimmed().isEmpty()) return ui::ShowMessage("please enter a layer name.");
    const os::Path shapefile = *folder / (os::plainFileName(name.toStdString()) + ".shp");
    if (showsFile(workspace_.map(), shapefile)) return ui::ShowMessage(name + " is already exist");

    convert(*listFile, shapefile);
    ui::ShowInformation("Done.");
}

void TfrmCreateGeoPoint::convert(const os::Path& listFile, const os::Path& shapefile) {
    const BusyScope busy(workspace_);
    const QScopeGuard emptiesTheBar([this] { ProgressBar1->setValue(0); });
    const ServiceAccess service = geocodingAccess(workspace_.settings());
    const auto points = newListLayer(outputSystem());
    const auto list = readAddressList(listFile, radiobtn1clm->isChecked() ? ListColumns::One : ListColumns::Five);

    ProgressBar1->setMaximum(std::max(1, int(list.size())));
    for (int position = 0; const ListedAddress& row : list) {
        ProgressBar1->setValue(++position);
        bool placed = false;
        for (const T_GeocodeResult& result : RequestGoogleGeocode(service, row.address, row.identifier))
            placed |= addListPoint(*points, result);
        if (!placed) ui::ShowMessage("failed");
    }
    workspace_.map().add(saveListLayer(*points, shapefile));
}

mappack::CoordinateSystem TfrmCreateGeoPoint::outputSystem() const {
    bool isInteger = false;
    const int code = editEPSG->text().toInt(&isInteger);
    return mappack::CoordinateSystem::fromEpsg(isInteger ? code : 4269);
}

}  // namespace qrngis
