#pragma once

#include "platform/ui/form.h"
#include "qrngis/filetools/table_structure.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace qrngis {

class TfrmDBFCreateModify : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDBFCreateModify(Workspace& workspace);

private:
    void FormClose() override;

    QLayout* buttonColumn();
    void Openoperation1Click();
    void SaveOperation1Click();
    void AdvStringGrid1ClickCell();
    void bbtnInsClick();
    void bbtnDelClick();
    void bbtnFirstClick();
    void bbtnLastClick();
    void appendRow(const QStringList& cells);
    QString cell(int row, int column) const;
    std::vector<FieldRow> readRows();

    Workspace& workspace_;
    std::optional<TableStructure> table_;
    QTableWidget* AdvStringGrid1;
    QLineEdit* editPath;
    QLineEdit* editFieldInfo;
    QLineEdit* editRecordSizeAndFileSize;
    QPlainTextEdit* Memo1;
};

}  // namespace qrngis
