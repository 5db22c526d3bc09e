#include "qrngis/app/settings_window.h"

#include <QColorDialog>
#include <QTabWidget>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text.h"
#include "qrngis/workspace/layer_lists.h"

namespace qrngis {

TfrmSettings::TfrmSettings(Workspace& workspace)
    : Form("TfrmSettings", "Set Options", &workspace.mainWindow()),
      workspace_(workspace),
      settings_(workspace.settings()),
      editFormWidth(ui::named<QLineEdit>("editFormWidth", "600")),
      editFormHeight(ui::named<QLineEdit>("editFormHeight", "500")),
      cmbFieldMaptip(ui::named<QComboBox>("cmbFieldMaptip")) {
    QLayout* topBar =
        ui::row({ui::button("bbtnResetDefaults", "Reset Defaults", this, &TfrmSettings::bbtnResetDefaultsClick),
                 ui::button("bbtnSaveSettings", "Save Settings", this, &TfrmSettings::bbtnSaveSettingsClick),
                 ui::stretch, ui::button("BitBtn1", "Help", this, [this] {
                     openSitePage(settings_.deployment.publisherSite, "PublisherSite",
                                  "/qrngis_desktop_guide/guide/index.html?menu_settings.htm");
                 })});
    auto* page = new QWidget;
    page->setLayout(ui::row({{startUpColumn(), 1}, {mapColumn(), 1}}));
    auto* pages = new QTabWidget;
    pages->addTab(page, "Menu");
    setLayout(ui::column({topBar, pages, ui::named<ui::StatusBar>("StatusBar1")}));
    resize(sizeHint().expandedTo({800, 0}));
    showOptions();
}

QLayout* TfrmSettings::startUpColumn() {
    QWidget* project =
        ui::group("Startup GIS Project",
                  ui::fields({{"Data Folder", edit("editDataFolder", &Options::dataFolder)},
                              {"FileName", ui::row({edit("editGISProject", &Options::gisProject),
                                                    ui::button("bbtnSelectStartupProject", "select", this,
                                                               &TfrmSettings::bbtnSelectStartupProjectClick)})}}));
    QWidget* formSize =
        ui::group("Form size",
                  ui::row({"width", editFormWidth, "height", editFormHeight,
                           ui::button("bbtnChangeFormSize", "Change", this, &TfrmSettings::bbtnChangeFormSizeClick)}));
    QWidget* directory =
        radioGroup("radiogrpSettingIniFileDirectory", "Setting Ini file directory",
                   {"Same directory with exe ", "Windows user directory"}, &Options::settingIniFileDirectory);
    QWidget* connection = radioGroup("radiogrpConnectionShapeType", "Connection type of Shape Query ",
                                     {"Simple", "Advance(32)", "Advance(64)"}, &Options::connectionShapeType);
    connection->hide();
    QWidget* titles =
        radioGroup("radiogrpFieldTitle", "Title of Project", {"Other than Base", "Base"}, &Options::fieldTitleIndex);

    QLineEdit* editKey = edit("editKey", &Options::key);
    QLineEdit* AdvEditGoogleAPIKey = edit("AdvEditGoogleAPIKey", &Options::googleApiKey);
    auto* btnShowKey = ui::named<QPushButton>("btnShowKey");
    btnShowKey->setAutoDefault(false);
    const auto showKeys = [=](bool shown) {
        for (QLineEdit* box : {editKey, AdvEditGoogleAPIKey})
            box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        btnShowKey->setText(shown ? "HideKey" : "ShowKey");
    };
    showKeys(false);
    ui::on(btnShowKey, &QPushButton::clicked, this, [=] { showKeys(btnShowKey->text() == "ShowKey"); });
    QLayout* keys = ui::fields({{"Key", ui::row({editKey, btnShowKey})},
                                {"Geocoding Key", AdvEditGoogleAPIKey},
                                {"Geocodes File", edit("editGeocodesFile", &Options::geocodesFile)}});

    return ui::column({project, formSize, directory, connection, titles, keys, ui::stretch});
}

QLayout* TfrmSettings::mapColumn() {
    auto* ckDiaplayMaptip = ui::named<QCheckBox>("ckDiaplayMaptip", "Display maptip of active layer");
    refreshers_.push_back([=, this] { ckDiaplayMaptip->setChecked(settings_.options.displayMapTip); });
    connect(ckDiaplayMaptip, &QCheckBox::toggled, this, [this](bool on) { settings_.options.displayMapTip = on; });
    cmbFieldMaptip->setEditable(true);
    connect(cmbFieldMaptip, &QComboBox::currentTextChanged, this,
            [this](const QString& field) { settings_.environment.CURR_FIELDMAPTIP = field; });

    return ui::column(
        {ui::group("Zoom rate of the mouse wheel", ui::row({"zoom in", edit("EditZoominValue", &Options::zoomIn),
                                                            "zoom out", edit("EditZoomOutValue", &Options::zoomOut)})),
         ui::group(
             "Selection of Shape",
             ui::fields({{"Color", colorRow("editSelectionColor", "bbtnSelectionColor", &Options::selectionColor)},
                         {"line width", edit("editSelectionLineWidth", &Options::selectionLineWidth)},
                         {"transparent", edit("editSelectionTransparency", &Options::selectionTransparency)}})),
         ckDiaplayMaptip, ui::row({"display field name", {cmbFieldMaptip, 1}}),
         ui::group("Marker size (need to restart)",
                   ui::fields({{"Size", edit("editQueryMarkerSize", &Options::markerSize)}})),
         ui::group(
             "Ramp Color for Heatmap",
             ui::fields({{"start", colorRow("editRampStartColor", "btnRampStartColor", &Options::rampStartColor)},
                         {"middle", colorRow("editRampMiddleColor", "btnRampMiddleColor", &Options::rampMiddleColor)},
                         {"end", colorRow("editRampEndColor", "btnRampEndColor", &Options::rampEndColor)}})),
         ui::stretch});
}

QLineEdit* TfrmSettings::edit(const char* name, QString Options::*option) {
    auto* box = ui::named<QLineEdit>(name);
    // Room for the longest colour, so a narrow window never cuts one off.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("255:255:255") + 16);
    refreshers_.push_back([=, this] { box->setText(settings_.options.*option); });
    connect(box, &QLineEdit::textEdited, this, [=, this](const QString& text) { settings_.options.*option = text; });
    return box;
}

QWidget* TfrmSettings::radioGroup(const char* name, const QString& title, const QStringList& items,
                                  int Options::*option) {
    auto* group = ui::named<ui::RadioGroup>(name, title, items, int(items.size()));
    refreshers_.push_back([=, this] { group->setIndex(settings_.options.*option); });
    connect(group, &ui::RadioGroup::chosen, this, [=, this](int index) { settings_.options.*option = index; });
    return group;
}

QLayout* TfrmSettings::colorRow(const char* editName, const char* buttonName, QString Options::*option) {
    const auto pick = [=, this] {
        QColorDialog dialog(this);
        if (!ui::showModal(dialog)) return;
        settings_.options.*option = colorText(dialog.currentColor());
        if (option == &Options::selectionColor) workspace_.viewer().setSelectionColor(dialog.currentColor());
        showOptions();
    };
    return ui::row({edit(editName, option), ui::button(buttonName, "select", this, pick)});
}

void TfrmSettings::showOptions() {
    for (const auto& refresh : refreshers_) refresh();
    cmbFieldMaptip->setEditText(settings_.environment.CURR_FIELDMAPTIP);
}

void TfrmSettings::showFormSize(QSize size) {
    editFormWidth->setText(QString::number(size.width()));
    editFormHeight->setText(QString::number(size.height()));
}

void TfrmSettings::FormShow() {
    const QSignalBlocker keepsTheField(cmbFieldMaptip);
    FillFieldNameCombo(*cmbFieldMaptip, workspace_.currentVectorLayer());
    showOptions();
    // Else a stray blank would press Reset Defaults, which doesn't ask.
    findChild<QTabWidget*>()->setFocus();
}

void TfrmSettings::FormClose() {
    settings_.environment.dataFolder = settings_.options.dataFolder;
    settings_.environment.gisproject = settings_.options.gisProject;
}

void TfrmSettings::bbtnSaveSettingsClick() {
    FormClose();
    if (settings_.SaveOptionSettings())
        ui::ShowMessage("Saved Settings.\r(Settings are loaded when the application restarts)");
}

void TfrmSettings::bbtnResetDefaultsClick() {
    if (!settings_.resetDefaults()) return;
    showOptions();
    ui::ShowMessage("done reset settings.");
}

void TfrmSettings::bbtnSelectStartupProjectClick() {
    const auto project = ui::chooseFileToOpen(
        {.title = "select start up project file", .filter = "gis project(*.gis)|*.gis|all files(*.*)|*.*"});
    if (!project) return;
    settings_.options.dataFolder = ui::toText(project->parent_path() / "");
    settings_.options.gisProject = ui::toText(project->filename());
    showOptions();
}

void TfrmSettings::bbtnChangeFormSizeClick() {
    const int width = editFormWidth->text().toInt(), height = editFormHeight->text().toInt();
    constexpr int largest = 16384;
    if (width <= 0 || height <= 0 || width > largest || height > largest)
        return ui::ShowMessage("set widht and height correctly.");
    workspace_.mainWindow().resize(width, height);
}

}  // namespace qrngis
