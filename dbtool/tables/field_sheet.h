#pragma once

#include <array>
#include <string>
#include <vector>

#include "dbtool/tables/restructure.h"

namespace dbtool {

enum SheetColumn { nameColumn, typeColumn, widthColumn, decimalsColumn, sheetColumnCount };

/// One field definition as the user types it, in the ANSI code page.
struct FieldRow {
    std::array<std::string, sheetColumnCount> cells;
    FieldOrigin origin;

    /// The first letter of the type cell in capitals; "?" when that is empty.
    char type() const;
    /// Names the type, which is one of C, D, F, L, M and N, and makes width and decimals fit it.
    void setType(char type);
};

/// The word for a type letter; empty for what is none.
std::string typeName(char type);

/// What the user is told about a cell of a row of that type; empty when there is nothing to tell.
std::string helpText(SheetColumn column, char type);

struct CellVerdict {
    bool accepted = true;
    /// To be shown, also for an accepted cell.
    std::vector<std::string> messages{};
};

/// A table structure being edited: the field rows, from 0, and one more below them in which a new field begins.
class FieldSheet {
public:
    enum Modification { unmodified, namesChanged, structureChanged };
    static constexpr int maxRecordSize = 32767;

    explicit FieldSheet(const FieldList& fields = {});

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int fieldRowCount() const { return rowCount() - 1; }
    bool full() const;
    FieldRow& operator[](int row) { return rows_[static_cast<std::size_t>(row)]; }
    const FieldRow& operator[](int row) const { return rows_[static_cast<std::size_t>(row)]; }

    /// The definitions of the rows that have a name.
    std::vector<NewField> fields() const;
    /// With the deletion flag.
    int recordSize() const;
    /// The first field row whose name begins so; -1 when there is none.
    int find(std::string_view beginning) const;

    Modification modification() const { return modification_; }
    void noteEdit(SheetColumn column);
    /// Whether saving comes down to new names for the fields that were loaded.
    bool onlyRenamed() const;

    /// Checks a cell that the user has changed, and tidies it and its row. A type cell must begin with a type letter.
    CellVerdict validate(int row, SheetColumn column);

    /// These two do nothing when the sheet is full, and on the last row.
    void insert(int row, FieldRow content = {});
    void erase(int row);
    void clear();
    void sortByName();

private:
    CellVerdict validateName(int row);
    CellVerdict validateWidth(FieldRow& row) const;

    std::vector<FieldRow> rows_;
    Modification modification_ = unmodified;
};

}  // namespace dbtool
