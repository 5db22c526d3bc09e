#pragma once

#include "dbtool/controls/grid_columns.h"
#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace dbtool {

class ReorderList;

/// Lets the user edit a grid's columns. They change, and the result is true, only after OK.
bool EditVkGridColumns(const TVkColumns* columns);

/// Edits a copy of the columns of a grid; that is empty unless they are customized.
class TVkGridColEditor : public ui::Form {
    Q_OBJECT

public:
    explicit TVkGridColEditor(const TVkColumns& columns);

    const std::vector<TVkColumn>& columns() const { return TargetColumns; }

private:
    /// The column's cells or its title.
    using Part = ColumnLook TVkColumn::*;

    // column_editor_layout.cpp
    QWidget* buildColumnsGroup();
    QWidget* buildCellsPage();
    QWidget* buildTitlesPage();
    void connectControls();
    void connectColour(QComboBox* combo, Part part);
    bool eventFilter(QObject* watched, QEvent* event) override;

    void NewButtonClick();
    void DeleteButtonClick();
    void AddAllFieldsClick();
    void DeleteAllClick();
    void RestoreDefaultsClick();
    void OkButtonClick();
    void ColumnListDragDrop(int from, int to);
    void applyColourName(const QComboBox& combo, Part part);
    void chooseColour(QComboBox& combo, Part part);
    void chooseFont(Part part);

    /// Null when there is none.
    TVkColumn* selected();
    void refreshList(int selection);
    void showColumn();
    void applyEdits();
    void updateSamples();

    const TVkGrid& TargetGrid;
    std::vector<TVkColumn> TargetColumns;

    ReorderList* ColumnList;
    QMenu* PM;
    QComboBox* ColFieldName;
    QLineEdit* ColWidth;
    QComboBox* ColAlignment;
    QComboBox* ColColor;
    QCheckBox* ColReadOnly;
    QComboBox* ColButtonStyle;
    QLineEdit* ColDropDownRows;
    QComboBox* TitleAlignment;
    QComboBox* TitleColor;
    QLineEdit* TitleCaption;
    QLabel* TitleSample;
    QLabel* CellSample;
    /// Enabled while a column is selected.
    std::vector<QWidget*> propertyControls_;
};

}  // namespace dbtool
