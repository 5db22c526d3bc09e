#include "qrngis/filetools/merge_window.h"

#include <QDropEvent>
#include <QMimeData>

#include "mappack/formats/shapefile.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text.h"
#include "qrngis/filetools/merge.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

namespace {

bool namesShapefile(const QString& path) { return path.endsWith(".shp", Qt::CaseInsensitive); }

/// Never as a move, after which a file manager would delete them.
void acceptFiles(QDropEvent& event) {
    event.setDropAction(Qt::CopyAction);
    event.setAccepted(event.mimeData()->hasUrls());
}

}  // namespace

TfrmMergeShape::TfrmMergeShape(Workspace& workspace)
    : Form("TfrmMergeShape", "Merge Shapefiles", &workspace.mainWindow()),
      workspace_(workspace),
      listShoriFname(ui::named<QListWidget>("listShoriFname")),
      editOptionQuery(ui::named<QLineEdit>("editOptionQuery")),
      editSaveShapeFname(ui::named<QLineEdit>("editSaveShapeFname")),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAcceptDrops(true);
    // The only kind of file that a merge writes; it is never offered.
    auto* radiobtnTargetShapeFile = ui::named<QRadioButton>("radiobtnTargetShapeFile", "shape file");
    radiobtnTargetShapeFile->setParent(this);
    radiobtnTargetShapeFile->setChecked(true);
    radiobtnTargetShapeFile->hide();
    listShoriFname->setToolTip("Drag and Drop here to files.");
    listShoriFname->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QWidget* wide : std::initializer_list<QWidget*>{listShoriFname, editOptionQuery, editSaveShapeFname})
        wide->setMinimumWidth(30 * fontMetrics().averageCharWidth());
    QLayout* listButtons =
        ui::column({ui::button("bbtnAddFiles", "Add Files", this, &TfrmMergeShape::bbtnAddFilesClick),
                    ui::button("BitBtn1", "remove file", this, [this] { qDeleteAll(listShoriFname->selectedItems()); }),
                    ui::button("bbtnClearList", "clear list", listShoriFname, &QListWidget::clear), ui::stretch});
    QPushButton* chooseOutput = ui::button("bbtnSaveShapeFname", "Set", this, &TfrmMergeShape::bbtnSaveShapeFnameClick);
    setLayout(ui::column({{ui::row({listShoriFname, listButtons}), 1},
                          ui::fields({{"Option ( Query if necessary)", editOptionQuery}}),
                          ui::group("Save File Name", ui::row({editSaveShapeFname, chooseOutput})),
                          ui::row({ui::stretch, ui::button("bbtnStart", "GO", this, &TfrmMergeShape::bbtnStartClick)}),
                          StatusBar1}));
    resize(sizeHint().expandedTo({600, 0}));
}

void TfrmMergeShape::dragEnterEvent(QDragEnterEvent* event) { acceptFiles(*event); }

void TfrmMergeShape::dropEvent(QDropEvent* event) {
    acceptFiles(*event);
    for (const QUrl& url : event->mimeData()->urls())
        if (namesShapefile(url.toLocalFile())) listShoriFname->addItem(url.toLocalFile());
}

void TfrmMergeShape::bbtnAddFilesClick() {
    for (const os::Path& file : ui::chooseFilesToOpen({.title = "select add files",
                                .filter = "shape files (*.shp)|*.shp|all files(*.*)|*.*",
                                .defaultExtension = "shp",
                                .name = "OpenDialogAddFiles"}))
        listShoriFname->addItem(ui::toText(file));
}

void TfrmMergeShape::bbtnSaveShapeFnameClick() {
    const auto file = ui::chooseFileToSave({.title = "set save filename.",
                                            .filter = "shape file (*.shp)|*.shp|all file(*.*)|*.*",
                                            .defaultExtension = "shp",
                                            .confirmOverwrite = false,
                                            .name = "SaveDialogShapeFname"});
    if (file) editSaveShapeFname->setText(ui::toText(*file));
}

void TfrmMergeShape::bbtnStartClick() {
    const QString output = editSaveShapeFname->text();
    if (output.isEmpty()) return ui::ShowWarning("set save file name");
    if (mappack::isShapefileNameTaken(output)) return ui::ShowWarning("already exists save file name.");
    if (!namesShapefile(output)) return ui::ShowWarning("set extension name to \"shp\"");

    bool merged = false;
    ui::guarded([&] { merged = merge(); });
    StatusBar1->setText(merged ? "OK." : "stop.");
    if (!merged) return;
    ui::ShowInformation("done.");
    listShoriFname->clear();
    close();
}

bool TfrmMergeShape::merge() {
    MergeRequest request{.output = editSaveShapeFname->text(), .query = editOptionQuery->text()};
    const int count = listShoriFname->count();
    for (int row = 0; row < count; ++row) request.sources << listShoriFname->item(row)->text();
    const auto announce = [&](int source) { StatusBar1->setText(QString::asprintf("%d / %d ...", source, count)); };

    if (const BusyScope busy(workspace_); mergeShapefiles(request, announce, busy.progress()) == MergeOutcome::Merged)
        return true;
    ui::ShowWarning("diffrent field count.");
    return false;
}

}  // namespace qrngis
