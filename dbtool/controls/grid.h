#pragma once

#include <QTableView>

#include "dbtool/controls/grid_columns.h"
#include "dbtool/controls/logical_box.h"
#include "platform/dataset/data_source.h"

class QAbstractButton;
class QLineEdit;

namespace dbtool {

class GridModel;

struct TColorMap {
    QColor IndicatorColor;
    QColor CellColor;
    QColor CellTextColor;
    QColor HiliteColor;
    QColor HiliteTextColor;
    QColor DeletedColor;
    QColor DeletedTextColor;
};

/// May change the colours of a row, whose record the dataset's fields show meanwhile.
using TVkChangeColorsEvent = std::function<void(int curRow, TColorMap& colors)>;

/// Shows and edits a dataset. Its rows are only those on screen, so the size of the table costs nothing; a
/// `RecordScrollBar` beside it moves through the rest. Rows and columns count from 0, without titles and indicator.
class TVkGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QStringList savedColumns READ savedColumns WRITE setSavedColumns)

public:
    explicit TVkGrid(dataset::TDataSource& source);

    bool ReadOnly = false;
    /// Moving past the last row begins a new record.
    bool AutoAppend = true;
    bool ConfirmDelete = true;
    TVkChangeColorsEvent OnChangeColorsEvent;
    void SetBooleanBox(TVkBooleanBox style);

    /// Null while it is closed.
    dataset::TDataSet* DataSet() const { return link_.Active() ? link_.DataSet() : nullptr; }

    const TVkColumns& Columns() const { return columns_; }
    /// With none, the grid shows every field.
    void SetColumns(std::vector<TVkColumn> columns);
    QStringList savedColumns() const { return {}; }
    void setSavedColumns(const QStringList& lines);
    void ColumnMoved(int from, int to);
    /// Null when the column has none.
    dataset::TField* fieldOf(int column) const;
    /// `column` with everything set that it leaves to the grid and the field.
    TVkColumn resolved(TVkColumn column) const;
    void RefreshGrid();

    int RowCount() const { return link_.RecordCount(); }
    int Row() const { return link_.ActiveRecord(); }
    int Col() const { return col_; }
    /// Throws, and stays, when the field refuses what was typed into the present cell.
    void SetCol(int column);

    /// The column whose title is pressed in; -1 for none.
    int DepressedColumn() const { return FDepressedLabel; }
    void DepressColumnTitle(int RawCol);
    void CancelDepressedTitles();
    void SetDepressDisabled(bool disabled);

    /// For a date column a picture such as "99/99/9999;1; ", else empty.
    QString GetEditMask(int column) const;

signals:
    void OnDepressTitle(int column);
    void OnColumnMoved(int from, int to);
    void OnCornerLeftClick();
    void OnCornerRightClick();
    void OnDblClick();
    /// The focus has gone to another control of the window.
    void OnExit();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // grid.cpp
    void buildHeaders();
    void bindColumns();
    void fitRows();
    void showRecords();
    void repaintAll();
    QString cellText(int row, int column) const;

    // grid_drawing.cpp
    void DrawCell(QPainter& painter, int column, int row, const QRect& cell);
    TColorMap colorsOf(int column, int row) const;
    void drawTitle(QPainter& painter, int column, const QRect& cell) const;
    void drawIndicator(QPainter& painter, int row, const QRect& cell) const;
    void drawDataCell(QPainter& painter, int column, int row, const QRect& cell) const;

    // grid_editing.cpp
    bool canEditCell() const;
    bool editorShown() const;
    void showEditor();
    void placeEditor();
    void storeEditor();
    void hideEditor();
    void editorTyped();
    void ToggleBooleanField();

    // grid_input.cpp
    bool keyPressed(const QKeyEvent& key);
    bool moveByKey(const QKeyEvent& key);
    bool editByKey(const QKeyEvent& key);
    void typeIntoCell(const QKeyEvent& key);
    void moveDown();
    void moveUp();
    void tab(int direction);
    void mousePressed(const QMouseEvent& mouse);
    void wheelTurned(const QWheelEvent& wheel);
    void titleRowClicked(const QObject* part, const QMouseEvent& mouse);
    void focusLeft(const QFocusEvent& focus);

    dataset::TDataLink link_;
    GridModel* model_;
    QLineEdit* editor_;
    QAbstractButton* corner_;
    TVkColumns columns_{this};
    /// For each column its field or null, and itself as `resolved`.
    std::vector<dataset::TField*> fields_;
    std::vector<TVkColumn> shown_;
    int col_ = 0;
    int wheelRest_ = 0;
    /// The editor holds what the field does not know yet.
    bool typed_ = false;
    bool beginningEdit_ = false;
    bool layingOut_ = false;

    int FDepressedLabel = -1;
    bool FDepressDisabled = false;
    TVkBooleanBox FBooleanBox = bbCheckBox;
};

}  // namespace dbtool
