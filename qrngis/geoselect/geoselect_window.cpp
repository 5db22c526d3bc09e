#include "qrngis/geoselect/geoselect_window.h"

#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableWidget>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "qrngis/workspace/grid_export.h"
#include "qrngis/workspace/scratch_layers.h"

namespace qrngis {
namespace {

constexpr int windowHeight = 460;
constexpr int emptyRowsBelowProfile = 2;

void chooseIfListed(QComboBox& box, int index) {
    if (index >= 0 && index < box.count()) box.setCurrentIndex(index);
}

}  // namespace

TfrmGeoSelect::TfrmGeoSelect(Workspace& workspace, GeoSelectTool& tool)
    : Form("TfrmGeoSelect", "GeoSelect/SiteAnalysis", &workspace.mainWindow()),
      workspace_(workspace),
      tool_(tool),
      editRadius(ui::named<QLineEdit>("editRadius")),
      cmbUnit(ui::named<QComboBox>("cmbUnit")),
      lblIDType(ui::named<QLabel>("lblIDType")),
      listboxGeoID(ui::named<QListView>("listboxGeoID")),
      editArea(ui::named<QLineEdit>("editArea", "-NA-")),
      cmbUnit2(ui::named<QComboBox>("cmbUnit2")),
      AdvStringGridProfile(ui::named<QTableWidget>("AdvStringGridProfile", 0, 2)),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    setLayout(ui::column({{ui::row({toolColumn(), {profileColumn(), 1}}), 1}, StatusBar1}));
    setFixedHeight(windowHeight);
    setUpList();
    followTool();
    FormCreate();
}

QLayout* TfrmGeoSelect::toolColumn() {
    editRadius->setAlignment(Qt::AlignCenter);
    cmbUnit->addItems({"mi", "yd", "km", "m"});
    editArea->setReadOnly(true);
    editArea->setAlignment(Qt::AlignRight);
    cmbUnit2->addItems({"SqMi", "km2"});
    for (QWidget* control : std::initializer_list<QWidget*>{editRadius, editArea, listboxGeoID})
        control->setSizePolicy(QSizePolicy::Ignored, control->sizePolicy().verticalPolicy());
    editArea->setMinimumWidth(fontMetrics().horizontalAdvance("000000000.00"));

    using Self = TfrmGeoSelect;
    return ui::column({ui::button("bbtnSelectByCircleRadius", "Select by Circle / Radius", this,
                                  &Self::bbtnSelectByCircleRadiusClick),
                       ui::row({{editRadius, 1}, cmbUnit}),
                       ui::button("bbtnUpdateRadius", "Update Radius", this, &Self::bbtnUpdateRadiusClick),
                       ui::button("bbtnSelectBy2Point", "Select By Drag Area", this, &Self::bbtnSelectBy2PointClick),
                       ui::button("bbtnRemove", "Remove", this, &Self::bbtnRemoveClick),
                       ui::button("bbtnMeasureDistance", "Measure Distance", this, &Self::bbtnMeasureDistanceClick),
                       lblIDType,
                       {listboxGeoID, 1},
                       ui::row({ui::named<QLabel>("Label1", "Area"), {editArea, 1}, cmbUnit2}),
                       ui::row({ui::button("bbtnClear", "clear", this, &Self::bbtnClearClick),
                                ui::button("bbtnClose", "close", this, &Self::bbtnCloseClick)})});
}

