#include <QScopedValueRollback>

#include "dbengine/base/dates.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid.h"

// The editor of the current cell. The first thing typed into it begins the dataset's edit.

namespace dbtool {
namespace {

constexpr int anyLength = 32767;

/// In Qt's masks it is "0" that stands for a digit that may be missing.
QString inputMaskOf(const QString& editMask) {
    return editMask.section(';', 0, 0).replace('9', '0').replace('/', dbengine::dateSeparator());
}

}  // namespace

QString TVkGrid::GetEditMask(int column) const {
    if (!fieldOf(column) || fieldOf(column)->DataType() != dataset::ftDate) return {};
    const QString year = dbengine::dateSettings.CenturyOn ? "9999" : "99";
    return dbengine::dateSettings.DateFormatType == dbengine::Ansi ? year + "/99/99;1; " : "99/99/" + year + ";1; ";
}

bool TVkGrid::canEditCell() const {
    const dataset::TField* field = fieldOf(col_);
    return !ReadOnly && field && field->CanModify() && !field->IsBlob() && !shown_[col_].ReadOnly;
}

bool TVkGrid::editorShown() const { return !editor_->isHidden(); }

void TVkGrid::showEditor() {
    if (editorShown() || !canEditCell()) return;
    const dataset::TField& field = *fieldOf(col_);
    editor_->setInputMask(inputMaskOf(GetEditMask(col_)));
    editor_->setMaxLength(field.DataType() == dataset::ftString ? field.Size() : anyLength);
    editor_->setFont(*shown_[col_].Cells.Font);
    editor_->setAlignment(toQt(*shown_[col_].Cells.Alignment));
    editor_->setText(fromStored(DataSet(), field.AsString()));
    scrollTo(currentIndex());
    placeEditor();
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

void TVkGrid::placeEditor() { editor_->setGeometry(visualRect(model()->index(Row(), col_))); }

void TVkGrid::editorTyped() {
    const QScopedValueRollback beginning(beginningEdit_, true);
    typed_ = link_.Edit();
}

void TVkGrid::storeEditor() {
    if (!typed_ || !fieldOf(col_)) return;
    QString text = editor_->text();
    if (!editor_->inputMask().isEmpty() && std::ranges::none_of(text, [](QChar c) { return c.isDigit(); }))
        text.clear();
    // Keys that changed nothing, such as a letter in a date, leave a new record untouched.
    const std::string typed = toField(*fieldOf(col_), text);
    if (typed != fieldOf(col_)->AsString()) fieldOf(col_)->SetAsString(typed);
    typed_ = false;
}

/// Drops what has not been stored.
void TVkGrid::hideEditor() {
    typed_ = false;
    if (!editorShown()) return;
    if (window()->focusWidget() == editor_) setFocus();
    editor_->hide();
}

void TVkGrid::ToggleBooleanField() {
    if (canEditCell() && link_.Edit()) fieldOf(col_)->SetAsBoolean(!fieldOf(col_)->AsBoolean());
}

}  // namespace dbtool
