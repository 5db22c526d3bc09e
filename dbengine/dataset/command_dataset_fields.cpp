#include "dbengine/area/info.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/error.h"
#include "dbengine/base/strings.h"
#include "dbengine/base/text_codec.h"
#include "dbengine/dataset/command_dataset.h"
#include "dbengine/memo/memo.h"

// What the table and its fields hold.

namespace dbengine {

using namespace dataset;

namespace {

TField& numberedField(const TVkDataSet& dataSet, int n) {
    if (n < 1 || n > dataSet.NumberOfDbfFields()) throw EDatabaseError("Field " + std::to_string(n) + " not found");
    return *dataSet.Fields()[static_cast<std::size_t>(n - 1)];
}

}  // namespace

std::string TVkCDataSet::Alias() { return CheckArea("Alias").AliasName; }

bool TVkCDataSet::Deleted() { return BeginCommand("Deleted").UserRec.deleted(); }

int TVkCDataSet::RecSize() { return CheckArea("RecSize").RecordLen; }

int TVkCDataSet::FieldCount() { return CheckArea("FieldCount").NumFields(); }

std::string TVkCDataSet::Field(int n) { return InArea("Field", dbengine::Field, n); }

int TVkCDataSet::FieldNo(std::string_view name) { return InArea("FieldNo", dbengine::FieldNo, name); }

char TVkCDataSet::FieldType(int n) { return InArea("FieldType", dbengine::FieldType, n); }

int TVkCDataSet::FieldLen(int n) { return InArea("FieldLen", dbengine::FieldLen, n); }

int TVkCDataSet::FieldDec(int n) { return InArea("FieldDec", dbengine::FieldDec, n); }

char* TVkCDataSet::FieldAddress(int n) {
    BeginCommand("FieldAddress");
    return dbengine::FieldAddress(n);
}

std::string TVkCDataSet::SField(int n) {
    BeginCommand("SField");
    return FieldToStr(n);
}

void TVkCDataSet::AssignUserPointer(char*& pointer, int size) {
    const TDbfArea& area = BeginCommand("AssignUserPointer");
    if (size != UserRecordSize(area)) {
        return SetError(errInvalidSize, "User buffer does not match internal DBF buffer size [" + Name +
                                            ".AssignUserPointer()] for " + DbfFileName());
    }
    pointer = area.UserRec.bytes().data();
}

TField& TVkCDataSet::NamedField(std::string_view name) const { return FieldByName(name.substr(0, maxFieldNameLength)); }

TField& TVkCDataSet::EditedField(std::string_view name) {
    TField& field = NamedField(name);
    Edit();
    return field;
}

std::string TVkCDataSet::GetField(std::string_view name) const {
    const TField& field = NamedField(name);
    switch (field.DataType()) {
        case ftInteger:
        case ftFloat: return PadLeft(field.AsString(), field.Size());
        case ftBoolean: return field.AsBoolean() ? "T" : "F";
        case ftDate: return field.IsNull() ? BlankDate() : field.AsString();
        default: return PadRight(field.AsString(), field.Size());
    }
}

void TVkCDataSet::CopyField(int n, TVkCDataSet& source, int sourceField) {
    TField& to = numberedField(*this, n);
    const TField& from = numberedField(source, sourceField);
    Edit();
    if (source.IsEmpty()) return to.Clear();
    if (to.IsBlob() != from.IsBlob()) return to.SetAsString(from.AsString());
    const Record record = source.ActiveRecord();
    if (to.IsBlob()) {
        StoreMemo(n, [&] { return CopyMemo(source.CurrentArea(), record.memoBlock(sourceField)); });
        return CheckError(errorState.DbfError);
    }
    CheckFieldWritable(to);
    const TDbfArea& mine = *areaAt(CurrentArea());
    const TDbfArea& theirs = *areaAt(source.CurrentArea());
    if (record.field(sourceField).type == 'C' && ActiveRecord().field(n).type == 'C' &&
        mine.TextEncoding != theirs.TextEncoding) {
        // The two tables hold their text in different encodings.
        const std::optional<std::string> text =
            recoded(record.stored(sourceField), theirs.TextEncoding, mine.TextEncoding);
        if (!text) throw dataset::EDatabaseError("'" + from.AsString() + "' can't be written in " + mine.TextEncoding);
        ActiveRecord().setText(n, fitted(*text, ActiveRecord().stored(n).size(), mine.TextEncoding));
    } else {
        ActiveRecord().copyField(n, record, sourceField);
    }
    FieldChanged(&to);
}

}  // namespace dbengine