QLayout* TfrmGeoSelect::profileColumn() {
    auto* TrackBar1 = ui::named<QSlider>("TrackBar1", Qt::Horizontal);
    TrackBar1->setRange(100, 300);
    TrackBar1->setToolTip("Width of the field names");
    TrackBar1->setMinimumWidth(fontMetrics().horizontalAdvance("0000000000"));
    ui::on(TrackBar1, &QSlider::valueChanged, this, &TfrmGeoSelect::TrackBar1Change);

    AdvStringGridProfile->horizontalHeader()->hide();
    AdvStringGridProfile->verticalHeader()->hide();
    AdvStringGridProfile->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    AdvStringGridProfile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGridProfile->setWordWrap(false);
    AdvStringGridProfile->setColumnWidth(0, TrackBar1->value());
    // The totals take what the names leave, so a narrow window keeps them in view.
    AdvStringGridProfile->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Narrower, it would show neither a name nor a total whole, even beside a scroll bar.
    AdvStringGridProfile->setMinimumWidth(TrackBar1->minimum() + fontMetrics().horizontalAdvance("000000000.00") + 16 +
                                          style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    QWidget* bbtnExportToeExcel =
        ui::button("bbtnExportToeExcel", "Export to Excel", this, &TfrmGeoSelect::bbtnExportToeExcelClick);
    return ui::column({ui::row({bbtnExportToeExcel, {TrackBar1, 1}}), {AdvStringGridProfile, 1}});
}

void TfrmGeoSelect::setUpList() {
    listboxGeoID->setModel(&keys_);
    listboxGeoID->setUniformItemSizes(true);
    listboxGeoID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listboxGeoID->setToolTip("right click to menu");
    listboxGeoID->installEventFilter(this);

    auto* PopupMenuGEOID = ui::named<QMenu>("PopupMenuGEOID", this);
    PopupMenuGEOID->addActions(
        {ui::action("popMenuItemCopy1row", "&Copy 1 row to clipboard", this, &TfrmGeoSelect::popMenuItemCopy1rowClick),
         ui::action("popMenuItemCopyAllrow", "Copy &All row to clipboard", this,
                    &TfrmGeoSelect::popMenuItemCopyAllrowClick)});
    listboxGeoID->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listboxGeoID, &QWidget::customContextMenuRequested, this,
            [=, this](QPoint at) { PopupMenuGEOID->popup(listboxGeoID->viewport()->mapToGlobal(at)); });
}

void TfrmGeoSelect::followTool() {
    connect(&tool_, &GeoSelectTool::selected, this, [this](const QString& keyField, const QStringList& keys) {
        lblIDType->setText(keyField + "s Selected.");
        keys_.setStringList(keys);
    });
    connect(&tool_, &GeoSelectTool::keyRemoved, this, &TfrmGeoSelect::RemoveGeoIdFromList);
    connect(&tool_, &GeoSelectTool::areaChanged, editArea, &QLineEdit::setText);
    connect(&tool_, &GeoSelectTool::profileChanged, this, &TfrmGeoSelect::showProfile);
    connect(&tool_, &GeoSelectTool::recounted, this,
            [this] { SetGeoSelectStatus(QString::asprintf("%d record.", keys_.rowCount())); });
    connect(&tool_, &GeoSelectTool::cleared, this, [this] {
        keys_.setStringList({});
        editArea->clear();
        AdvStringGridProfile->setRowCount(0);
        SetGeoSelectStatus({});
    });

    connect(editRadius, &QLineEdit::textChanged, this, &TfrmGeoSelect::passOnChoices);
    for (QComboBox* box : {cmbUnit, cmbUnit2})
        connect(box, &QComboBox::currentIndexChanged, this, &TfrmGeoSelect::passOnChoices);
}

void TfrmGeoSelect::FormCreate() {
    const GeoSelectSettings stored = workspace_.settings().LoadGeoSelectSettings();
    if (QGuiApplication::screenAt({stored.left, stored.top})) move(stored.left, stored.top);
    resize(stored.width, windowHeight);
    chooseIfListed(*cmbUnit, stored.unit);
    chooseIfListed(*cmbUnit2, stored.unit2);
    editRadius->setText(stored.radius);
    passOnChoices();
}

void TfrmGeoSelect::FormClose() {
    tool_.ClearGeoSelect();
    workspace_.setToolMode(MapToolMode::SINGLE_SELECT);
    workspace_.settings().SaveGeoSelectSettings({.left = x(),
                                                 .top = y(),
                                                 .width = width(),
                                                 .unit = cmbUnit->currentIndex(),
                                                 .unit2 = cmbUnit2->currentIndex(),
                                                 .radius = editRadius->text()});
}

