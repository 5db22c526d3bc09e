#pragma once

#include <array>

#include "platform/ui/form.h"
#include "qrngis/geocoding/point_layers.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace qrngis {

/// Asks a language model for the places that match a keyword, geocodes them and puts them on the map.
class TfrmAI : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmAI(Workspace& workspace);

protected:
    void FormShow() override;
    void FormClose() override { places_.clear(); }

private:
    QLayout* mainPage();
    QLayout* settingPage();
    void bbtnRequestClick();
    void bbtnStartClick();
    QString prompt() const;
    void locateAll(const QStringList& names);
    LatLon locate(const QString& name) const;

    Workspace& workspace_;
    const Deployment& deployment_;
    std::vector<T_AIPlace> places_;  ///< Those of the last request.

    QLineEdit* editKeyword;
    QComboBox* cmbAIModel;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    std::array<QLineEdit*, 5> editWords;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
