#include "qrngis/query/query_panel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QSplitter>
#include <QTableView>

#include "mappack/formats/shapefile.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/status_bar.h"
#include "qrngis/query/field_calculator.h"
#include "qrngis/query/query_text.h"
#include "qrngis/query/row_shapes.h"
#include "qrngis/workspace/progress_window.h"

namespace qrngis {

using namespace mappack;

QueryPanel::QueryPanel(Workspace& workspace, MainSettings& settings, QSplitter& splitter)
    : workspace_(workspace),
      settings_(settings),
      splitter_(splitter),
      editQuery(ui::named<QLineEdit>("editQuery")),
      editQueryLimitCount(ui::named<QLineEdit>("editQueryLimitCount", settings.queryLimitCount)),
      TrackBar1(ui::named<QSlider>("TrackBar1", Qt::Horizontal)),
      EditColumnSize(ui::named<QLineEdit>("EditColumnSize", "100")),
      AdvStringGrid1(ui::named<QTableView>("AdvStringGrid1")) {
    setObjectName("PanelQueryGrid");
    TrackBar1->setRange(50, 300);
    TrackBar1->setValue(100);
    EditColumnSize->setReadOnly(true);
    setUpGrid();
    layOut();
    ui::on(editQuery, &QLineEdit::returnPressed, this, &QueryPanel::RunLayerQuery);
    ui::on(editQueryLimitCount, &QLineEdit::textChanged, this,
           [this] { settings_.queryLimitCount = editQueryLimitCount->text(); });
    ui::on(TrackBar1, &QSlider::valueChanged, this, &QueryPanel::TrackBar1Change);
    splitter.addWidget(this);
    hide();
    settings_.panelQueryGridHeight = 0;
}

void QueryPanel::setUpGrid() {
    AdvStringGrid1->setModel(&model_);
    AdvStringGrid1->setToolTip("double click to zoom.");
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    AdvStringGrid1->setTabKeyNavigation(false);
    AdvStringGrid1->setWordWrap(false);
    AdvStringGrid1->setSortingEnabled(true);
    AdvStringGrid1->horizontalHeader()->setDefaultSectionSize(80);
    AdvStringGrid1->horizontalHeader()->setHighlightSections(false);
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->verticalHeader()->setMinimumSectionSize(0);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ui::on(AdvStringGrid1, &QTableView::doubleClicked, this, &QueryPanel::ZoomToGridRow);
}

void QueryPanel::layOut() {
    const int digit = fontMetrics().horizontalAdvance('0');
    editQueryLimitCount->setFixedWidth(9 * digit);
    EditColumnSize->setFixedWidth(5 * digit);
    TrackBar1->setMinimumWidth(8 * digit);
    TrackBar1->setMaximumWidth(20 * digit);
    QLayout* filter =
        ui::row({"SQL Filter",
                 {editQuery, 1},
                 ui::button("bbtnUpdate", "query", this, &QueryPanel::RunLayerQuery),
                 ui::button("bbtnClearQuery", "clear", this, &QueryPanel::bbtnClearQueryClick),
                 ui::button("bbtnSelectFields", "Select", this, &QueryPanel::selectFieldsClicked),
                 ui::button("bbtnAddField", "AddField", this, &QueryPanel::bbtnAddFieldClick),
                 ui::button("bbtnQueryPanelClose", "close", this, &QueryPanel::bbtnQueryPanelCloseClick)});
    QLayout* commands = ui::row(
        {"max",
         editQueryLimitCount,
         ui::button("bbtnRefreshQuery", "refresh", this, &QueryPanel::RunLayerQuery),
         ui::button("BitBtn1", "Click geography row to display", this, &QueryPanel::ZoomToGridRow),
         ui::button("bbtnHighlightallQuery", "Highlight all that meet query", this, &QueryPanel::HighlightAllGridRows),
         ui::stretch,
         "size",
         {TrackBar1, 1},
         EditColumnSize});
    for (QLayout* controls : {filter, commands}) controls->setSpacing(6);
    setLayout(ui::column({filter, {AdvStringGrid1, 1}, commands}));
    layout()->setContentsMargins(0, 0, 6, 0);
    layout()->setSpacing(2);
}

void QueryPanel::toggle() {
    if (isOpen()) return closePanel();
    if (!RunLayerQuery()) return;
    const int wanted = settings_.HeightQueryPanel > 0 ? settings_.HeightQueryPanel : MainSettings().HeightQueryPanel;
    show();
    splitter_.setSizes({std::max(splitter_.height() - splitter_.handleWidth() - wanted, 1), wanted});
    settings_.panelQueryGridHeight = height();
    editQuery->setFocus();
}

void QueryPanel::closePanel() {
    if (isOpen()) settings_.HeightQueryPanel = height();
    settings_.panelQueryGridHeight = 0;
    hide();
}

void QueryPanel::resizeEvent(QResizeEvent*) {
    if (isOpen()) settings_.panelQueryGridHeight = height();
}

void QueryPanel::followLegend() {
    if (!isOpen()) return;
    bbtnClearQueryClick();
    HideVirtualColumns();
}

void QueryPanel::bbtnClearQueryClick() {
    editQuery->clear();
    RunLayerQuery();
}

void QueryPanel::bbtnQueryPanelCloseClick() {
    closePanel();
    emit closeClicked();
}

bool QueryPanel::RunLayerQuery() {
    const QString condition = editQuery->text().trimmed();
    const Layer* layer = workspace_.currentLayer();
    if (condition.toUpper() == u"SELECT") {
        ui::ShowMessage("set select query correctly.");
    } else if (!layer) {
        ui::ShowMessage("Select layer");
        workspace_.SetStatusText({}, StatusPanel::Count);
        return false;
    } else if (!workspace_.currentVectorLayer()) {
        ui::ShowWarning("select vector layer (it can not select raster)");
    } else {
        // The panel must open in spite of a bad condition or limit, or neither could be put right.
        ui::guarded([&] { runQuery(*layer, {condition, parseRowLimit(editQueryLimitCount->text())}); });
    }
    return true;
}

void QueryPanel::runQuery(const Layer& layer, const Query& query) {
    if (const auto* shapefile = dynamic_cast<const TGIS_LayerSHP*>(&layer)) {
        list([&](const Progress& progress) { return RunAttributeLoopQuery(*shapefile, query, progress); });
    } else if (const auto* sqlite = dynamic_cast<const TGIS_LayerSqlSqlite*>(&layer)) {
        if (list([&](const Progress& progress) { return RunSqliteQuery(*sqlite, query, progress); })) return;
        ui::ShowMessage("query failed");
        ui::ShowMessage("failed query");
        showCount(0);
    } else if (const auto* served = dynamic_cast<const TGIS_LayerSqlAdo*>(&layer)) {
        const sql::Server& server = workspace_.settings().deployment.accountServer;
        if (!list([&](const Progress& progress) { return RunSqlServerQuery(*served, server, query, progress); }))
            ui::ShowMessage("failed query");
    } else {
        // Rows of another layer would zoom to the wrong shapes, or to none.
        model_.setResult({});
        showReason("The layer \"" + layer.name() + "\" can't be queried.");
        workspace_.SetStatusText({}, StatusPanel::Count);
    }
}

bool QueryPanel::list(const std::function<QueryResult(const Progress&)>& run) {
    const BusyScope busy(workspace_);
    const QStringList headers = model_.result().headers();
    try {
        model_.setResult(run(busy.progress()));
    } catch (const sql::Error& error) {
        showReason(error.what());
        return false;
    }
    AdvStringGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (model_.result().headers() != headers) HideVirtualColumns();
    AdvStringGrid1->selectRow(0);
    withdrawReason();
    showCount(model_.rowCount());
    return true;
}

void QueryPanel::showCount(int records) {
    workspace_.SetStatusText(QString::asprintf("%d record.", records), StatusPanel::Count);
}

void QueryPanel::showReason(const QString& reason) {
    reason_ = reason.simplified();
    workspace_.SetStatusText(reason_);
}

void QueryPanel::withdrawReason() {
    if (workspace_.statusBar().text(int(StatusPanel::Message)) == reason_) workspace_.SetStatusText({});
}

void QueryPanel::TrackBar1Change() {
    EditColumnSize->setText(QString::number(TrackBar1->value()));
    HideVirtualColumns();
    emit columnSizeChanged();
}

void QueryPanel::showColumn(int column, bool shown) {
    AdvStringGrid1->setColumnHidden(column, !shown);
    if (shown) AdvStringGrid1->setColumnWidth(column, TrackBar1->value());
}

void QueryPanel::HideVirtualColumns() {
    static const QStringList hidden = {"GIS_SELECTED", "GIS_HIDDEN", "GIS_LENGTH", "GIS_AREA"};
    for (int column = 0; column < model_.columnCount(); ++column)
        showColumn(column, !hidden.contains(model_.result().field(column).name));
}

void QueryPanel::ApplyFieldSelection(const std::function<bool(const QString&)>& isWanted) {
    for (int column = 0; column < model_.columnCount(); ++column) {
        const QString& header = model_.result().field(column).name;
        showColumn(column, isWanted(header) || header == u"GIS_UID" || header == u"UID");
    }
}

void QueryPanel::highlightWith(const std::function<void(const TGIS_LayerVector&)>& highlight, const QString& failure) {
    const TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowMessage(workspace_.currentLayer() ? failure : "select layer correctly");
    try {
        const BusyScope busy(workspace_);
        highlight(*layer);
        withdrawReason();
    } catch (const std::exception& error) {
        showReason(error.what());
        ui::ShowMessage(failure);
    }
}

void QueryPanel::ZoomToGridRow() {
    const int row = AdvStringGrid1->currentIndex().row();
    highlightWith([&](const TGIS_LayerVector& layer) { highlightRow(workspace_, model_.result(), row, layer); },
                  "failed jump to shape");
}

void QueryPanel::HighlightAllGridRows() {
    highlightWith([&](const TGIS_LayerVector& layer) { highlightAllRows(workspace_, model_.result(), layer); },
                  "select layer correctly");
}

void QueryPanel::bbtnAddFieldClick() {
    TGIS_LayerVector* layer = workspace_.currentVectorLayer();
    if (!layer) return ui::ShowMessage("select layername");
    const std::optional<Formula> formula = parseFormula(editQuery->text());
    if (!formula) return ui::ShowMessage("set expressions correctly.\r\r(ex) lfpr=100*d002/d001");

    // Rows are matched first, since the formula may overwrite their key. Another layer's rows get no values.
    const QueryResult& listed = model_.result();
    const std::vector<Uid> shapes =
        listed.layerName() == layer->name() ? shapesOfRows(listed, *layer) : std::vector<Uid>(listed.rowCount());
    ProgressWindow progress(workspace_);
    progress.OpenProgressWindow("Add Field", "Computing... " + formula->target);
    const int target = ComputeFieldValues(
        *layer, *formula, [&](int position, int end) { progress.UpdateProgressWindow({}, {}, position, end); });
    model_.addColumn(layer->fields()[target],
                     [&](int row) { return shapes[row] ? layer->value(shapes[row], target) : Value(); });
    const int column = model_.columnCount() - 1;
    showColumn(column, true);
    AdvStringGrid1->scrollTo(model_.index(AdvStringGrid1->rowAt(0), column));
    editQuery->clear();
}

}  // namespace qrngis
