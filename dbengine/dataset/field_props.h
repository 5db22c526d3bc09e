#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dbengine/table/record.h"

namespace dbengine {

using TDTField = TDbfFieldDesc;

/// The fields of an open table and where they lie in its user record. It views the work area, and goes with it.
/// Field numbers run from 1.
class TDbfFieldProps {
public:
    explicit TDbfFieldProps(Record userRecord) : FUserRec(userRecord) {}

    int Count() const { return FUserRec.fieldCount(); }
    const TDTField& operator[](int n) const { return FUserRec.field(n); }
    std::span<const TDTField> Fields() const { return FUserRec.fields(); }
    /// In any case; 0 when there is none.
    int IndexOf(std::string_view name) const { return findField(Fields(), name); }

    Record UserRecord() const { return FUserRec; }
    /// A view of other bytes of the same layout.
    Record RecordIn(std::string& bytes) const { return {Fields(), bytes}; }

private:
    Record FUserRec;
};

/// Reads "name,type,width,decimals"; none unless the line has exactly three commas.
std::optional<TDbfFieldDesc> ParseFieldLine(std::string_view line);

/// "name, C, 10, 0".
std::string fieldLine(const TDbfFieldDesc& field);

/// The nearest definition from which a table can be created. A number stays wider than 20 where its values need that.
/// A change is shown as an engine message that names `dataSetName`, except that the types B, G and P become M silently.
TDbfFieldDesc CorrectFieldDef(TDbfFieldDesc field, const std::string& dataSetName);

}  // namespace dbengine
