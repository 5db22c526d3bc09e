#include "dbtool/controls/grid.h"

#include <QScopedValueRollback>
#include <QScrollBar>

#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid_parts.h"
#include "platform/ui/controls.h"

// The grid's columns and rows.

namespace dbtool {
namespace {

constexpr int cellPadding = 5;
constexpr int widestDefaultText = 60;

void fillIn(ColumnLook& look, const ColumnLook& defaults) {
    if (!look.Alignment) look.Alignment = defaults.Alignment;
    if (!look.Color) look.Color = defaults.Color;
    if (!look.Font) look.Font = defaults.Font;
    if (!look.FontColor) look.FontColor = defaults.FontColor;
}

}  // namespace

TVkGrid::TVkGrid(dataset::TDataSource& source)
    : link_(&source),
      model_(new GridModel(this, std::bind_front(&TVkGrid::cellText, this))),
      editor_(ui::named<QLineEdit>("InplaceEditor", viewport())),
      corner_(findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    buildHeaders();
    setModel(model_);
    setItemDelegate(new GridDelegate(this, std::bind_front(&TVkGrid::DrawCell, this)));
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setAutoScroll(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    editor_->setStyleSheet("border: 1px solid palette(highlight)");
    editor_->hide();
    editor_->installEventFilter(this);
    ui::on(editor_, &QLineEdit::textEdited, this, &TVkGrid::editorTyped);

    link_.OnActiveChanged = [this] {
        hideEditor();
        bindColumns();
    };
    link_.OnDataSetChanged = [this] {
        if (!beginningEdit_) hideEditor();
        showRecords();
    };
    link_.OnEditingChanged = [this] { repaintAll(); };
    link_.OnRecordChanged = [this](dataset::TField*) { repaintAll(); };
    link_.OnUpdateData = [this] { storeEditor(); };
    bindColumns();
}

void TVkGrid::buildHeaders() {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this, std::bind_front(&TVkGrid::DrawCell, this)));
    setVerticalHeader(new GridHeader(Qt::Vertical, this, std::bind_front(&TVkGrid::DrawCell, this)));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFixedWidth(fontMetrics().height() + 2);
    corner_->setObjectName("Corner");
    corner_->installEventFilter(this);

    QHeaderView* titles = horizontalHeader();
    titles->setObjectName("Titles");
    titles->setSectionsMovable(true);
    titles->viewport()->installEventFilter(this);
    ui::on(titles, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!layingOut_ && column < std::ssize(shown_)) columns_.Items[column].Width = shown_[column].Width = width;
        placeEditor();
    });
    // The columns themselves are reordered, so the header's own order is put back.
    ui::on(titles, &QHeaderView::sectionMoved, this, [this, titles](int, int from, int to) {
        if (layingOut_) return;
        {
            const QScopedValueRollback layingOut(layingOut_, true);
            titles->moveSection(to, from);
        }
        ColumnMoved(from, to);
    });
}

void TVkGrid::SetColumns(std::vector<TVkColumn> columns) {
    storeEditor();
    hideEditor();
    columns_.Customized = !columns.empty();
    columns_.Items = std::move(columns);
    bindColumns();
}

void TVkGrid::setSavedColumns(const QStringList& lines) {
    std::vector<TVkColumn> columns = columns_.Customized ? columns_.Items : std::vector<TVkColumn>();
    readSavedColumns(lines, columns);
    SetColumns(std::move(columns));
}

void TVkGrid::bindColumns() {
    fields_.clear();
    if (columns_.Customized) {
        for (const TVkColumn& column : columns_.Items) {
            fields_.push_back(DataSet() ? DataSet()->FindField(toAnsi(column.FieldName)) : nullptr);
        }
    } else {
        if (DataSet()) fields_ = DataSet()->Fields();
        columns_.Items.clear();
        for (const dataset::TField* field : fields_) columns_.Items.push_back({fromAnsi(field->FieldName())});
        // A title to click on is there even without a table.
        if (fields_.empty()) columns_.Items.emplace_back();
        fields_.resize(columns_.Items.size());
    }
    col_ = std::min(col_, static_cast<int>(fields_.size()) - 1);
    RefreshGrid();
}

dataset::TField* TVkGrid::fieldOf(int column) const {
    return DataSet() && column >= 0 && column < std::ssize(fields_) ? fields_[column] : nullptr;
}

