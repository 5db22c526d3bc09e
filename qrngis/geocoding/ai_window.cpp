#include "qrngis/geocoding/ai_window.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "qrngis/geocoding/language_service.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {
namespace {

constexpr auto defaultModel = "gemini-3.5-flash";

}  // namespace

TfrmAI::TfrmAI(Workspace& workspace)
    : Form("TfrmAI", "AI Geocode", &workspace.mainWindow()),
      workspace_(workspace),
      deployment_(workspace.settings().deployment),
      editKeyword(ui::named<QLineEdit>("editKeyword")),
      cmbAIModel(ui::named<QComboBox>("cmbAIModel")),
      Memo1(ui::named<QPlainTextEdit>("Memo1")),
      Memo2(ui::named<QPlainTextEdit>("Memo2")),
      editWords{
          ui::named<QLineEdit>("editWord1",
                               "Display a tab-separated and no return code in the name list of all currently existing"),
          ui::named<QLineEdit>("editWord2",
                               "Output all explanations and comments on a new line after the list output."),
          ui::named<QLineEdit>("editWord3", "Do not display any text before the list."),
          ui::named<QLineEdit>("editWord4"), ui::named<QLineEdit>("editWord5")},
      StatusBar1(ui::named<ui::StatusBar>("StatusBar1")) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* pages = ui::named<QTabWidget>("PageControl1");
    for (const auto& [title, content] : {std::pair{"main", mainPage()}, {"setting", settingPage()}}) {
        auto* page = new QWidget;
        page->setLayout(content);
        pages->addTab(page, title);
    }
    setLayout(ui::column({pages, StatusBar1}));
    resize(700, 540);
    editKeyword->setFocus();
}

QLayout* TfrmAI::mainPage() {
    cmbAIModel->setEditable(true);
    cmbAIModel->setInsertPolicy(QComboBox::NoInsert);
    cmbAIModel->setMaxVisibleItems(50);
    cmbAIModel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAIModel->addItems({"gemini-2.5-flash", defaultModel});
    cmbAIModel->setCurrentText(defaultModel);
    Memo1->setPlaceholderText("name, latitude, longitude");
    Memo2->setPlaceholderText("comments");

    QPushButton* bbtnRequest = ui::button("bbtnRequest", "request", this, &TfrmAI::bbtnRequestClick);
    QWidget* bbtnOpenModelVariation = ui::button("bbtnOpenModelVariation", "Model Variation", this, [this] {
        openSitePage(deployment_.generativeDocumentationUrl, "DocumentationUrl");
    });
    QWidget* bbtnClearList = ui::button("bbtnClearList", "clear", this, [this] {
        Memo1->clear();
        Memo2->clear();
    });
    bbtnRequest->setDefault(true);
    return ui::column(
        {ui::fields({{"Keyword", ui::row({editKeyword, bbtnRequest})},
                     {"AI model", ui::row({{cmbAIModel, 1}, bbtnOpenModelVariation})}}),
         {Memo1, 3},
         {Memo2, 1},
         ui::row({bbtnClearList, ui::stretch, ui::button("bbtnStart", "Add to GIS", this, &TfrmAI::bbtnStartClick)})});
}

QLayout* TfrmAI::settingPage() {
    auto* words = new QFormLayout;
    for (QLineEdit* word : editWords) {
        word->setCursorPosition(0);
        words->addRow(QString("No.%1").arg(words->rowCount() + 1), word);
    }
    return ui::column({ui::group("request word to API (these words are going to merge)", words), ui::stretch});
}

void TfrmAI::FormShow() {
    const BusyScope busy(workspace_);
    cmbAIModel->clear();
    cmbAIModel->addItems(requestModelList({deployment_.generativeBaseUrl, deployment_.generativeApiKey}));
    cmbAIModel->setCurrentIndex(cmbAIModel->findText(defaultModel));
    cmbAIModel->setEditText(defaultModel);
}

void TfrmAI::bbtnRequestClick() {
    const BusyScope busy(workspace_);
    StatusBar1->setText("started request...");
    QScopeGuard onFailure([this] { StatusBar1->setText({}); });
    places_.clear();

    const ModelAnswer answer = requestContent({deployment_.generativeBaseUrl, deployment_.generativeAccessToken},
                                              cmbAIModel->currentText(), prompt());
    if (!answer.complaint.isEmpty()) ui::ShowMessage(answer.complaint);
    const auto [names, comment] = splitPlaceNames(answer.text);
    locateAll(names);

    Memo2->setPlainText(comment);
    if (const int missing = int(std::ranges::count(places_, false, &T_AIPlace::isLocated)))
        Memo2->appendPlainText(QString::asprintf("For some reason, I could not get %d sets of coordinates.", missing) +
                               " Sometimes, making the request again can improve the outcome.");
    onFailure.dismiss();
    StatusBar1->setText("done.");
}

void TfrmAI::bbtnStartClick() {
    StatusBar1->setText(QString::asprintf("processed %d.", addPlaces(workspace_, "_" + editKeyword->text(), places_)));
}

QString TfrmAI::prompt() const {
    QString text = editWords.front()->text() + " " + editKeyword->text();
    for (const QLineEdit* word : std::span(editWords).subspan(1)) text += word->text();
    return text;
}

void TfrmAI::locateAll(const QStringList& names) {
    for (const QString& name : names) {
        const LatLon place = locate(name);
        places_.push_back({name, place});
        Memo1->appendPlainText(
            QString::asprintf("%s,%.5f,%.5f", qUtf8Printable(name), place.latitude, place.longitude));
    }
}

LatLon TfrmAI::locate(const QString& name) const {
    try {
        return geocodePlaceName({deployment_.geocodingBaseUrl, deployment_.generativeGeocodingKey}, name)
            .value_or(LatLon());
    } catch (const UnreadableAnswer&) {
        ui::ShowMessage("JSON解析エラー");
    } catch (const std::exception& error) {
        ui::ShowMessage("エラー: " + QString(error.what()));
    }
    return {};
}

}  // namespace qrngis
