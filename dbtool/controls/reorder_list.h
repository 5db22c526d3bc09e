#pragma once

#include <QListWidget>

namespace dbtool {

/// A list whose current entry can be dragged to another place in it. Moving the entry is up to the owner.
class ReorderList : public QListWidget {
    Q_OBJECT

public:
    ReorderList();

signals:
    /// `to` is the entry under the mouse, or the last one below the end.
    void dropped(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
};

}  // namespace dbtool
