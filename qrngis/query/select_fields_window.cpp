#include "qrngis/query/select_fields_window.h"

#include <QListWidget>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "qrngis/query/field_titles.h"

namespace qrngis {
namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString captionOf(const mappack::Field& field, const QString& title, bool hasSideFile) {
    if (field.name == u"UID") return field.name;
    if (hasSideFile && !sameName(field.newName, field.name)) return field.newName;
    return sameName(title, field.name) ? field.name : title;
}

}  // namespace

TfrmSelectFields::TfrmSelectFields(Workspace& workspace)
    : Form("TfrmSelectFields", "Select Fields", &workspace.mainWindow()),
      workspace_(workspace),
      cklistFields(ui::named<QListWidget>("cklistFields")) {
    QGroupBox* gboxFields = ui::group("Field", ui::column({cklistFields}));
    gboxFields->setObjectName("gboxFields");
    QPushButton* bbtnStart = ui::button("bbtnStart", "OK", this, &TfrmSelectFields::chosen);
    bbtnStart->setDefault(true);
    setLayout(ui::column({{gboxFields, 1},
                          ui::row({ui::button("bbtnAllon", "all on", this, &TfrmSelectFields::bbtnAllonClick),
                                   ui::button("bbtnAllOff", "all off", this, &TfrmSelectFields::bbtnAllOffClick),
                                   ui::stretch, bbtnStart})}));
    resize(460, 440);
}

void TfrmSelectFields::presentFields() {
    if (cklistFields->count() == 0) {
        const mappack::TGIS_LayerVector* layer = workspace_.currentVectorLayer();
        if (!layer) return ui::ShowMessage("Select layer");
        FillSelectFieldsList(*layer);
    }
    present();
}

void TfrmSelectFields::dismiss() {
    cklistFields->clear();
    close();
}

void TfrmSelectFields::FillSelectFieldsList(const mappack::TGIS_LayerVector& layer) {
    const FieldTitles titles(workspace_.settings().programFolder(), workspace_.environment().FieldTitle != 0);
    const os::Path sideFile = FieldTitleFilePath(layer);
    const bool hasSideFile = !sideFile.empty() && os::findFile(sideFile);
    for (const mappack::Field& field : layer.fields()) {
        const QString caption = captionOf(field, titles.FieldTitleOf(layer.name(), field.name), hasSideFile);
        auto* item = new QListWidgetItem(field.name + " (" + caption + ')', cklistFields);
        item->setData(Qt::UserRole, field.name);
        item->setCheckState(Qt::Checked);
    }
}

bool TfrmSelectFields::IsFieldChecked(const QString& name) const {
    for (int row = 0; row < cklistFields->count(); ++row) {
        const QListWidgetItem& item = *cklistFields->item(row);
        if (sameName(item.data(Qt::UserRole).toString(), name)) return item.checkState() == Qt::Checked;
    }
    return false;
}

void TfrmSelectFields::checkAll(Qt::CheckState state) {
    for (int row = 0; row < cklistFields->count(); ++row) cklistFields->item(row)->setCheckState(state);
}

}  // namespace qrngis
