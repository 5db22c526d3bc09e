#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QComboBox;
class QLineEdit;

namespace qrngis {

/// Edits `Settings::options`, which follow every keystroke; the file changes only with Save Settings.
class TfrmSettings : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmSettings(Workspace& workspace);

    void showFormSize(QSize size);

private:
    void FormShow() override;
    void FormClose() override;

    QLayout* startUpColumn();
    QLayout* mapColumn();
    QLineEdit* edit(const char* name, QString Options::*option);
    QWidget* radioGroup(const char* name, const QString& title, const QStringList& items, int Options::*option);
    QLayout* colorRow(const char* editName, const char* buttonName, QString Options::*option);
    void showOptions();

    void bbtnSaveSettingsClick();
    void bbtnResetDefaultsClick();
    void bbtnSelectStartupProjectClick();
    void bbtnChangeFormSizeClick();

    Workspace& workspace_;
    Settings& settings_;
    std::vector<std::function<void()>> refreshers_;  ///< Each puts one option into its control.
    QLineEdit* editFormWidth;
    QLineEdit* editFormHeight;
    QComboBox* cmbFieldMaptip;
};

}  // namespace qrngis
