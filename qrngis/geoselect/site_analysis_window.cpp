#include "qrngis/geoselect/site_analysis_window.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/os/replace.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/status_bar.h"
#include "qrngis/geoselect/site_analysis.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

using mappack::TGIS_LayerVector;

namespace {

std::vector<int> fieldsNamed(const TGIS_LayerVector& layer, const QStringList& names) {
    std::vector<int> fields = profileFields(layer);
    std::erase_if(fields, [&](int field) { return !names.contains(layer.fields()[field].newName); });
    return fields;
}

}  // namespace

TfrmGEOAPI::TfrmGEOAPI(Workspace& workspace, GeoSelectTool& tool)
    : Form("TfrmGEOAPI", "SiteAnalysysAPI", &workspace.mainWindow()),
      workspace_(workspace),
      tool_(tool),
      Memo1(ui::named<QPlainTextEdit>("Memo1", "5,34.231,-117.014,10.5")),
      cklistFields(ui::named<QListWidget>("cklistFields")),
      ckOutputFieldname(ui::named<QCheckBox>("ckOutputFieldname", "output fieldname")),
      radiogrpDelimiter(
          ui::named<ui::RadioGroup>("radiogrpDelimiter", "output delimiter", QStringList{"comma", "tab"}, 2)),
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlaceholderText("One site a line: identifier,latitude,longitude,radius");
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { results_.reset(); });
    cklistFields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    using Self = TfrmGEOAPI;
    QLayout* sites = ui::column(
        {{Memo1, 1},
         ui::row({ui::button("bbtnClearList", "clear list", this, &Self::bbtnClearListClick),
                  ui::button("bbtnClearDrawCircle", "clear draw circle", this, &Self::bbtnClearDrawCircleClick),
                  ui::stretch, ui::button("bbtnExportCSV", "save to file", this, &Self::bbtnExportCSVClick)})});
    QLayout* options =
        ui::column({{cklistFields, 1},
                    ui::row({ui::button("bbtnckonall", "check on all", this, &Self::bbtnckonallClick),
                             ui::button("bbtnckoffall", "check off all", this, &Self::bbtnckoffallClick)}),
                    radiogrpDelimiter,
                    ui::row({ckOutputFieldname, ui::button("bbtnStart", "Run", this, &Self::bbtnStartClick)})});
    setLayout(ui::column({{ui::row({{sites, 1}, options}), 1}, StatusBar1}));
    resize(624, 340);
}

void TfrmGEOAPI::FormShow() {
    const TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowMessage("select layer.");
    FillSiteFieldList(*layer);
}

void TfrmGEOAPI::FillSiteFieldList(const TGIS_LayerVector& layer) {
    cklistFields->clear();
    for (const mappack::Field& field : layer.fields()) cklistFields->addItem(field.newName);
    tickAll(Qt::Unchecked);
}

void TfrmGEOAPI::tickAll(Qt::CheckState state) {
    for (int row = 0; row < cklistFields->count(); ++row) cklistFields->item(row)->setCheckState(state);
}

QStringList TfrmGEOAPI::tickedNames() const {
    QStringList names;
    for (int row = 0; row < cklistFields->count(); ++row)
        if (const QListWidgetItem* item = cklistFields->item(row); item->checkState() == Qt::Checked)
            names << item->text();
    return names;
}

QStringList TfrmGEOAPI::memoLines() const {
    QStringList lines = Memo1->toPlainText().split('\n');
    if (lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void TfrmGEOAPI::bbtnStartClick() {
    if (tickedNames().isEmpty()) return ui::ShowMessage("select fields.");
    RunSiteAnalysis(radiogrpDelimiter->index() == 1 ? '\t' : ',', ckOutputFieldname->isChecked());
}

void TfrmGEOAPI::RunSiteAnalysis(QChar delimiter, bool withHeader) {
    tool_.ClearGeoSelect();
    StatusBar1->setText({});
    const TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowMessage("select layer.");
    const SiteReport report{fieldsNamed(*layer, tickedNames()), delimiter, withHeader};
    if (report.fields.empty()) {
        // The list is that of another layer.
        FillSiteFieldList(*layer);
        return ui::ShowMessage("select fields.");
    }
    const auto [sites, badLine] = readSites(memoLines(), tool_.choices.unit);
    if (badLine) return refuseLine(*badLine);

    {
        RadiusUpdateMode mode(workspace_);
        const BusyScope busy(workspace_);
        const mappack::CoordinateSystem& system = workspace_.map().coordinateSystem();
        const QStringList lines = analyseSites(*layer, system, sites, report, busy.progress());
        if (!sites.empty()) tool_.selectSquare(LatLonToMapPoint(system, sites.back().place), sites.back().kilometres);
        Memo1->setPlainText(lines.join('\n').remove('\r'));
        results_ = lines;
        mode.finish();
    }
    ui::ShowMessage("done");
}

void TfrmGEOAPI::refuseLine(int line) {
    QTextCursor cursor(Memo1->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    StatusBar1->setText(QString("stopped at line %1.").arg(line + 1));
    ui::ShowMessage("failed get lat and lon correctly.");
}

void TfrmGEOAPI::bbtnClearListClick() { Memo1->clear(); }

void TfrmGEOAPI::bbtnExportCSVClick() {
    const auto file = ui::chooseFileToSave({.title = "set save file name",
                                            .filter = "text file(*.txt)|*.txt|all files(*.*)|*.*",
                                            .defaultExtension = "txt",
                                            .name = "SaveDialog1"});
    if (!file) return;
    std::string text;
    for (const QString& line : results_.value_or(memoLines())) text += line.toStdString() + '\n';
    os::replaceFile(*file, text);
    ui::ShowMessage("saveed.");
}

}  // namespace qrngis
