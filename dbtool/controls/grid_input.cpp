#include <QKeyEvent>

#include "dbtool/controls/delete_mark.h"
#include "dbtool/controls/grid.h"
#include "platform/ui/application.h"

// Keyboard and mouse. None of it reaches the table view, whose idea of rows is not the dataset's.

namespace dbtool {
namespace {

bool isLogical(const dataset::TField* field) { return field && field->DataType() == dataset::ftBoolean; }

bool isEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

/// The keys that are the grid's even while a cell is being edited.
bool leavesEditor(const QKeyEvent& key) {
    constexpr std::array keys = {Qt::Key_Up,  Qt::Key_Down,    Qt::Key_PageUp, Qt::Key_PageDown,
                                 Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape};
    return isEnter(key) || std::ranges::count(keys, key.key()) > 0;
}

}  // namespace

bool TVkGrid::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && DataSet()) {
        bool taken = true;
        // A key that the editor has no use for comes up to here.
        if (!editorShown()) ui::guarded([&] { taken = keyPressed(*static_cast<QKeyEvent*>(event)); });
        event->setAccepted(taken);
        return taken;
    }
    const bool handled = QTableView::event(event);
    switch (event->type()) {
        case QEvent::FocusOut: focusLeft(*static_cast<QFocusEvent*>(event)); break;
        case QEvent::Show:
        case QEvent::Hide: fitRows(); break;
        case QEvent::FontChange:
        case QEvent::PaletteChange: RefreshGrid(); break;
        default: break;
    }
    return handled;
}

bool TVkGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ui::guarded([&] { mousePressed(*static_cast<QMouseEvent*>(event)); });
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return true;
        case QEvent::Wheel: {
            const auto& wheel = *static_cast<QWheelEvent*>(event);
            if (std::abs(wheel.angleDelta().x()) > std::abs(wheel.angleDelta().y())) break;
            ui::guarded([&] { wheelTurned(wheel); });
            return true;
        }
        default: break;
    }
    return QTableView::viewportEvent(event);
}

bool TVkGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        if (event->type() == QEvent::FocusOut) focusLeft(*static_cast<QFocusEvent*>(event));
        if (event->type() != QEvent::KeyPress || !leavesEditor(*static_cast<QKeyEvent*>(event))) return false;
        ui::guarded([&] { keyPressed(*static_cast<QKeyEvent*>(event)); });
        return true;
    }
    if (watched != corner_ && watched != horizontalHeader()->viewport()) return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) titleRowClicked(watched, *static_cast<QMouseEvent*>(event));
    return watched == corner_ && dynamic_cast<QMouseEvent*>(event);
}

void TVkGrid::focusLeft(const QFocusEvent& focus) {
    if (focus.reason() == Qt::ActiveWindowFocusReason || focus.reason() == Qt::PopupFocusReason) return;
    const QWidget* next = QApplication::focusWidget();
    if (next && next != this && next != editor_ && next->window() == window()) emit OnExit();
}

void TVkGrid::titleRowClicked(const QObject* part, const QMouseEvent& mouse) {
    if (mouse.modifiers() != Qt::NoModifier) return;
    if (part == corner_ && mouse.button() == Qt::LeftButton) emit OnCornerLeftClick();
    if (mouse.button() != Qt::RightButton) return;
    part == corner_ ? emit OnCornerRightClick() : DepressColumnTitle(horizontalHeader()->logicalIndexAt(mouse.pos()));
}

void TVkGrid::mousePressed(const QMouseEvent& mouse) {
    const QModelIndex cell = indexAt(mouse.pos());
    if (mouse.button() != Qt::LeftButton || !cell.isValid() || !DataSet()) return;
    const bool wasCurrent = cell.row() == Row() && cell.column() == col_;
    if (cell.row() != Row()) link_.MoveBy(cell.row() - Row());
    SetCol(cell.column());
    if (wasCurrent) isLogical(fieldOf(col_)) ? ToggleBooleanField() : showEditor();
    if (mouse.type() == QEvent::MouseButtonDblClick) emit OnDblClick();
}