void TfrmGeoSelect::passOnChoices() {
    tool_.choices = {editRadius->text(), cmbUnit->currentText(), AreaUnit(cmbUnit2->currentIndex())};
}

void TfrmGeoSelect::SetGeoSelectStatus(const QString& text) { StatusBar1->setText(text); }

void TfrmGeoSelect::showProfile(const Profile& profile) {
    AdvStringGridProfile->clearContents();
    AdvStringGridProfile->setRowCount(int(profile.size()) + emptyRowsBelowProfile);
    for (int row = 0; row < std::ssize(profile); ++row) {
        AdvStringGridProfile->setItem(row, 0, new QTableWidgetItem(profile[row].name));
        AdvStringGridProfile->item(row, 0)->setBackground(palette().window());
        AdvStringGridProfile->setItem(row, 1, new QTableWidgetItem(profile[row].total));
        AdvStringGridProfile->item(row, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfrmGeoSelect::RemoveGeoIdFromList(const QString& key) { keys_.removeRow(int(keys_.stringList().indexOf(key))); }

void TfrmGeoSelect::bbtnSelectByCircleRadiusClick() {
    if (!workspace_.currentLayer()) return ui::ShowMessage("select layer.");
    workspace_.setToolMode(MapToolMode::GEOSELECT_RADIUS1PT);
}

void TfrmGeoSelect::bbtnSelectBy2PointClick() { workspace_.setToolMode(MapToolMode::GEOSELECT_RADIUS2PT); }

void TfrmGeoSelect::bbtnUpdateRadiusClick() { tool_.updateRadius(); }

void TfrmGeoSelect::bbtnRemoveClick() {
    workspace_.setToolMode(MapToolMode::GEOSELECT_DELETEPOLYGONS);
    SetGeoSelectStatus("delete shape with click!");
}

void TfrmGeoSelect::bbtnMeasureDistanceClick() { emit measureWanted(); }

void TfrmGeoSelect::bbtnClearClick() { tool_.ClearGeoSelect(); }

void TfrmGeoSelect::bbtnCloseClick() { close(); }

void TfrmGeoSelect::bbtnExportToeExcelClick() {
    GridTexts cells;
    for (int row = 0; AdvStringGridProfile->item(row, 0); ++row)
        cells.push_back({AdvStringGridProfile->item(row, 0)->text(), AdvStringGridProfile->item(row, 1)->text()});
    exportGridToExcel(cells);
}

void TfrmGeoSelect::TrackBar1Change(int position) { AdvStringGridProfile->setColumnWidth(0, position); }

void TfrmGeoSelect::popMenuItemCopy1rowClick() {
    const QModelIndexList chosen = listboxGeoID->selectionModel()->selectedIndexes();
    if (chosen.isEmpty()) return ui::ShowMessage("select GEIOD.");
    const QString key = chosen.front().data().toString();
    QApplication::clipboard()->setText(key);
    SetGeoSelectStatus("copied " + key + " to clipboard.");
}

void TfrmGeoSelect::popMenuItemCopyAllrowClick() {
    QString text;
    for (const QString& key : keys_.stringList()) text += key + '\n';
    QApplication::clipboard()->setText(text);
    SetGeoSelectStatus("copied all GEOID to clipboard.");
}

/// True when the key is used up.
bool TfrmGeoSelect::listboxGeoIDKeyDown(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::ControlModifier)) return false;
    if (event.key() == Qt::Key_C)
        popMenuItemCopy1rowClick();
    else if (event.key() == Qt::Key_A)
        popMenuItemCopyAllrowClick();
    else
        return false;
    return true;
}

// Enter does nothing in the list. Tab still moves the focus on, as in every window.
bool TfrmGeoSelect::listboxGeoIDKeyPress(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool TfrmGeoSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listboxGeoID && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        return listboxGeoIDKeyDown(key) || listboxGeoIDKeyPress(key);
    }
    return Form::eventFilter(watched, event);
}

// Closing throws the selection away, which a stray Escape must not do.
void TfrmGeoSelect::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) Form::keyPressEvent(event);
}

}  // namespace qrngis
