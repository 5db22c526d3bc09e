#include "dbengine/dataset/area_dataset.h"

#include <algorithm>

#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/paths.h"
#include "dbengine/dataset/engine.h"
#include "dbengine/dataset/fields.h"
#include "dbengine/table/create.h"

// Opening and closing the table, and what its fields are.

namespace dbengine {

using namespace dataset;

namespace {

constexpr int memoEditLength = 5;

TFieldDef fieldDefOf(const TDTField& field) {
    switch (field.type) {
        case 'C': return {field.name, ftString, field.length};
        case 'D': return {field.name, ftDate};
        case 'L': return {field.name, ftBoolean};
        case 'M': return {field.name, ftMemo};
        default: return {field.name, field.decimals > 0 ? ftFloat : ftInteger, field.length};
    }
}

std::vector<std::string> sortedIf(bool sorted, std::vector<std::string> lines) {
    if (sorted) std::ranges::stable_sort(lines, {}, UpperStr);
    return lines;
}

}  // namespace

TVkDataSet::~TVkDataSet() {
    DetachDataSources();
    const UncheckedScope unchecked;
    try {
        Close();
    } catch (const std::exception& error) {
        ShowEngineMessage(error.what());
    }
}

void TVkDataSet::SetDbfFileName(std::string_view name) {
    const bool wasActive = Active();
    Close();
    name = trim(name);
    FDbfFileName = name.empty() || name.ends_with('.') ? std::string(name) : DefaultExt(name, "DBF");
    SetActive(wasActive);
}

std::string TVkDataSet::TextEncoding() const {
    const TDbfArea* area = FArea != 0 ? areaAt(FArea) : nullptr;
    return area ? area->TextEncoding : std::string();
}

TDbfArea& TVkDataSet::CheckArea(std::string_view routine) {
    TDbfArea* area = FArea != 0 ? areaAt(FArea) : nullptr;
    if (!area) ReportNotOpen(routine);
    workAreas.CurArea = FArea;
    workAreas.ansiTables = TableLanguage == tlAnsi;
    return *area;
}

void TVkDataSet::ReportNotOpen(std::string_view routine) const {
    const std::string detail = "Database is not open [" + Name + "." + std::string(routine) + "]";
    SetError(errInvalidOperation, detail);
    DispatchError();
    RaiseVarkelError(detail);
}

void TVkDataSet::DirectOpenClose() {
    if (!Active()) return SetError(errInvalidOperation, "DataSet must be active. " + Name);
    CheckArea("DirectOpenClose");
}

std::string TVkDataSet::GetErrorText(int code) {
    const std::string text = LastErrorText();
    return text.empty() ? ErrorText(code) : text;
}

int TVkDataSet::VkiOpen() {
    if (FDbfFileName.empty()) return vkiNoFileName;
    if (OpenArea()) return vkiOk;
    return failed() ? errorState.DbfError : vkiOpenFailed;
}

bool TVkDataSet::OpenArea() {
    clearError();
    Select(0);
    if (failed()) return false;
    FArea = SelectedArea();
    workAreas.ansiTables = TableLanguage == tlAnsi;
    if (!UseDbf(FDbfFileName)) return false;
    FDbfFieldProps.emplace(CheckArea("VkiOpen").UserRec);
    SetIgnoreDel(FHideDeletedRecs);
    return !failed();
}

void TVkDataSet::CloseArea() {
    if (FArea == 0) return;
    FreeNewMemos();
    ClearCallbacks();
    FDbfFieldProps.reset();
    Select(std::exchange(FArea, 0));
    keepingError(CloseSelectedArea);
}

std::vector<TFieldDef> TVkDataSet::InternalInitFieldDefs() {
    if (!FDbfFieldProps) throw EDatabaseError(Name + ".DbfFields undefined. Set Active to TRUE");
    std::vector<TFieldDef> definitions;
    for (const TDTField& field : FieldProps().Fields()) definitions.push_back(fieldDefOf(field));
    return definitions;
}

std::unique_ptr<TField> TVkDataSet::GetFieldClass(const TFieldDef& definition, int fieldNo) {
    switch (definition.type) {
        case ftInteger: return std::make_unique<TVkIntegerField>(*this, definition, fieldNo);
        case ftFloat: return std::make_unique<TVkFloatField>(*this, definition, fieldNo);
        case ftDate: return std::make_unique<TVkDateField>(*this, definition, fieldNo);
        default: return TVkPrimDataset::GetFieldClass(definition, fieldNo);
    }
}

bool TVkDataSet::CreateFromDbfFields() {
    if (DbfFields.empty()) {
        ShowEngineMessage("FieldList.Count is <= 0 trying to create a database");
        return false;
    }
    std::vector<TDbfFieldDesc> definitions;
    for (const std::string& line : DbfFields) {
        const std::optional<TDbfFieldDesc> field = ParseFieldLine(line);
        if (!field) return false;
        if (field->type != 'X') definitions.push_back(CorrectFieldDef(*field, Name));
    }
    const UncheckedScope unchecked;
    return CreateDBF(FDbfFileName, definitions);
}

std::vector<std::string> TVkDataSet::GetStoredFieldList(bool sorted) const { return sortedIf(sorted, DbfFields); }

std::vector<std::string> TVkDataSet::GetCurrentFieldList(bool sorted) const {
    std::vector<std::string> lines;
    for (int n = 1; n <= NumberOfDbfFields(); ++n) lines.push_back(fieldLine(FieldProps()[n]));
    return sortedIf(sorted, std::move(lines));
}

const TDTField* TVkDataSet::FindDbfField(const TField* field) const {
    const int n = field && FDbfFieldProps ? FieldProps().IndexOf(field->FieldName()) : 0;
    return n != 0 ? &FieldProps()[n] : nullptr;
}

char TVkDataSet::D3FieldType(const TField* field, char fallback) const {
    const TDTField* found = FindDbfField(field);
    return found ? found->type : fallback;
}

int TVkDataSet::D3FieldLen(const TField* field, int fallback) const {
    const TDTField* found = FindDbfField(field);
    return found ? found->length : fallback;
}

int TVkDataSet::D3FieldDec(const TField* field, int fallback) const {
    const TDTField* found = FindDbfField(field);
    return found ? found->decimals : fallback;
}

int TVkDataSet::D3EditLen(const TField* field, int fallback) const {
    constexpr auto longestWord = static_cast<int>(std::max(
        {LogicalWord(true).size(), LogicalWord(false).size(), YesNoWord(true).size(), YesNoWord(false).size()}));
    const char type = D3FieldType(field, ' ');
    return type == 'L' ? longestWord : type == 'M' ? memoEditLength : D3FieldLen(field, fallback);
}

}  // namespace dbengine
