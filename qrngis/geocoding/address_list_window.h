#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace qrngis {

/// Geocodes a list of addresses into a point shapefile, and adds that to the map.
class TfrmCreateGeoPoint : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCreateGeoPoint(Workspace& workspace);

private:
    void bbtnSelectIndirClick();
    void bbtnSelectShapeClick();
    void bbtnStartClick();
    void convert(const os::Path& listFile, const os::Path& shapefile);
    mappack::CoordinateSystem outputSystem() const;

    Workspace& workspace_;
    QLineEdit* editExcelFname;
    QRadioButton* radiobtn1clm;
    QLineEdit* editOutputFolder;
    QLineEdit* editLayerName;
    QLineEdit* editEPSG;
    QProgressBar* ProgressBar1;
};

}  // namespace qrngis
