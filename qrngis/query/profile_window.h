#pragma once

#include "platform/ui/form.h"
#include "qrngis/query/profile_model.h"
#include "qrngis/workspace/workspace.h"

class QCheckBox;
class QSlider;
class QTableView;

namespace qrngis {

/// Shows the values of the shapes that were clicked, side by side.
class TfrmProfileSelect : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProfileSelect(Workspace& workspace);

    /// Adds the shape. One of another layer starts a new profile, and takes the map's highlights away.
    void ShowShapeProfile(const mappack::Shape& shape);
    /// Moves the window to the main window's top right corner, if the user wants it there.
    void moveRightUp();

private:
    void layOut();
    void FormShow() override;
    void FormClose() override;
    void bbtnClearAllClick();
    void bbtnExportToeExcelClick() { exportGridToExcel(model_.texts()); }
    void bbtnExportCSVClick() { exportGridToCsv(model_.texts()); }
    void ckFieldDetailsClick();
    void ckBalloonTextClick();
    void TrackBar1Change();
    void TrackBar2Change();

    Workspace& workspace_;
    ProfileModel model_;
    QCheckBox* ckFieldDetails;
    QCheckBox* ckBalloonText;
    QCheckBox* ckMoveRightup;
    QSlider* TrackBar1;
    QSlider* TrackBar2;
    QTableView* AdvSpreadGrid1;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
