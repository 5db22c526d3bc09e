#pragma once

#include "dbengine/dataset/file_dataset.h"
#include "dbtool/windows/tool_state.h"
#include "platform/dataset/data_source.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;

namespace dbtool {

class TDualListDlg;
class TSelectTagDlg;
class TVkGrid;
class TVkMemo;
class TVkNavigator;

/// Shows one table at a time in a grid, with the commands that order, filter, copy and change it.
class Tfrmdbrowse : public ui::Form {
    Q_OBJECT

public:
    Tfrmdbrowse(ToolState& state, QWidget* owner);
    ~Tfrmdbrowse() override;

private:
    /// Shows a text over the grid while it lives.
    class Waiting {
    public:
        Waiting(Tfrmdbrowse& window, const QString& text);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        QLabel& panel_;
    };

    // browse_window.cpp
    QWidget* buildTableButtons();
    QWidget* buildMemoButtons();
    QLayout* buildToolRow();
    QWidget* buildViews();
    /// A button whose command needs an open table, and begins by posting any pending edit.
    QPushButton* tableButton(const char* name, const char* caption, const char* hint, void (Tfrmdbrowse::*handler)());
    void connectGrid();
    void readIniFile();
    bool FormCloseQuery() override;

    void OpenButtonClick();
    /// Opens the chosen table; false when it stays closed.
    bool openTable(bool readOnly);
    void closeTable();
    bool useProductionIndex();
    bool goOnWithoutProductionIndex(bool discard);
    void VkDbf1DataChange();
    void VkDbf1UpdateData();
    void VkGrid1Exit() { VkDbf1.Post(); }
    void VkGrid1ColumnMoved(int from, int to);
    void AboutButtonClick();
    void VkGrid1CornerLeftClick();
    void FLMButtonClick();
    void fillFieldListManager();

    // browse_window_order.cpp
    void SortButtonClick();
    void VkGrid1DepressTitle(int column);
    void VkGrid1CornerRightClick();
    void FindButtonClick();
    void FilterButtonClick();
    void CountButtonClick();
    /// False when there is no production index, or no longer, so that the caller does its own ordering.
    bool chooseTag();
    void discardProductionIndex();
    void buildTemporaryIndex(const QString& failure);
    void returnToNaturalOrder();

    // browse_window_records.cpp
    void CopyToButtonClick();
    void ImportButtonClick();
    void PackButtonClick();
    void zapbuttonClick();
    void Button1Click();
    /// Says so when the table is read-only.
    bool mayModify();
    /// Says so when `file` is the open table.
    bool isOwnFile(const os::Path& file);

    // browse_window_memo.cpp
    void VkGrid1DblClick();
    void BrowseModeButtonClick();
    void FileToBlobButtonClick();
    void BlobToFileButtonClick();
    void DeleteBlobButtonClick();
    void showMemoView(const dataset::TField* field);
    void VkNavigator1Click();
    void enableBlobButtons();

    ToolState& state_;
    dbengine::TVkDbf VkDbf1;
    dataset::TDataSource VkDbf0{&VkDbf1};
    os::Path lastFolder_;
    /// The table is in the order of an index, temporary or not.
    bool FSorted = false;
    bool FNoMdx = true;
    std::string FSortKey;
    /// Where the temporary index goes.
    std::string FIndexFile;
    /// The name of the field in memo view; empty outside it.
    std::string FCurrMemo;

    TVkGrid* VkGrid1;
    TVkMemo* VkMemo1;
    TVkNavigator* VkNavigator1;
    TSelectTagDlg* tagPicker_;
    TDualListDlg* fieldListManager_;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Panel2;
    QLabel* MsgPanel;
    QLineEdit* AdvEdit1;
    QLineEdit* AdvEdit2;
    QLineEdit* AdvEdit3;
    QPushButton* FileToBlobButton = nullptr;
    QPushButton* BlobToFileButton = nullptr;
    QPushButton* DeleteBlobButton = nullptr;
    std::vector<QPushButton*> tableButtons_;
    /// What is shown outside memo view, and inside it.
    std::vector<QWidget*> gridView_;
    std::vector<QWidget*> memoView_;
};

}  // namespace dbtool
