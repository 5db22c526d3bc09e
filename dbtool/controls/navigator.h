#pragma once

#include <QWidget>
#include <array>

#include "platform/dataset/data_source.h"

class QToolButton;

namespace dbtool {

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbPost, nbCancel };

/// Buttons that move through a dataset and edit it. Delete toggles the record's deletion mark. They take no focus, so
/// an edit stays pending while they are pressed.
class TVkNavigator : public QWidget {
    Q_OBJECT

public:
    explicit TVkNavigator(dataset::TDataSource& source);

    void BtnClick(TNavigateBtn button);

    bool ConfirmDelete = true;
    bool ConfirmRestore = false;

signals:
    /// After the button has done its work.
    void OnClick(dbtool::TNavigateBtn button);

private:
    void enableButtons();

    dataset::TDataLink link_;
    std::array<QToolButton*, nbCancel + 1> buttons_{};
};

}  // namespace dbtool
