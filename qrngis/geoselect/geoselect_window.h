#pragma once

#include <QStringListModel>

#include "platform/ui/form.h"
#include "qrngis/geoselect/geoselect_tool.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QTableWidget;

namespace qrngis {

/// Chooses GeoSelect's modes and shows its results: the keys, the area and the field totals.
class TfrmGeoSelect : public ui::Form {
    Q_OBJECT

public:
    TfrmGeoSelect(Workspace& workspace, GeoSelectTool& tool);

    void SetGeoSelectStatus(const QString& text);

signals:
    /// The user pressed Measure Distance.
    void measureWanted();

protected:
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* toolColumn();
    QLayout* profileColumn();
    void setUpList();
    void followTool();
    void FormCreate();
    void passOnChoices();

    void showProfile(const Profile& profile);
    void RemoveGeoIdFromList(const QString& key);

    void bbtnSelectByCircleRadiusClick();
    void bbtnSelectBy2PointClick();
    void bbtnUpdateRadiusClick();
    void bbtnRemoveClick();
    void bbtnMeasureDistanceClick();
    void bbtnClearClick();
    void bbtnCloseClick();
    void bbtnExportToeExcelClick();
    void TrackBar1Change(int position);
    void popMenuItemCopy1rowClick();
    void popMenuItemCopyAllrowClick();
    bool listboxGeoIDKeyDown(const QKeyEvent& event);
    bool listboxGeoIDKeyPress(const QKeyEvent& event);

    Workspace& workspace_;
    GeoSelectTool& tool_;
    QStringListModel keys_;

    QLineEdit* editRadius;
    QComboBox* cmbUnit;
    QLabel* lblIDType;
    QListView* listboxGeoID;
    QLineEdit* editArea;
    QComboBox* cmbUnit2;
    QTableWidget* AdvStringGridProfile;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
