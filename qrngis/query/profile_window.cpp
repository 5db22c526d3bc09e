#include "qrngis/query/profile_window.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSlider>
#include <QTableView>

#include "common/utilities.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_bar.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {
namespace {

QCheckBox* ticked(const char* name, const QString& caption) {
    auto* box = ui::named<QCheckBox>(name, caption);
    box->setChecked(true);
    return box;
}

QSlider* widthBar(const char* name, int position, const QString& hint) {
    auto* bar = ui::named<QSlider>(name, Qt::Horizontal);
    bar->setRange(50, 500);
    bar->setValue(position);
    bar->setToolTip(hint);
    return bar;
}

}  // namespace

TfrmProfileSelect::TfrmProfileSelect(Workspace& workspace)
    : Form("TfrmProfileSelect", "Selected Object Profile", &workspace.mainWindow()),
      workspace_(workspace),
      ckFieldDetails(ticked("ckFieldDetails", "Field Details")),
      ckBalloonText(ticked("ckBalloonText", "balloon text")),
      ckMoveRightup(ticked("ckMoveRightup", "keep at top right")),
      TrackBar1(widthBar("TrackBar1", 64, "Width of the values")),
      TrackBar2(widthBar("TrackBar2", 80, "Width of the field names")),
      AdvSpreadGrid1(ui::named<QTableView>("AdvSpreadGrid1")),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    AdvSpreadGrid1->setModel(&model_);
    AdvSpreadGrid1->setWordWrap(false);
    AdvSpreadGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    AdvSpreadGrid1->horizontalHeader()->hide();
    AdvSpreadGrid1->horizontalHeader()->setDefaultSectionSize(80);
    AdvSpreadGrid1->verticalHeader()->setFixedWidth(120);
    AdvSpreadGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    AdvSpreadGrid1->verticalHeader()->setTextElideMode(Qt::ElideRight);
    layOut();
    resize(840, 711);
    ui::on(ckFieldDetails, &QCheckBox::toggled, this, &TfrmProfileSelect::ckFieldDetailsClick);
    ui::on(ckBalloonText, &QCheckBox::toggled, this, &TfrmProfileSelect::ckBalloonTextClick);
    ui::on(TrackBar1, &QSlider::valueChanged, this, &TfrmProfileSelect::TrackBar1Change);
    ui::on(TrackBar2, &QSlider::valueChanged, this, &TfrmProfileSelect::TrackBar2Change);
}

void TfrmProfileSelect::layOut() {
    setLayout(ui::column(
        {ui::row(
             {ui::button("bbtnExportToeExcel", "Export to Excel", this, &TfrmProfileSelect::bbtnExportToeExcelClick),
              ui::button("bbtnExportCSV", "Export to CSV", this, &TfrmProfileSelect::bbtnExportCSVClick),
              ui::button("bbtnClearAll", "Clear All", this, &TfrmProfileSelect::bbtnClearAllClick), ui::stretch,
              ckMoveRightup}),
         ui::row({ckFieldDetails,
                  {TrackBar2, 1},
                  ckBalloonText,
                  ui::named<QLabel>("PanelColumnsizeLabel", "size"),
                  {TrackBar1, 1}}),
         {AdvSpreadGrid1, 1},
         StatusBar1}));
}

void TfrmProfileSelect::FormShow() {
    bbtnClearAllClick();
    if (const auto stored = workspace_.settings().LoadProfileSettings()) {
        move(stored->left, stored->top);
        resize(stored->width, stored->height);
        ckMoveRightup->setChecked(stored->moveFormToRightUp);
    }
    moveRightUp();
}

void TfrmProfileSelect::FormClose() {
    bbtnClearAllClick();
    workspace_.settings().SaveProfileSettings({x(), y(), width(), height(), ckMoveRightup->isChecked()});
}

void TfrmProfileSelect::moveRightUp() {
    if (ckMoveRightup->isChecked()) common::PlaceFormBesideMain(*this, workspace_.mainWindow(), "右上");
}

void TfrmProfileSelect::ShowShapeProfile(const mappack::Shape& shape) {
    mappack::TGIS_LayerVector& layer = shape.layer();
    if (const QString& shown = model_.SelectionLayerName(); !shown.isEmpty() && shown != layer.name()) {
        const bool selected = layer.isSelected(shape.uid());
        ClearHighlights(workspace_);
        layer.setSelected(shape.uid(), selected);
    }
    const bool added = model_.add(shape, ckFieldDetails->isChecked());
    StatusBar1->setText(added ? layer.caption() : "The profile is full. Press Clear All to start a new one.");
    const int topRow = std::max(AdvSpreadGrid1->rowAt(0), 0);
    AdvSpreadGrid1->scrollTo(model_.index(topRow, model_.columnCount() - 1));
}

void TfrmProfileSelect::bbtnClearAllClick() {
    model_.ClearProfileGrid();
    StatusBar1->setText({});
}

void TfrmProfileSelect::ckFieldDetailsClick() {
    if (const mappack::Shape& shape = workspace_.environment().CURRENT_element) ShowShapeProfile(shape);
}

void TfrmProfileSelect::ckBalloonTextClick() { model_.setBalloons(ckBalloonText->isChecked()); }

void TfrmProfileSelect::TrackBar1Change() {
    AdvSpreadGrid1->horizontalHeader()->setDefaultSectionSize(TrackBar1->value());
}

void TfrmProfileSelect::TrackBar2Change() { AdvSpreadGrid1->verticalHeader()->setFixedWidth(TrackBar2->value()); }

}  // namespace qrngis
