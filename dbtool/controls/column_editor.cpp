#include "dbtool/controls/column_editor.h"

#include <QColorDialog>
#include <QFontDialog>

#include "dbtool/controls/colour_names.h"
#include "dbtool/controls/grid.h"
#include "dbtool/controls/reorder_list.h"
#include "platform/ui/dialogs.h"

namespace dbtool {
namespace {

QString ColumnFieldName(const QString& text) { return text.toLower().section(',', 0, 0).trimmed(); }

QString listLine(int index, const TVkColumn& column) {
    return QString::number(index) + "-" + (column.titleCaption().isEmpty() ? "(Untitled)" : column.titleCaption());
}

/// Throws for a text that is no number, after putting `previous` back.
int numberIn(QLineEdit& edit, int previous) {
    const QString text = edit.text();
    bool valid = false;
    const int number = text.toInt(&valid);
    if (valid) return number;
    edit.setText(QString::number(previous));
    throw std::runtime_error("'" + text.toStdString() + "' is not a valid integer value");
}

/// What the user leaves as it was goes on following the grid and the field.
template <class T>
void setIfChanged(std::optional<T>& property, const T& shown, const T& value) {
    if (value != shown) property = value;
}

void showLook(QLabel& sample, const ColumnLook& look) {
    QPalette colours = sample.palette();
    colours.setColor(QPalette::Window, *look.Color);
    colours.setColor(QPalette::WindowText, *look.FontColor);
    sample.setPalette(colours);
    sample.setFont(*look.Font);
    sample.setAlignment(toQt(*look.Alignment));
}

}  // namespace

bool EditVkGridColumns(const TVkColumns* columns) {
    if (!columns || !columns->Grid) {
        ui::ShowMessage(columns ? "Columns.Grid is Nil [EditVkGridColumns]" : "Columns is Nil [EditVkGridColumns]");
        return false;
    }
    TVkGridColEditor editor(*columns);
    if (ui::showModal(editor) != QDialog::Accepted) return false;
    columns->Grid->SetColumns(editor.columns());
    return true;
}

TVkColumn* TVkGridColEditor::selected() {
    const int index = ColumnList->currentRow();
    return index >= 0 && index < std::ssize(TargetColumns) ? &TargetColumns[index] : nullptr;
}

void TVkGridColEditor::refreshList(int selection) {
    ColumnList->clear();
    for (const TVkColumn& column : TargetColumns) ColumnList->addItem(listLine(ColumnList->count(), column));
    ColumnList->setCurrentRow(std::min(std::max(selection, 0), ColumnList->count() - 1));
    showColumn();
}

void TVkGridColEditor::showColumn() {
    const TVkColumn* column = selected();
    if (column) {
        const TVkColumn shown = TargetGrid.resolved(*column);
        ColFieldName->setEditText(shown.FieldName);
        ColWidth->setText(QString::number(*shown.Width));
        ColAlignment->setCurrentIndex(*shown.Cells.Alignment);
        ColColor->setEditText(column->Cells.Color ? nameOfColour(*column->Cells.Color) : "clWindow");
        ColButtonStyle->setCurrentIndex(shown.ButtonStyle);
        ColDropDownRows->setText(QString::number(shown.DropDownRows));
        ColReadOnly->setChecked(shown.ReadOnly);
        TitleAlignment->setCurrentIndex(*shown.Title.Alignment);
        TitleColor->setEditText(column->Title.Color ? nameOfColour(*column->Title.Color) : "clBtnFace");
        if (TitleCaption->text() != shown.titleCaption()) TitleCaption->setText(shown.titleCaption());
        updateSamples();
    }
    for (QWidget* control : propertyControls_) control->setEnabled(column);
}

void TVkGridColEditor::applyEdits() {
    TVkColumn* column = selected();
    if (!column) return;
    const TVkColumn shown = TargetGrid.resolved(*column);
    setIfChanged(column->Width, *shown.Width, numberIn(*ColWidth, *shown.Width));
    setIfChanged(column->Cells.Alignment, *shown.Cells.Alignment, alignmentNamed(ColAlignment->currentText()));
    column->ButtonStyle = buttonStyleNamed(ColButtonStyle->currentText());
    column->DropDownRows = numberIn(*ColDropDownRows, column->DropDownRows);
    column->ReadOnly = ColReadOnly->isChecked();
    setIfChanged(column->Title.Alignment, *shown.Title.Alignment, alignmentNamed(TitleAlignment->currentText()));
    setIfChanged(column->Caption, shown.titleCaption(), TitleCaption->text());

    const QString fieldName = ColumnFieldName(ColFieldName->currentText());
    if (fieldName != ColumnFieldName(column->FieldName)) {
        column->FieldName = fieldName;
        if (column->titleCaption().compare(fieldName, Qt::CaseInsensitive) != 0) column->Caption = fieldName;
    }
    ColumnList->currentItem()->setText(listLine(ColumnList->currentRow(), *column));
    showColumn();
}

void TVkGridColEditor::updateSamples() {
    const TVkColumn shown = TargetGrid.resolved(*selected());
    const QString caption = TitleCaption->text().trimmed();
    TitleSample->setText(caption.isEmpty() ? "Sample Title" : caption);
    showLook(*TitleSample, shown.Title);
    showLook(*CellSample, shown.Cells);
}

void TVkGridColEditor::applyColourName(const QComboBox& combo, Part part) {
    const std::optional<QColor> colour = colourNamed(combo.currentText());
    if (!selected() || !colour) return;
    (selected()->*part).Color = colour;
    updateSamples();
}

void TVkGridColEditor::chooseColour(QComboBox& combo, Part part) {
    if (!selected()) return;
    QColorDialog ColorDialog1(*(TargetGrid.resolved(*selected()).*part).Color, this);
    if (ui::showModal(ColorDialog1) != Accepted) return;
    (selected()->*part).Color = ColorDialog1.selectedColor();
    combo.setEditText(nameOfColour(ColorDialog1.selectedColor()));
    updateSamples();
}

void TVkGridColEditor::chooseFont(Part part) {
    QFontDialog FontDialog1(*(TargetGrid.resolved(*selected()).*part).Font, this);
    if (ui::showModal(FontDialog1) != Accepted) return;
    (selected()->*part).Font = FontDialog1.selectedFont();
    showColumn();
}

void TVkGridColEditor::NewButtonClick() {
    TargetColumns.emplace_back();
    refreshList(ColumnList->count());
}

void TVkGridColEditor::DeleteButtonClick() {
    if (!selected()) return;
    TargetColumns.erase(TargetColumns.begin() + ColumnList->currentRow());
    refreshList(ColumnList->currentRow());
}

void TVkGridColEditor::AddAllFieldsClick() {
    TargetColumns.clear();
    for (int index = 0; index < ColFieldName->count(); ++index) {
        TargetColumns.push_back({ColumnFieldName(ColFieldName->itemText(index))});
    }
    refreshList(0);
}

void TVkGridColEditor::DeleteAllClick() {
    TargetColumns.clear();
    refreshList(0);
}

void TVkGridColEditor::RestoreDefaultsClick() {
    for (TVkColumn& column : TargetColumns) column = {column.FieldName};
    refreshList(ColumnList->currentRow());
}

void TVkGridColEditor::ColumnListDragDrop(int from, int to) {
    moveElement(TargetColumns, from, to);
    refreshList(to);
}

void TVkGridColEditor::OkButtonClick() {
    applyEdits();
    accept();
}

}  // namespace dbtool
