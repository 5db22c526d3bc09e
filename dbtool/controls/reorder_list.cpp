#include "dbtool/controls/reorder_list.h"

#include <QDropEvent>

namespace dbtool {

ReorderList::ReorderList() { setDragDropMode(InternalMove); }

void ReorderList::dropEvent(QDropEvent* event) {
    // After a drop that counts as a move, the list would remove the dragged entry.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const QModelIndex target = indexAt(event->position().toPoint());
    if (count() >= 2 && currentRow() >= 0) emit dropped(currentRow(), target.isValid() ? target.row() : count() - 1);
}

}  // namespace dbtool
