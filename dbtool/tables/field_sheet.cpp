#include "dbtool/tables/field_sheet.h"

#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"

namespace dbtool {

using namespace dbengine;

namespace {

constexpr int maxRowCount = 254;
constexpr int maxTextWidth = 254;
constexpr int maxNumberWidth = 20;
constexpr int maxDecimals = 18;
constexpr const char* noDecimals = "N/A";

bool isNumeric(char type) { return type == 'N' || type == 'F'; }

/// 0 for a type whose width the user chooses.
int fixedWidth(char type) { return type == 'D' ? 8 : type == 'L' ? 1 : type == 'M' ? 10 : 0; }

int widthOf(const FieldRow& row) { return StrToIntDb(row.cells[widthColumn]); }
int decimalsOf(const FieldRow& row) { return StrToIntDb(row.cells[decimalsColumn]); }
void setWidth(FieldRow& row, int width) { row.cells[widthColumn] = IntToStrW(width, 3); }

bool decimalsFit(const FieldRow& row) {
    const int decimals = decimalsOf(row);
    return decimals == 0 || (decimals > 0 && decimals <= maxDecimals && widthOf(row) - decimals >= 2);
}

CellVerdict rejected(std::string message) { return {false, {std::move(message)}}; }

CellVerdict validateDecimals(FieldRow& row) {
    if (isNumeric(row.type())) return decimalsFit(row) ? CellVerdict() : rejected("Invalid number of decimal places");
    row.cells[decimalsColumn] = noDecimals;
    return {};
}

}  // namespace

std::string typeName(char type) {
    for (const char* name : {"Character", "Date", "Float", "Logical", "Memo", "Numeric"}) {
        if (name[0] == type) return name;
    }
    return {};
}

std::string helpText(SheetColumn column, char type) {
    static const std::map<char, std::array<const char*, 3>> texts = {
        {'C',
         {"Character fields contain character information of a specified length.",
          "Character fields are 1 to 254 positions wide.", "Decimal information does not apply to character fields."}},
        {'D',
         {"Date fields have the internal format yyyymmdd.", "Date fields always have a width of 8.",
          "Decimal information does not apply to date fields."}},
        {'N',
         {"Numeric fields contain signed numbers that may be either integer or decimal.",
          "Numeric fields are 1 to 20 digits wide, including the decimal point and sign.",
          "Decimal widths are 0 to 18 and must be at least 2 less than the field width."}},
        {'L',
         {"Logical fields have a value of either T or F.", "Logical fields always have a width of 1.",
          "Decimal information does not apply to logical fields."}},
        {'M',
         {"Memo fields contain character information of varying lengths.", "Memo fields always have a width of 10.",
          "Decimal information does not apply to memo fields."}},
    };
    if (column == nameColumn) return "Enter identifier consisting of letters, numbers and underscores";
    const auto found = texts.find(isNumeric(type) ? 'N' : type);
    return found == texts.end() ? "" : found->second[column - typeColumn];
}

char FieldRow::type() const { return cells[typeColumn].empty() ? '?' : asciiUpper(cells[typeColumn].front()); }

void FieldRow::setType(char type) {
    cells[typeColumn] = typeName(type);
    if (isNumeric(type)) {
        setWidth(*this, std::clamp(widthOf(*this), 1, maxNumberWidth));
        if (decimalsOf(*this) == 0 || !decimalsFit(*this)) cells[decimalsColumn] = "  0";
    } else {
        setWidth(*this, type == 'C' ? std::max(widthOf(*this), 1) : fixedWidth(type));
        cells[decimalsColumn] = noDecimals;
    }
}

FieldSheet::FieldSheet(const FieldList& fields) {
    for (const TDbfFieldDesc& field : fields) {
        rows_.push_back({{os::foldCase(field.name), typeName(field.type), IntToStrW(field.length, 3),
                          field.isNumeric() ? IntToStrW(field.decimals, 2) : noDecimals},
                         {rowCount() + 1, field.name}});
    }
    rows_.emplace_back();
}

bool FieldSheet::full() const { return rowCount() >= maxRowCount; }

std::vector<NewField> FieldSheet::fields() const {
    std::vector<NewField> fields;
    for (const FieldRow& row : rows_) {
        const std::string& name = row.cells[nameColumn];
        if (!name.empty()) fields.push_back({{name, row.type(), widthOf(row), decimalsOf(row)}, row.origin});
    }
    return fields;
}

int FieldSheet::recordSize() const {
    int size = 1;
    for (const FieldRow& row : rows_) size += row.cells[typeColumn].empty() ? 0 : widthOf(row);
    return size;
}

int FieldSheet::find(std::string_view beginning) const {
    for (int row = 0; row < fieldRowCount(); ++row) {
        if ((*this)[row].cells[nameColumn].starts_with(beginning)) return row;
    }
    return -1;
}

void FieldSheet::noteEdit(SheetColumn column) {
    modification_ = std::max(modification_, column == nameColumn ? namesChanged : structureChanged);
}

bool FieldSheet::onlyRenamed() const {
    return modification_ == namesChanged && std::ssize(fields()) == fieldRowCount();
}

CellVerdict FieldSheet::validate(int row, SheetColumn column) {
    FieldRow& edited = (*this)[row];
    CellVerdict verdict;
    if (column == nameColumn) verdict = validateName(row);
    if (column == typeColumn) edited.setType(edited.type());
    if (column == widthColumn) verdict = validateWidth(edited);
    if (column == decimalsColumn) verdict = validateDecimals(edited);
    if (!verdict.accepted) return verdict;

    noteEdit(column);
    if (row == fieldRowCount() && !edited.cells[nameColumn].empty() && !full()) rows_.emplace_back();
    return verdict;
}

CellVerdict FieldSheet::validateName(int row) {
    std::string& cell = (*this)[row].cells[nameColumn];
    if (cell.empty()) return {};
    cell = os::foldCase(trim(cell));
    std::string name = cell;
    std::ranges::replace(name, ' ', '_');
    if (name.empty() || name.front() < 'a' || name.front() > 'z') return rejected("Invalid Field Name");
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
        return rejected("Valid field names consist of letters, numbers, and underscores");
    }

