#include "mappack/widgets/coordinate_system_dialog.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "mappack/widgets/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

namespace mappack {

/// The known systems in whose code or name every word of a search occurs.
class CoordinateSystemDialog::Matches : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void search(const QStringList& words) {
        beginResetModel();
        rows_.clear();
        for (const CoordinateSystemEntry& entry : knownCoordinateSystems()) {
            const auto occurs = [&](const QString& word) {
                return entry.name.contains(word, Qt::CaseInsensitive) || QString::number(entry.epsg).startsWith(word);
            };
            if (std::ranges::all_of(words, occurs)) rows_.push_back(&entry);
        }
        endResetModel();
    }

    int codeAt(int row) const { return rows_.at(row)->epsg; }
    /// -1 if the code is not among the matches.
    int rowOf(int epsg) const {
        const auto found = std::ranges::find(rows_, epsg, &CoordinateSystemEntry::epsg);
        return found == rows_.end() ? -1 : int(found - rows_.begin());
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex&) const override { return 3; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const CoordinateSystemEntry& entry = *rows_.at(index.row());
        return QStringList{QString::number(entry.epsg), entry.name, entry.geographic ? "Geographic" : "Projected"}.at(
            index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return QStringList{"EPSG", "Name", "Kind"}.at(section);
    }

private:
    std::vector<const CoordinateSystemEntry*> rows_;
};

CoordinateSystemDialog::CoordinateSystemDialog(const CoordinateSystem& current, QWidget* owner)
    : Form("CoordinateSystemDialog", "Coordinate System", owner),
      matches_(new Matches(this)),
      editSearch_(ui::named<QLineEdit>("editSearch")),
      gridSystems_(ui::named<QTableView>("gridSystems")) {
    editSearch_->setPlaceholderText("EPSG code or name");
    editSearch_->setClearButtonEnabled(true);
    gridSystems_->setModel(matches_);
    gridSystems_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridSystems_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridSystems_->setShowGrid(false);
    gridSystems_->setWordWrap(false);
    gridSystems_->setTabKeyNavigation(false);
    gridSystems_->verticalHeader()->hide();
    gridSystems_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    gridSystems_->horizontalHeader()->setHighlightSections(false);
    gridSystems_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    gridSystems_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOk_ = buttons->button(QDialogButtonBox::Ok);
    auto* present = ui::named<QLabel>("lblCurrent", current.isKnown() ? current.name() : "(none)");
    present->setTextFormat(Qt::PlainText);
    setLayout(ui::column({ui::fields({{"Current", present}, {"Search", editSearch_}}), {gridSystems_, 1}, buttons}));
    resize(660, 460);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(gridSystems_, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(gridSystems_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { btnOk_->setEnabled(gridSystems_->selectionModel()->hasSelection()); });
    ui::on(editSearch_, &QLineEdit::textChanged, this, &CoordinateSystemDialog::search);
    matches_->search({});
    selectRow(matches_->rowOf(current.epsg()));
}

void CoordinateSystemDialog::FormShow() {
    QTimer::singleShot(0, this,
                       [this] { gridSystems_->scrollTo(gridSystems_->currentIndex(), QTableView::PositionAtCenter); });
}

void CoordinateSystemDialog::search() {
    const QString text = editSearch_->text().remove("EPSG:", Qt::CaseInsensitive).simplified();
    matches_->search(text.split(' ', Qt::SkipEmptyParts));
    selectRow(matches_->rowCount() == 0 ? -1 : std::max(matches_->rowOf(text.toInt()), 0));
}

void CoordinateSystemDialog::selectRow(int row) {
    btnOk_->setEnabled(row >= 0);
    if (row >= 0) gridSystems_->selectRow(row);
}

std::optional<CoordinateSystem> CoordinateSystemDialog::chosen() const {
    const QModelIndexList rows = gridSystems_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return CoordinateSystem::fromEpsg(matches_->codeAt(rows.front().row()));
}

std::optional<CoordinateSystem> chooseCoordinateSystem(const CoordinateSystem& current, QWidget* parent) {
    CoordinateSystemDialog dialog(current, parent);
    return ui::showModal(dialog) == QDialog::Accepted ? dialog.chosen() : std::nullopt;
}

}  // namespace mappack
