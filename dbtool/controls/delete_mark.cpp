#include "dbtool/controls/delete_mark.h"

#include "dbengine/dataset/area_dataset.h"
#include "platform/ui/dialogs.h"

namespace dbtool {

bool isMarkedDeleted(const dataset::TDataSet& dataSet) {
    const auto* table = dynamic_cast<const dbengine::TVkDataSet*>(&dataSet);
    return table && table->ActiveDeleted();
}

void toggleDeleteMark(dataset::TDataSet& dataSet, bool confirm) {
    const bool restoring = isMarkedDeleted(dataSet);
    const ui::Message question{restoring ? "Restore Record ?" : "Delete Record ?", QMessageBox::Question,
                               QMessageBox::Ok | QMessageBox::Cancel};
    if (confirm && ui::MessageDlg(question) == QMessageBox::Cancel) return;
    restoring ? static_cast<dbengine::TVkDataSet&>(dataSet).SetActiveDeleted(false) : dataSet.Delete();
}

}  // namespace dbtool
