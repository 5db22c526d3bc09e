#pragma once

#include <QLabel>

#include "platform/ui/form.h"

namespace updater {

/// Shown while the program that is to be replaced is being closed.
class TfrmMessage : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmMessage(QWidget* owner);

    QLabel* const lblMessage2;  ///< The program's name.
};

}  // namespace updater
