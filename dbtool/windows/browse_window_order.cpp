#include "dbengine/base/strings.h"
#include "dbengine/dataset/fields.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid.h"
#include "dbtool/controls/tag_picker.h"
#include "dbtool/tables/engine_calls.h"
#include "dbtool/tables/table_commands.h"
#include "dbtool/windows/browse_window.h"
#include "platform/ui/dialogs.h"

// Which records are shown, and in which order.

namespace dbtool {

using namespace dbengine;

namespace {

constexpr int expressionWidth = 30;

/// The answer without its trailing blanks, in the table's encoding.
std::optional<std::string> ask(const TVkDbf& table, const QString& caption, const QString& prompt,
                               const QString& proposal) {
    const std::optional<QString> answer = ui::InputQuery(caption, prompt, proposal);
    return answer ? std::optional(RTrim(toStored(&table, *answer))) : std::nullopt;
}

/// Empty, after a message, for a column that has none.
std::string sortKeyOf(const dataset::TField* field) {
    const char type = FieldTypeLetter(field);
    if (type == 'L') return "IIF(" + field->FieldName() + ",\"true \",\"false\")";
    if (field && type != 'M') return field->FieldName();
    ui::ShowMessage(field ? "Cannot sort on MEMO field" : "Cannot sort on this column");
    return {};
}

const char* filterComplaint(int code) {
    switch (code) {
        case 351: return "Expression is not a valid dBase expression";
        case 360: return "Expression is too long";
        case 362: return "Expression does not evaluate to TRUE or FALSE";
        default: return "Bad filter expression";
    }
}

/// False, with no filter left, when no record passes.
bool applyFilter(TVkDbf& table, const std::string& filter) {
    const dataset::ControlsDisabledScope quiet(table);
    const std::int32_t recNo = table.RecNo();
    checked([&] { table.SetFilterTo(filter); });
    if (filter.empty()) return true;
    checked([&] { table.GoTop(); });
    if (!table.dEOF()) return true;
    table.SetFilterTo("");
    returnTo(table, recNo);
    return false;
}

}  // namespace

bool Tfrmdbrowse::chooseTag() {
    if (FNoMdx) return false;
    const int result = ui::showModal(*tagPicker_);
    if (result == TSelectTagDlg::DiscardMdx) {
        discardProductionIndex();
        return false;
    }
    const std::string tag = tagPicker_->selectedTag();
    if (result == Accepted && !tag.empty()) checked([&] { VkDbf1.SetOrderToTag(tag); });
    VkGrid1->CancelDepressedTitles();
    return true;
}

/// An index that can't be deleted stays in use, or edits would leave it behind.
void Tfrmdbrowse::discardProductionIndex() {
    try {
        checked([this] { VkDbf1.DiscardProductionIndex(); });
    } catch (const EVarkelError&) {
        checked([this] { VkDbf1.SetIndexTo(""); });
        tagPicker_->setTags(VkDbf1.IndexInfo());
        FNoMdx = false;
        FSorted = true;
        throw;
    }
    FNoMdx = true;
    FSorted = false;
}

void Tfrmdbrowse::buildTemporaryIndex(const QString& failure) {
    const std::int32_t recNo = VkDbf1.RecNo();
    try {
        const Waiting waiting(*this, "Indexing. Please wait...");
        // An index that is only read needs no semaphore file in the table's folder, which may be write-protected.
        const ScopedValue<int> mode(fileModes.FileModeOverride, VkDbf1.ReadOnly ? modeSharedRead : noModeOverride);
        checked([this] { VkDbf1.IndexOnOne(FSortKey, FIndexFile); });
        FSorted = true;
    } catch (const EVarkelError&) {
        returnToNaturalOrder();
        ui::ShowMessage(failure);
    }
    returnTo(VkDbf1, recNo);
}

void Tfrmdbrowse::returnToNaturalOrder() {
    VkGrid1->CancelDepressedTitles();
    VkDbf1.CloseIndexes();
    FSorted = false;
}

void Tfrmdbrowse::SortButtonClick() {
    if (chooseTag()) return;
    const auto key =
        ask(VkDbf1, "Sort", "Key Expression", fromStored(&VkDbf1, FSortKey).leftJustified(expressionWidth));
    if (!key || (std::exchange(FSortKey, *key) == *key && FSorted)) return;
    if (key->empty()) return returnToNaturalOrder();

    VkGrid1->CancelDepressedTitles();
    for (int index = 0; const TVkColumn& column : VkGrid1->Columns().Items) {
        if (column.FieldName.compare(fromStored(&VkDbf1, *key), Qt::CaseInsensitive) == 0)
            return VkGrid1->DepressColumnTitle(index);
        ++index;
    }
    buildTemporaryIndex("Bad key expression");
}

void Tfrmdbrowse::VkGrid1DepressTitle(int column) {
    if (!VkDbf1.Active()) {
        VkGrid1->CancelDepressedTitles();
        return OpenButtonClick();
    }
    VkDbf1.CheckBrowseMode();
    if (chooseTag()) return;
    FSortKey = sortKeyOf(VkGrid1->fieldOf(column));
    FSortKey.empty() ? returnToNaturalOrder() : buildTemporaryIndex("Sort failed");
}

void Tfrmdbrowse::VkGrid1CornerRightClick() {
    if (!FNoMdx || !FSorted) return;
    VkDbf1.CheckBrowseMode();
    returnToNaturalOrder();
    ui::ShowMessage("Database is in natural order now");
}

void Tfrmdbrowse::FindButtonClick() {
    if (!FSorted) return ui::ShowMessage("Database is not sorted");
    const auto text = ask(VkDbf1, "Find", "Find what", state_.lastFindText);
    if (!text) return;
    state_.lastFindText = fromStored(&VkDbf1, *text);
    const std::int32_t recNo = VkDbf1.RecNo();
    bool found = false;
    checked([&] { found = VkDbf1.Find(*text); });
    if (found) return;
    returnTo(VkDbf1, recNo);
    ui::ShowMessage("Couldn't find " + state_.lastFindText);
}

void Tfrmdbrowse::FilterButtonClick() {
    const auto filter =
        ask(VkDbf1, "Filter", "Enter Filter Expression", state_.lastFilterText.leftJustified(expressionWidth));
    if (!filter) return;
    state_.lastFilterText = fromStored(&VkDbf1, *filter);
    if (const int code = filter->empty() ? 0 : VkDbf1.ValidLogicalExpr(*filter)) {
        return ui::ShowMessage(filterComplaint(code));
    }
    if (const Waiting waiting(*this, "Filtering. Please wait..."); applyFilter(VkDbf1, *filter)) return;
    ui::ShowMessage("No records match the filter.\rDatabase will not be filtered.");
}

void Tfrmdbrowse::CountButtonClick() {
    std::int32_t count = 0;
    checked([&] {
        const Waiting waiting(*this, "Counting. Please wait...");
        count = VkDbf1.FilteredRecCount();
    });
    ui::ShowMessage(QString("Counted %1 records").arg(count));
}

}  // namespace dbtool
