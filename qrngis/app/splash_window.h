#pragma once

#include <QLabel>
#include <QProgressBar>

namespace qrngis {

class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    TfrmSplash();

    QLabel* const lblVersion;
    QLabel* const lblSystemMessage;
    QProgressBar* const ProgressBar1;
};

}  // namespace qrngis
