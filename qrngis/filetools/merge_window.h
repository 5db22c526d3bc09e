#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;
class QListWidget;

namespace qrngis {

class TfrmMergeShape : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmMergeShape(Workspace& workspace);

private:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void bbtnAddFilesClick();
    void bbtnSaveShapeFnameClick();
    void bbtnStartClick();
    /// False, after a warning, when the files don't go together.
    bool merge();

    Workspace& workspace_;
    QListWidget* listShoriFname;
    QLineEdit* editOptionQuery;
    QLineEdit* editSaveShapeFname;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