    CellVerdict verdict;
    if (name.size() > maxFieldNameLength) {
        verdict.messages.push_back("Field names cannot exceed 10 characters. Field name will be truncated.");
    }
    cell = name.substr(0, maxFieldNameLength);
    if (std::ranges::count(rows_, cell, [](const FieldRow& other) { return other.cells[nameColumn]; }) > 1) {
        verdict.accepted = false;
        verdict.messages.push_back("Field Name already in use");
    } else if ((*this)[row].cells[typeColumn].empty()) {
        setWidth((*this)[row], 1);
        (*this)[row].setType('C');
        modification_ = structureChanged;
    }
    return verdict;
}

CellVerdict FieldSheet::validateWidth(FieldRow& row) const {
    const char type = row.type();
    const int width = fixedWidth(type) != 0 ? fixedWidth(type) : widthOf(row);
    setWidth(row, width);
    if (recordSize() >= maxRecordSize) return rejected("Maximum record length exceeded.");
    if (width < 1 || width > (type == 'C' ? maxTextWidth : maxNumberWidth)) {
        return rejected(isNumeric(type) ? "Invalid Numeric data length" : "Invalid data length");
    }
    if (isNumeric(type) && !decimalsFit(row)) row.cells[decimalsColumn] = "0";
    return {};
}

void FieldSheet::insert(int row, FieldRow content) {
    if (full()) return;
    rows_.insert(rows_.begin() + row, std::move(content));
    modification_ = structureChanged;
}

void FieldSheet::erase(int row) {
    if (row == fieldRowCount()) return;
    rows_.erase(rows_.begin() + row);
    modification_ = structureChanged;
}

void FieldSheet::clear() {
    rows_.assign(1, {});
    modification_ = structureChanged;
}

void FieldSheet::sortByName() {
    const std::span fieldRows(rows_.begin(), rows_.end() - 1);
    const auto nameOf = [](const FieldRow& row) { return row.cells[nameColumn]; };
    if (std::ranges::is_sorted(fieldRows, {}, nameOf)) return;
    std::ranges::stable_sort(fieldRows, {}, nameOf);
    modification_ = structureChanged;
}

}  // namespace dbtool
