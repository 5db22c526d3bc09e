#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QListWidget;

namespace qrngis {

/// Chooses the fields that the query panel shows.
class TfrmSelectFields : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmSelectFields(Workspace& workspace);

    /// Shows the window. An empty list is first filled with the fields of the current layer.
    void presentFields();
    /// Empties the list and closes the window.
    void dismiss();
    /// False for a field that is not listed.
    bool IsFieldChecked(const QString& name) const;

signals:
    /// OK was pressed.
    void chosen();

private:
    void FillSelectFieldsList(const mappack::TGIS_LayerVector& layer);
    void bbtnAllonClick() { checkAll(Qt::Checked); }
    void bbtnAllOffClick() { checkAll(Qt::Unchecked); }
    void checkAll(Qt::CheckState state);

    Workspace& workspace_;
    QListWidget* cklistFields;
};

}  // namespace qrngis
