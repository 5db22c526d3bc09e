#pragma once

#include "platform/ui/form.h"

class QLabel;

namespace qrngis {

/// A question of two lines.
class TfrmYesNo : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmYesNo(QWidget* owner);

    /// Modal. The answer is in `msgres`.
    void ShowDialog(const QString& firstLine, const QString& secondLine);

    /// "yes", "no", or empty when the dialog was closed in another way.
    QString msgres;

private:
    QLabel* lblMessage1;
    QLabel* lblMessage2;
};

}  // namespace qrngis
