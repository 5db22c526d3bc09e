#include "platform/dataset/data_set.h"

#include <algorithm>
#include <utility>

#include "platform/dataset/data_source.h"
#include "platform/dataset/typed_fields.h"
#include "platform/os/path.h"

// Opening and closing, the fields, and the events for data sources.

namespace dataset {

/// Has the fields refer to one buffer, in `dsCalcFields` state.
class TDataSet::CalcScope {
public:
    CalcScope(TDataSet& dataSet, TRecordBuffer& buffer)
        : dataSet_(dataSet),
          buffer_(std::exchange(dataSet.calcBuffer_, &buffer)),
          state_(dataSet.SetTempState(dsCalcFields)) {}
    ~CalcScope() {
        dataSet_.RestoreState(state_);
        dataSet_.calcBuffer_ = buffer_;
    }

private:
    TDataSet& dataSet_;
    TRecordBuffer* buffer_;
    TDataSetState state_;
};

TDataSet::~TDataSet() { DetachDataSources(); }

void TDataSet::Open() {
    if (Active()) return;
    try {
        OpenCursor();
        state_ = dsBrowse;
        FillWindow();
    } catch (...) {
        Shut();
        throw;
    }
    bof_ = true;
    eof_ = IsEmpty();
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Close() {
    if (Active()) Shut();
}

void TDataSet::Shut() {
    // The fields outlive the event, so that no control is left with one that is gone.
    const std::vector<std::unique_ptr<TField>> closedFields = std::exchange(dataFields_, {});
    fields_.clear();
    state_ = dsInactive;
    modified_ = false;
    ClearWindow();
    NoteFilter(false, {});
    try {
        CloseCursor();
    } catch (...) {
        DataEvent(deUpdateState);
        throw;
    }
    DataEvent(deUpdateState);
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::NoteFilter(bool filtered, std::string text) {
    filtered_ = filtered;
    filter_ = std::move(text);
}

std::unique_ptr<TField> TDataSet::GetFieldClass(const TFieldDef& definition, int fieldNo) {
    return makeField(*this, definition, fieldNo);
}

void TDataSet::CreateFields(const std::vector<TFieldDef>& definitions) {
    for (const TFieldDef& definition : definitions) {
        dataFields_.push_back(GetFieldClass(definition, static_cast<int>(dataFields_.size()) + 1));
        dataFields_.back()->CheckTypeSize(definition.size);
        fields_.push_back(dataFields_.back().get());
    }
    for (const std::unique_ptr<TField>& field : calculatedFields_) fields_.push_back(field.get());
}

TField& TDataSet::AddCalculatedField(const TFieldDef& definition) {
    if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
    return *calculatedFields_.emplace_back(GetFieldClass(definition, 0));
}

TField* TDataSet::FindField(std::string_view name) const {
    const auto found = std::ranges::find_if(fields_, [name](const TField* field) {
        return field->FieldName().size() == name.size() && os::equalsIgnoringCase(field->FieldName(), name);
    });
    return found == fields_.end() ? nullptr : *found;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (!field) throw EDatabaseError("Field '" + os::ansiToUtf8(name) + "' not found");
    return *field;
}

std::unique_ptr<TBlobStream> TDataSet::CreateBlobStream(const TField& field, TBlobStreamMode) {
    throw EDatabaseError("Field '" + field.DisplayName() + "' has no BLOB");
}

std::size_t TDataSet::CalcIndex(const TField& field) const {
    const auto found = std::ranges::find(calculatedFields_, &field, &std::unique_ptr<TField>::get);
    return static_cast<std::size_t>(found - calculatedFields_.begin());
}

void TDataSet::GetCalcFields(TRecordBuffer& buffer) {
    if (calculatedFields_.empty()) return;
    buffer.calculated.assign(calculatedFields_.size(), {});
    const CalcScope calculating(*this, buffer);
    if (OnCalcFields) OnCalcFields();
}

std::vector<Value> TDataSet::FieldValues(TRecordBuffer& buffer, std::string_view names) {
    const CalcScope calculating(*this, buffer);
    std::vector<Value> values;
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(';'), names.size());
        values.push_back(FieldByName(names.substr(0, end)).AsVariant());
        names.remove_prefix(std::min(names.find_first_not_of("; ", end), names.size()));
    }
    return values;
}

TDataSetState TDataSet::SetTempState(TDataSetState state) {
    ++disableCount_;
    return std::exchange(state_, state);
}

void TDataSet::RestoreState(TDataSetState state) {
    --disableCount_;
    state_ = state;
}

void TDataSet::EnableControls() {
    if (disableCount_ <= 0) return;
    --disableCount_;
    if (disableCount_ == 0 && Active()) DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    const bool alwaysSent = event == deUpdateState || event == deUpdateRecord;
    if (ControlsDisabled() && !alwaysSent) return;
    // By index, since a handler may add or remove a source.
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->DataEvent(event, field);
}

void TDataSet::DetachDataSources() {
    for (TDataSource* source : std::exchange(sources_, {})) source->dataSet_ = nullptr;
}

}  // namespace dataset
