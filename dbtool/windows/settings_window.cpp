#include "dbtool/windows/settings_window.h"

#include "dbtool/windows/window_parts.h"
#include "platform/os/ini_file.h"
#include "platform/secrets/protected_value.h"
#include "platform/ui/status_bar.h"

namespace dbtool {
namespace {

enum class Kind {
    Text,
    Secret,
    /// Kept for the run only once it is saved or reset.
    Deferred,
};

struct Setting {
    /// The key is "optgis" and this, the edit's name "edit" and this.
    QString id;
    QString label;
    QString resetValue{};
    Kind kind = Kind::Text;
    QString hint{};

    QString key() const { return "optgis" + id; }
    bool isSwitch() const { return id.startsWith("15"); }
};

const QString sampleAddress = "100 Main Street, Springfield, IL";

const Setting settings[] = {
    {"1", "Key", "", Kind::Secret},
    {"1a", "APIKey1", "", Kind::Secret},
    {"1b", "APIKey2", "", Kind::Secret},
    {"2", "Execution Folder", R"(c:\yonk\)"},
    {"3", "Data Folder", R"(c:\yonk\1\)"},
    {"4", "Missing Data Value", "-1"},
    {"5", "Start-up GIS Project", R"(c:\yonk\1\us1.gis)", Kind::Deferred},
    {"6", "OutputFileName - Data File Grid", "acsfile1", Kind::Deferred},
    {"9", "Geocodes File", R"(c:\yonk\1\geocodes1.txt)"},
    {"10", "Query", "substr(code,3,4)='----' .or. substr(code,4,3)='///'"},
    {"11", "Form Height", "500", Kind::Text, "Default setting 500"},
    {"12", "Form Width", "650", Kind::Text, "Default setting 650"},
    {"13", "Title File", "title1.txt"},
    {"14", "Default Address", sampleAddress, Kind::Text, "Use with Find Address/KWX; default: " + sampleAddress},
    {"15", "", "Y", Kind::Deferred},
    {"15a", "", "Y"},
    {"16", "KWX Input File", "", Kind::Text, R"(KWX Input File c:\zorv\1\tj_la.txt)"},
    {"17", "GeoLevel ", "150"},
    {"20", "Query", "GEOID10"},
    {"21", "Query", R"(c:\yonk\1\api_geo_51510_bg10.txt)"},
    {"22", "Subject Matter Items Input File Path/Name", R"(c:\yonk\1\api_items_acs2016_set1.txt)", Kind::Text,
     R"(default: c:\zorv\1\items_acs.txt)"},
    {"23", "Output File Path/Name", R"(c:\yonk\1\apinewfile.shp)", Kind::Text,
     R"(*shapefile* default: c:\zorv\1\apinewfile.shp)"},
};

QString storedForm(const Setting& setting, const QString& value) {
    if (setting.isSwitch()) return value == "Y" ? "Y" : "N";
    return setting.kind == Kind::Secret ? secrets::protect(value) : value;
}

QWidget* hidden(QLayout* content) {
    QWidget* panel = ui::panel(content);
    panel->hide();
    return panel;
}

QGroupBox* groupBox(const char* name, const QString& title, QLayout* content) {
    QGroupBox* box = ui::group(title, content);
    box->setObjectName(name);
    return box;
}

}  // namespace

Toptionsgisf::Toptionsgisf(ToolState& state, QWidget* owner)
    : Form("Toptionsgisf", "Start Up (INI) Settings", owner),
      state_(state),
      CheckBox1(ui::named<QCheckBox>("CheckBox1", "Show KWX Form")),
      CheckBox2(ui::named<QCheckBox>("CheckBox2", "Show KWX Form")),
      Button4(ui::button("Button4", "ShowKey", this, &Toptionsgisf::Button4Click)),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    buildEdits();
    setLayout(ui::column({buildPages(), ui::stretch, buildButtons(), StatusBar1}));
    resize(780, 470);
}

void Toptionsgisf::buildEdits() {
    for (const Setting& setting : settings) {
        auto* edit = ui::named<QLineEdit>(qPrintable("edit" + setting.id), state_.startUpSettings[setting.key()]);
        edits_[setting.id] = hinted(edit, setting.hint);
        if (setting.kind == Kind::Deferred) continue;
        ui::on(edit, &QLineEdit::textChanged, this,
               [this, &setting](const QString& text) { state_.startUpSettings[setting.key()] = text; });
    }
    edits_["1"]->setEchoMode(QLineEdit::Password);
    edits_["1"]->setStyleSheet("lineedit-password-character: 42");
}

