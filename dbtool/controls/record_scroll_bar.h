#pragma once

#include <QScrollBar>

#include "platform/dataset/data_source.h"

namespace dbtool {

/// Moves a dataset's active record. Where record numbers don't tell the place, as under a filter or an index, the
/// slider rests at the top, in the middle or at the bottom.
class RecordScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit RecordScrollBar(dataset::TDataSource& source);

private:
    void follow();
    void act(int action);
    void slideTo(int position);

    dataset::TDataLink link_;
};

}  // namespace dbtool
