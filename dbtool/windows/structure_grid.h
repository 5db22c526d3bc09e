#pragma once

#include <QTableWidget>

#include "dbtool/tables/field_sheet.h"

namespace dbtool {

/// Edits a `FieldSheet`. The user can't leave a cell whose text breaks the rules.
class StructureGrid : public QTableWidget {
    Q_OBJECT

public:
    StructureGrid();

    const FieldSheet& sheet() const { return sheet_; }
    void setSheet(FieldSheet sheet);
    /// Lets `edit` change the sheet; it is given the current row.
    void change(const std::function<void(FieldSheet& sheet, int row)>& edit);

    /// Checks the current cell if it was changed, and shows what there is to say. False when it is rejected.
    bool validateCurrentCell();
    /// Counts a changed current cell as a modification, without checking it.
    void registerEdit();
    /// Does nothing when the current cell is rejected.
    void moveTo(int row, SheetColumn column) { setCurrentCell(row, column); }
    SheetColumn sheetColumn() const { return SheetColumn(std::max(currentColumn(), 0)); }

signals:
    /// The sheet, or the current cell, is another.
    void changed();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Gate;

    bool GridSelectCell();
    /// Ends the editor, and takes its text into the sheet.
    std::string& currentText();
    void showSheet();
    void enterCell();

    FieldSheet sheet_;
    /// The current cell's text when it was entered or last accepted.
    std::string savedText_;
    bool showing_ = false;
};

}  // namespace dbtool
