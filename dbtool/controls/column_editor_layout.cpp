#include <QTabWidget>

#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/colour_names.h"
#include "dbtool/controls/column_editor.h"
#include "dbtool/controls/grid.h"
#include "dbtool/controls/reorder_list.h"
#include "platform/ui/controls.h"

namespace dbtool {
namespace {

enum class Typing { Allowed, Refused };

QComboBox* combo(const char* name, const QStringList& items, Typing typing) {
    auto* result = ui::named<QComboBox>(name);
    result->setEditable(typing == Typing::Allowed);
    result->setInsertPolicy(QComboBox::NoInsert);
    result->addItems(items);
    result->setCurrentIndex(-1);
    return result;
}

QLabel* sample(const char* name, const QString& text) {
    auto* label = ui::named<QLabel>(name, text);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(int{QFrame::Box} | QFrame::Plain);
    label->setMargin(3);
    label->setAutoFillBackground(true);
    return label;
}

QStringList fieldNamesOf(const TVkGrid& grid) {
    QStringList names;
    if (!grid.DataSet()) return names;
    for (const dataset::TField* field : grid.DataSet()->Fields()) names << fromAnsi(field->FieldName());
    return names;
}

QWidget* page(QLayout* content) {
    auto* result = new QWidget;
    result->setLayout(content);
    return result;
}

}  // namespace

TVkGridColEditor::TVkGridColEditor(const TVkColumns& columns)
    : Form("TVkGridColEditor", "VkGrid Columns Editor", columns.Grid->window()),
      TargetGrid(*columns.Grid),
      TargetColumns(columns.Customized ? columns.Items : std::vector<TVkColumn>()),
      ColumnList(ui::named<ReorderList>("ColumnList")),
      PM(ui::named<QMenu>("PM", this)),
      ColFieldName(combo("ColFieldName", fieldNamesOf(TargetGrid), Typing::Allowed)),
      ColWidth(ui::named<QLineEdit>("ColWidth")),
      ColAlignment(combo("ColAlignment", alignmentNames, Typing::Refused)),
      ColColor(combo("ColColor", colourNames(), Typing::Allowed)),
      ColReadOnly(ui::named<QCheckBox>("ColReadOnly", "&ReadOnly")),
      ColButtonStyle(combo("ColButtonStyle", buttonStyleNames, Typing::Refused)),
      ColDropDownRows(ui::named<QLineEdit>("ColDropDownRows")),
      TitleAlignment(combo("TitleAlignment", alignmentNames, Typing::Refused)),
      TitleColor(combo("TitleColor", colourNames(), Typing::Allowed)),
      TitleCaption(ui::named<QLineEdit>("TitleCaption")),
      TitleSample(sample("TitleSample", "Sample Title")),
      CellSample(sample("CellSample", "Sample Cell")) {
    auto* pages = ui::named<QTabWidget>("Pages");
    pages->addTab(buildCellsPage(), "Cells");
    pages->addTab(buildTitlesPage(), "Titles");
    propertyControls_.insert(propertyControls_.end(), {pages->widget(0), pages->widget(1), TitleSample});
    QVBoxLayout* samples = ui::column({TitleSample, CellSample});
    samples->setSpacing(0);
    QPushButton* OkButton = ui::button("OkButton", "OK", this, &TVkGridColEditor::OkButtonClick);
    OkButton->setDefault(true);
    setLayout(ui::column(
        {{ui::row({{buildColumnsGroup(), 1}, {ui::column({{pages, 1}, ui::group("Sample Column", samples)}), 1}}), 1},
         ui::row({ui::stretch, OkButton, ui::button("CancelButton", "Cancel", this, &QDialog::reject)})}));
    connectControls();
    refreshList(0);
}

QWidget* TVkGridColEditor::buildColumnsGroup() {
    PM->addActions({ui::action("NewColumn", "&New column", this, &TVkGridColEditor::NewButtonClick),
                    ui::action("DeleteColumn", "&Delete column", this, &TVkGridColEditor::DeleteButtonClick),
                    ui::action("AddAllColumns", "&Add all fields", this, &TVkGridColEditor::AddAllFieldsClick),
                    ui::action("DeleteAllColumns", "D&elete all columns", this, &TVkGridColEditor::DeleteAllClick)});
    ColumnList->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::on(ColumnList, &QWidget::customContextMenuRequested, this,
           [this](const QPoint& point) { PM->popup(ColumnList->viewport()->mapToGlobal(point)); });

    QPushButton* DeleteButton = ui::button("DeleteButton", "&Delete", this, &TVkGridColEditor::DeleteButtonClick);
    QPushButton* DeleteAll = ui::button("DeleteAll", "Delete All Columns", this, &TVkGridColEditor::DeleteAllClick);
    propertyControls_.insert(propertyControls_.end(), {DeleteButton, DeleteAll});
    return ui::group(
        "Co&lumns",
        ui::column({{ColumnList, 1},
                    ui::row({ui::button("NewButton", "&New", this, &TVkGridColEditor::NewButtonClick), DeleteButton}),
                    ui::button("AddAllFields", "Add All Fields", this, &TVkGridColEditor::AddAllFieldsClick),
                    DeleteAll}));
}

QWidget* TVkGridColEditor::buildCellsPage() {
    // The grid has neither buttons nor pick lists in its cells.
    QWidget* unused = ui::panel(ui::fields({{"&ButtonStyle:", ColButtonStyle},
                                            {"DropDownRo&ws:", ColDropDownRows},
                                            {"", ui::named<QPushButton>("ColPickList", "&PickList...")}}));
    unused->setEnabled(false);
    unused->hide();
    return page(ui::column({ui::fields({{"&FieldName:", ColFieldName},
                                        {"&Width:", ColWidth},
                                        {"&Alignment:", ColAlignment},
                                        {"&Color:", ColColor},
                                        {"", ColReadOnly}}),
                            unused, ui::stretch,
                            ui::row({ui::button("ColFont", "F&ont...", this, [this] { chooseFont(&TVkColumn::Cells); }),
                                     ui::button("RestoreDefaults", "Re&store Defaults", this,
                                                &TVkGridColEditor::RestoreDefaultsClick)})}));
}

QWidget* TVkGridColEditor::buildTitlesPage() {
    return page(
        ui::column({ui::fields({{"Ca&ption:", TitleCaption}, {"&Alignment:", TitleAlignment}, {"&Color:", TitleColor}}),
                    ui::stretch,
                    ui::row({ui::button("TitleFont", "F&ont...", this, [this] { chooseFont(&TVkColumn::Title); }),
                             ui::stretch})}));
}

void TVkGridColEditor::connectControls() {
    ui::on(ColumnList, &QListWidget::currentRowChanged, this, &TVkGridColEditor::showColumn);
    ui::on(ColumnList, &ReorderList::dropped, this, &TVkGridColEditor::ColumnListDragDrop);
    for (QComboBox* list : {ColFieldName, ColAlignment, ColButtonStyle, TitleAlignment}) {
        ui::on(list, &QComboBox::activated, this, &TVkGridColEditor::applyEdits);
    }
    for (QLineEdit* edit : {ColFieldName->lineEdit(), ColWidth, ColDropDownRows}) {
        ui::on(edit, &QLineEdit::editingFinished, this, &TVkGridColEditor::applyEdits);
    }
    ui::on(TitleCaption, &QLineEdit::textEdited, this, &TVkGridColEditor::applyEdits);
    ui::on(ColReadOnly, &QCheckBox::clicked, this, &TVkGridColEditor::applyEdits);
    connectColour(ColColor, &TVkColumn::Cells);
    connectColour(TitleColor, &TVkColumn::Title);
}

void TVkGridColEditor::connectColour(QComboBox* combo, Part part) {
    const auto apply = [=, this] { applyColourName(*combo, part); };
    ui::on(combo, &QComboBox::activated, this, apply);
    ui::on(combo->lineEdit(), &QLineEdit::textEdited, this, apply);
    combo->setToolTip("Double-click for any other color");
    combo->lineEdit()->installEventFilter(this);
}

bool TVkGridColEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool ofCells = watched == ColColor->lineEdit();
    if (event->type() != QEvent::MouseButtonDblClick || (!ofCells && watched != TitleColor->lineEdit())) {
        return Form::eventFilter(watched, event);
    }
    ofCells ? chooseColour(*ColColor, &TVkColumn::Cells) : chooseColour(*TitleColor, &TVkColumn::Title);
    return true;
}

}  // namespace dbtool
