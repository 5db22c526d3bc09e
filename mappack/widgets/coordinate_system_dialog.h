#pragma once

#include <optional>

#include "mappack/model/coordinate_system.h"
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace mappack {

/// Lets the user pick one of the systems that have an EPSG code.
class CoordinateSystemDialog : public ui::Form {
    Q_OBJECT

public:
    CoordinateSystemDialog(const CoordinateSystem& current, QWidget* owner);

    /// None while no row is selected. Throws `Error` for a system that cannot be made.
    std::optional<CoordinateSystem> chosen() const;

protected:
    void FormShow() override;

private:
    class Matches;

    void search();
    /// -1 selects none.
    void selectRow(int row);

    Matches* matches_;
    QLineEdit* editSearch_;
    QTableView* gridSystems_;
    QPushButton* btnOk_;
};

}  // namespace mappack