QLayout* Toptionsgisf::rowsOf(std::initializer_list<const char*> ids) {
    auto* rows = new QFormLayout;
    rows->setRowWrapPolicy(QFormLayout::WrapAllRows);
    rows->setVerticalSpacing(3);
    for (const QString id : ids) rows->addRow(std::ranges::find(settings, id, &Setting::id)->label, edits_[id]);
    return rows;
}

QLayout* Toptionsgisf::switchRow(QCheckBox* box, const char* id, void (Toptionsgisf::*handler)()) {
    QLineEdit* edit = edits_[id];
    edit->setMaximumWidth(fontMetrics().horizontalAdvance("WWW"));
    box->setChecked(edit->text() == "Y");
    ui::on(box, &QCheckBox::clicked, this, handler);
    return ui::row({box, edit, ui::stretch});
}

void Toptionsgisf::CheckBox1Click() { edits_["15"]->setText(CheckBox1->isChecked() ? "Y" : "N"); }

void Toptionsgisf::CheckBox2Click() { edits_["15a"]->setText(CheckBox2->isChecked() ? "Y" : "N"); }

QLayout* Toptionsgisf::buildPages() {
    QHBoxLayout* key = ui::row({{rowsOf({"1"}), 1}, Button4});
    key->setAlignment(Button4, Qt::AlignBottom);
    QLayout* general =
        ui::column({key, ui::row({rowsOf({"1a"}), rowsOf({"1b"})}), rowsOf({"2", "3", "5", "6", "9", "10"}),
                    ui::row({rowsOf({"11"}), rowsOf({"12"}), rowsOf({"13"})}), hidden(rowsOf({"4"})), ui::stretch});
    QLayout* kwx =
        ui::column({rowsOf({"14", "16", "17"}), hidden(switchRow(CheckBox1, "15", &Toptionsgisf::CheckBox1Click)),
                    switchRow(CheckBox2, "15a", &Toptionsgisf::CheckBox2Click)});
    QLayout* groups = ui::column(
        {groupBox("GroupBox1", "KWX", kwx), groupBox("GroupBox2", "YONK Settings", rowsOf({"20", "21", "22", "23"}))});
    return ui::row({{general, 1}, {groups, 1}});
}

QLayout* Toptionsgisf::buildButtons() {
    return ui::row(
        {hinted(ui::button("Save1", "Save Settings", this, &Toptionsgisf::Save1Click),
                "When clicked, saves settings to INI file but does not reset start-up values or close open project."),
         hinted(ui::button("Button5", "Apply/Update", this, &Toptionsgisf::Button5Click),
                "When clicked, closes exisitng project; opens default project"),
         hinted(ui::button("Button2", "Reset Defaults", this, &Toptionsgisf::Button2Click),
                "Resets default values but does not Save Settings or Apply Settings."),
         ui::stretch, hinted(ui::button("Button6", "About", this, &Toptionsgisf::Button6Click), "About Settings"),
         hinted(ui::button("Button3", "Close", this, &Toptionsgisf::Button3Click), "Closes form and that is all.")});
}

void Toptionsgisf::takeAllValues() {
    for (const Setting& setting : settings) state_.startUpSettings[setting.key()] = edits_[setting.id]->text();
    CheckBox1->setChecked(edits_["15"]->text() == "Y");
    CheckBox2->setChecked(edits_["15a"]->text() == "Y");
}

void Toptionsgisf::Save1Click() {
    takeAllValues();
    const os::Path file = state_.programFolder / "yonk.ini";
    os::IniFile ini = os::IniFile::load(file);
    for (const Setting& setting : settings) {
        ini.set("Settings", setting.key().toStdString(), storedForm(setting, edits_[setting.id]->text()).toStdString());
    }
    ini.save(file, os::Readers::OwnerOnly);
    StatusBar1->setText("Settings saved. Close this form when done.");
    saved_ = true;
}

void Toptionsgisf::Button2Click() {
    for (const Setting& setting : settings) edits_[setting.id]->setText(setting.resetValue);
    takeAllValues();
    StatusBar1->setText("Default values set. Not yet saved. Close this form when done.");
}

void Toptionsgisf::Button3Click() {
    if (!saved_) StatusBar1->setText("No changes made to settings, closing form.");
    close();
}

void Toptionsgisf::Button4Click() {
    const bool show = edits_["1"]->echoMode() == QLineEdit::Password;
    edits_["1"]->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    Button4->setText(show ? "HideKey" : "ShowKey");
}

void Toptionsgisf::Button5Click() { StatusBar1->setText("Settings applied. Close this form when done."); }

void Toptionsgisf::Button6Click() { openPublisherPage(state_, "/zorv/guide/index.html?menu_settings.htm"); }

}  // namespace dbtool
