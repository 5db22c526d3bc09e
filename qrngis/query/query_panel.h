#pragma once

#include <QWidget>

#include "qrngis/query/query_runner.h"
#include "qrngis/query/result_model.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;
class QSlider;
class QSplitter;
class QTableView;

namespace qrngis {

/// The panel under the map that lists the records of the current layer.
class QueryPanel : public QWidget {
    Q_OBJECT

public:
    /// It starts closed, as the second part of `splitter`, which owns it. It keeps its heights and its row limit
    /// current in `settings`.
    QueryPanel(Workspace& workspace, MainSettings& settings, QSplitter& splitter);

    bool isOpen() const { return !isHidden(); }
    /// Runs the query and opens the panel, unless no layer is selected; closes it when it is open.
    void toggle();
    void closePanel();
    /// An open panel lists the current layer, without a condition.
    void followLegend();

    /// Gives every column the chosen width, and hides those of the map pack's own values.
    void HideVirtualColumns();
    /// Hides the columns that are not wanted, save for the record number, and shows the others.
    void ApplyFieldSelection(const std::function<bool(const QString& header)>& isWanted);

signals:
    void selectFieldsClicked();
    void closeClicked();
    void columnSizeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpGrid();
    void layOut();
    /// False when no layer is selected.
    bool RunLayerQuery();
    void runQuery(const mappack::Layer& layer, const Query& query);
    /// False when the database refuses; the status bar then tells why.
    bool list(const std::function<QueryResult(const mappack::Progress&)>& run);
    void showCount(int records);
    /// The boxes only say that something failed. The status bar says why, until the next success.
    void showReason(const QString& reason);
    void withdrawReason();
    void showColumn(int column, bool shown);
    /// Runs `highlight` on the current layer; its failure is told with `failure`.
    void highlightWith(const std::function<void(const mappack::TGIS_LayerVector&)>& highlight, const QString& failure);
    void ZoomToGridRow();
    void HighlightAllGridRows();
    void bbtnClearQueryClick();
    void bbtnQueryPanelCloseClick();
    void bbtnAddFieldClick();
    void TrackBar1Change();

    Workspace& workspace_;
    MainSettings& settings_;
    QSplitter& splitter_;
    ResultModel model_;
    QString reason_;
    QLineEdit* editQuery;
    QLineEdit* editQueryLimitCount;
    QSlider* TrackBar1;
    QLineEdit* EditColumnSize;
    QTableView* AdvStringGrid1;
};

}  // namespace qrngis