TVkColumn TVkGrid::resolved(TVkColumn column) const {
    const dataset::TField* field = DataSet() ? DataSet()->FindField(toAnsi(column.FieldName)) : nullptr;
    const QPalette& colours = palette();
    fillIn(column.Cells,
           {field ? field->Alignment() : dataset::taLeftJustify, colours.color(QPalette::Active, QPalette::Base),
            font(), colours.color(QPalette::Active, QPalette::Text)});
    fillIn(column.Title, {dataset::taLeftJustify, colours.color(QPalette::Active, QPalette::Button),
                          QApplication::font(), colours.color(QPalette::Active, QPalette::ButtonText)});
    if (!column.Width) {
        const QString text(field ? std::min(field->DisplayWidth(), widestDefaultText) : 8, '0');
        column.Width =
            2 * cellPadding + std::max(QFontMetrics(*column.Cells.Font).horizontalAdvance(text),
                                       QFontMetrics(*column.Title.Font).horizontalAdvance(column.titleCaption()));
    }
    return column;
}

void TVkGrid::RefreshGrid() {
    shown_.clear();
    for (const TVkColumn& column : columns_.Items) shown_.push_back(resolved(column));
    {
        const QScopedValueRollback layingOut(layingOut_, true);
        const int count = static_cast<int>(shown_.size());
        if (count != model_->columnCount()) model_->setColumnCount(count);
        int rowHeight = 0;
        int titleHeight = 0;
        for (int column = 0; column < count; ++column) {
            setColumnWidth(column, *shown_[column].Width);
            rowHeight = std::max(rowHeight, QFontMetrics(*shown_[column].Cells.Font).height());
            titleHeight = std::max(titleHeight, QFontMetrics(*shown_[column].Title.Font).height());
        }
        verticalHeader()->setDefaultSectionSize(rowHeight + cellPadding);
        horizontalHeader()->setFixedHeight(titleHeight + 2 * cellPadding);
    }
    updateGeometries();
    showRecords();
}

void TVkGrid::updateGeometries() {
    QTableView::updateGeometries();
    verticalScrollBar()->setRange(0, 0);
    fitRows();
}

/// A hidden grid has the dataset read no records for it.
void TVkGrid::fitRows() {
    const int rows = isVisible() ? std::max(1, viewport()->height() / verticalHeader()->defaultSectionSize()) : 1;
    if (layingOut_ || rows == link_.BufferCount()) return;
    ui::guarded([&] { link_.SetBufferCount(rows); });
    showRecords();
}

void TVkGrid::showRecords() {
    model_->setRowCount(std::max(1, link_.RecordCount()));
    setCurrentIndex(model_->index(Row(), col_));
    placeEditor();
    repaintAll();
}

void TVkGrid::repaintAll() {
    for (QWidget* part : {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()}) part->update();
}

void TVkGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    placeEditor();
}

QString TVkGrid::cellText(int row, int column) const {
    if (row < 0) return column < std::ssize(shown_) ? shown_[column].titleCaption() : QString();
    if (!fieldOf(column) || row >= link_.RecordCount()) return {};
    const dataset::TDataLink::RowScope onRow(link_, row);
    return fromStored(DataSet(), fieldOf(column)->DisplayText());
}

void TVkGrid::SetCol(int column) {
    storeEditor();
    hideEditor();
    col_ = std::clamp(column, 0, static_cast<int>(shown_.size()) - 1);
    showRecords();
    scrollTo(currentIndex());
}

void TVkGrid::ColumnMoved(int from, int to) {
    storeEditor();
    hideEditor();
    moveElement(columns_.Items, from, to);
    moveElement(fields_, from, to);
    const auto follow = [&](int column) {
        return column == from ? to : column - (from < column && column <= to) + (to <= column && column < from);
    };
    col_ = follow(col_);
    FDepressedLabel = follow(FDepressedLabel);
    RefreshGrid();
    emit OnColumnMoved(from, to);
}

void TVkGrid::DepressColumnTitle(int RawCol) {
    if (FDepressDisabled || RawCol < 0 || RawCol >= std::ssize(shown_)) return;
    FDepressedLabel = RawCol;
    repaintAll();
    emit OnDepressTitle(RawCol);
}

void TVkGrid::CancelDepressedTitles() {
    FDepressedLabel = -1;
    repaintAll();
}

void TVkGrid::SetDepressDisabled(bool disabled) {
    CancelDepressedTitles();
    FDepressDisabled = disabled;
}

void TVkGrid::SetBooleanBox(TVkBooleanBox style) {
    FBooleanBox = style;
    RefreshGrid();
}

}  // namespace dbtool