/// The rows move only once the active record has reached their edge, so it goes there first.
void TVkGrid::wheelTurned(const QWheelEvent& wheel) {
    wheelRest_ -= wheel.angleDelta().y() * QApplication::wheelScrollLines();
    const int rows = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ %= QWheelEvent::DefaultDeltasPerStep;
    if (rows != 0) link_.MoveBy(rows + (rows > 0 ? RowCount() - 1 : 0) - Row());
}

bool TVkGrid::keyPressed(const QKeyEvent& key) {
    if (moveByKey(key) || editByKey(key)) return true;
    const bool character = !key.text().isEmpty() && key.text().front().isPrint();
    if (!character && key.key() != Qt::Key_Backspace && !key.matches(QKeySequence::Paste)) return false;
    typeIntoCell(key);
    return true;
}

bool TVkGrid::moveByKey(const QKeyEvent& key) {
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    const int lastColumn = static_cast<int>(shown_.size()) - 1;
    switch (key.key()) {
        case Qt::Key_Up: moveUp(); break;
        case Qt::Key_Down: moveDown(); break;
        case Qt::Key_PageUp: link_.MoveBy(-RowCount()); break;
        case Qt::Key_PageDown: link_.MoveBy(RowCount()); break;
        case Qt::Key_Left: SetCol(col_ - 1); break;
        case Qt::Key_Right: SetCol(col_ + 1); break;
        case Qt::Key_Home: control ? DataSet()->First() : SetCol(0); break;
        case Qt::Key_End: control ? DataSet()->Last() : SetCol(lastColumn); break;
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): past the view's own Tab handling, out of the grid
        case Qt::Key_Tab: control ? void(QWidget::focusNextPrevChild(true)) : tab(1); break;
        case Qt::Key_Backtab: tab(-1); break;
        default: return false;
    }
    return true;
}

bool TVkGrid::editByKey(const QKeyEvent& key) {
    const bool writable = !ReadOnly && DataSet()->CanModify();
    if (key.key() == Qt::Key_Escape) {
        editorShown() ? hideEditor() : DataSet()->Cancel();
    } else if (key.key() == Qt::Key_Insert) {
        if (writable) DataSet()->Insert();
    } else if (key.key() == Qt::Key_Delete && key.modifiers().testFlag(Qt::ControlModifier)) {
        if (writable && !DataSet()->IsEmpty()) toggleDeleteMark(*DataSet(), ConfirmDelete);
    } else if (isLogical(fieldOf(col_)) && (isEnter(key) || key.key() == Qt::Key_Space)) {
        ToggleBooleanField();
    } else if (isEnter(key) || key.key() == Qt::Key_F2) {
        if (!isLogical(fieldOf(col_))) editorShown() ? SetCol(col_) : showEditor();
    } else {
        return false;
    }
    return true;
}

void TVkGrid::typeIntoCell(const QKeyEvent& key) {
    if (isLogical(fieldOf(col_))) return;
    showEditor();
    QKeyEvent forwarded(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
    if (editorShown()) QCoreApplication::sendEvent(editor_, &forwarded);
}

void TVkGrid::moveDown() {
    storeEditor();
    dataset::TDataSet& dataSet = *DataSet();
    if (dataSet.State() == dataset::dsInsert && !dataSet.Modified()) {
        if (!dataSet.Eof()) dataSet.Cancel();
        return;
    }
    dataSet.Next();
    if (dataSet.Eof() && AutoAppend && !ReadOnly && dataSet.CanModify()) dataSet.Append();
}

void TVkGrid::moveUp() {
    storeEditor();
    dataset::TDataSet& dataSet = *DataSet();
    const bool unusedLastRow = dataSet.State() == dataset::dsInsert && !dataSet.Modified() && dataSet.Eof();
    unusedLastRow ? dataSet.Cancel() : dataSet.Prior();
}

void TVkGrid::tab(int direction) {
    const int count = static_cast<int>(shown_.size());
    const int next = col_ + direction;
    if (next == count) moveDown();
    if (next < 0) moveUp();
    SetCol((next + count) % count);
}

}  // namespace dbtool
