#pragma once

#include "dbtool/tables/field_sheet.h"
#include "dbtool/windows/tool_state.h"
#include "platform/ui/form.h"

class QLabel;
class QMenuBar;

namespace dbtool {

class StructureGrid;

/// Creates tables and changes their structure. It holds no table open between its commands.
class TDBFCreate : public ui::Form {
    Q_OBJECT

public:
    TDBFCreate(ToolState& state, QWidget* owner);

    void done(int result) override;

private:
    // create_window.cpp
    QMenuBar* buildMenu();
    void buildTypeMenu();
    QLayout* buildButtons();
    void showStatus();
    void setType(char type);

    void FindRowClick();
    void InsertRowClick();
    void EraseRowClick();
    void FirstRowClick();
    void LastRowClick();
    void CutPasteButtonClick();
    void SortButtonClick();
    void DeleteAllButtonClick();

    // create_window_files.cpp
    void OptionNewClick();
    void OptionOpenClick();
    void OptionSaveClick();
    void OptionSaveAsClick();
    void OptionExitClick() { close(); }
    void MakeHeadButtonClick();

    enum class Unsaved { Kept, Saved, Dropped };
    /// Asks about unsaved changes, when there are any.
    Unsaved settleChanges(const QString& question = "Structure has been modified.\rSave changes?");
    bool hasFieldsToSave();
    /// These return whether the structure was saved.
    bool save();
    bool saveAs();
    bool saveInto(const std::string& target, bool keepTargetRecords);
    void load(const std::string& table);

    ToolState& state_;
    std::string FCurrentDbfName;
    /// A row that was cut and waits to be pasted.
    std::optional<FieldRow> FCutData;

    StructureGrid* Grid;
    QPushButton* CutPasteButton = nullptr;
    QLabel* StatusDBFName;
    QLabel* FieldOf;
    QLabel* RecSizeBytes;
    QLabel* HelpLine;
};

}  // namespace dbtool
