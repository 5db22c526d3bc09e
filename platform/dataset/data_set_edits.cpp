#include "platform/dataset/data_set.h"

// Editing, inserting and deleting the active record.

namespace dataset {
namespace {

[[noreturn]] void refuseOutsideEdit() { throw EDatabaseError("Dataset not in edit or insert mode"); }

}  // namespace

void TDataSet::CheckCanModify() const {
    if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::CheckFieldWritable(const TField& field) const {
    if (!Editing() && !(field.Calculated() && state_ == dsCalcFields)) refuseOutsideEdit();
    if (field.ReadOnly && !field.Calculated()) {
        throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
    }
}

void TDataSet::FieldChanged(TField* field) {
    if (!field || !field->Calculated()) {
        modified_ = true;
        GetCalcFields(ActiveBuffer());
    }
    DataEvent(deRecordChange, field);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (!Editing()) return;
    UpdateRecord();
    modified_ ? Post() : Cancel();
}

void TDataSet::UpdateRecord() {
    if (!Editing()) refuseOutsideEdit();
    DataEvent(deUpdateRecord);
}

void TDataSet::Edit() {
    if (Editing()) return;
    CheckActive();
    if (IsEmpty()) return Insert();
    CheckCanModify();
    UpdateCursorPos();
    InternalEdit();
    GetCalcFields(ActiveBuffer());
    state_ = dsEdit;
    DataEvent(deRecordChange);
}

void TDataSet::Insert() { BeginInsert(bfInserted); }

void TDataSet::Append() { BeginInsert(bfEOF); }

void TDataSet::BeginInsert(TBookmarkFlag flag) {
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeScroll();
    if (IsEmpty()) flag = bfEOF;
    if (flag == bfEOF) {
        const bool showsOthers = window_.capacity() > 1;
        if (showsOthers) InternalLast();
        window_.clear();
        while (window_.size() + 1 < window_.capacity() && ReadPrior()) continue;
    }

    TRecordBuffer& record = window_.spare();
    record.recNo = 0;
    record.flag = flag;
    record.bookmark = flag == bfInserted ? ActiveBuffer().bookmark : std::nullopt;
    InternalInitRecord(record);
    GetCalcFields(record);
    if (flag == bfInserted) {
        window_.insertAtActive();
    } else {
        window_.pushBack();
        window_.setActiveIndex(window_.size() - 1);
        bof_ = false;
        eof_ = true;
    }

    state_ = dsInsert;
    try {
        if (OnNewRecord) OnNewRecord();
    } catch (...) {
        Cancel();
        throw;
    }
    modified_ = false;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Post() {
    UpdateRecord();
    if (state_ == dsEdit) UpdateCursorPos();
    InternalPost();
    EndEdit();
    Resync();
}

void TDataSet::Cancel() {
    if (!Editing()) return;
    const bool inserting = state_ == dsInsert;
    if (inserting) DoBeforeScroll();
    UpdateCursorPos();
    DropEdit();
    Resync();
    DoAfterCancel();
    if (inserting) DoAfterScroll();
}

void TDataSet::DropEdit() {
    if (!Editing()) return;
    InternalCancel();
    EndEdit();
}

void TDataSet::EndEdit() {
    state_ = dsBrowse;
    modified_ = false;
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) return Cancel();
    if (IsEmpty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    DoBeforeScroll();
    UpdateCursorPos();
    if (!InternalDelete()) return;
    DropEdit();
    Resync();
    DoAfterScroll();
}

void TDataSet::DoAfterCancel() {
    if (AfterCancel) AfterCancel();
}

}  // namespace dataset
