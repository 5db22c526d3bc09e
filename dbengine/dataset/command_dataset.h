#pragma once

#include <functional>
#include <string>

#include "dbengine/area/copy.h"
#include "dbengine/dataset/area_dataset.h"

namespace dbengine {

using TVkRelateCallBack = std::function<void()>;

/// The dBASE commands as methods. Each clears `DbfError`, puts the work area on the active record, runs the command of
/// that name (dbengine/area) and brings the window back in step. Those that change or reorder records drop a pending
/// edit, so `Post` first. They take no locks: on a shared table that is up to the caller.
class TVkCDataSet : public TVkDataSet {
public:
    /// It counts for the file when the table is opened.
    bool ReadOnly = false;

    /// Keeps the work area on the active record after every move.
    bool AlwaysSyncBuffers() const { return FAlwaysSyncBuffers; }
    void SetAlwaysSyncBuffers(bool always);

    void Go(std::int32_t recNo);
    void Skip(std::int32_t n = 1);
    void GoTop() { First(); }
    void GoBottom() { Last(); }
    bool dBOF() const { return Bof(); }
    bool dEOF() const { return Eof(); }
    std::int32_t RecCount() { return RecordCount(); }
    /// The number of visible records, by a scan of the area alone: much faster than counting moves.
    std::int32_t FilteredRecCount() { return GetFilteredRecCount(); }

    /// Begins an edit in which every field is blank, as a rule for `AppendRec`.
    void ClearRecord();
    void AppendBlank();
    /// Adds the fields, as they are set now, as a new record. The record that was being edited stays as it was.
    void AppendRec();
    /// While the result lives, records appended to an exclusive table are written in blocks. Call its `finish`.
    [[nodiscard]] AppendBatch BatchAppends() { return AppendBatch(CheckArea("BatchAppends")); }
    void Replace() { ReplaceRec(); }
    void ReplaceRec();
    void DeleteRec();
    void RecallRec();
    /// False, with no error, when someone else has the table open.
    bool Pack();
    bool Zap();

    void AppendFrom(const std::string& fileName);
    /// Copies the visible records. `condition` may read the fields; the copy then starts at the active record.
    void CopyTo(const std::string& fileName, const CopyCondition& condition = {});
    void CopyStruTo(const std::string& fileName);
    /// Returns the number of records appended.
    virtual std::int32_t AppendFromDelimited(const std::string& fileName);

    /// Without a match these two end on the last record, with `dEOF`.
    void LocateRec(std::string_view fieldSpec, const dataset::Value& value);
    void Continue();
    void Search(std::string_view text, int& fieldNo, bool fromTop);
    std::int32_t Count(std::string_view fieldSpec, const dataset::Value& value);
    double Sum(std::string_view fieldSpec);

    std::string Evaluate(const std::string& expression);
    /// 0 for a valid condition; 351 for no expression, 360 for one too long, 362 for one that is not logical.
    int ValidLogicalExpr(const std::string& expression);

    /// An empty text or callback clears the condition. A callback reads the record in question through the fields.
    /// When the active record fails a new filter, the last visible one becomes active.
    void SetFilterTo(const std::string& expression);
    void SetFilterToCB(TVkConditionMaker condition);
    void SetWhileTo(const std::string& expression);
    void SetWhileToCB(TVkConditionMaker condition);
    bool IsFilterOn();
    bool IsWhileOn();
    /// `relation` runs now and after every move, until the dataset closes.
    void SetRelationTo(TVkRelateCallBack relation);

    std::string Alias();
    bool Deleted();
    int RecSize();
    int FieldCount();
    /// Field numbers run from 1.
    std::string Field(int n);
    int FieldNo(std::string_view name);
    char FieldType(int n);
    int FieldLen(int n);
    int FieldDec(int n);
    char* FieldAddress(int n);
    std::string SField(int n);
    /// Points `pointer` at the area's user record; error 266 unless that has `size` bytes.
    void AssignUserPointer(char*& pointer, int size);

    void PushRecord() { PushState(); }
    void PopRecord() { PopState(); }
    int PushedRecordCount() const { return PushedStateCount(); }

    /// The text of a field, padded to its size: numbers to the right, a logical as "T" or "F", a date as its picture.
    std::string GetField(std::string_view name) const;
    std::string GetCField(std::string_view name) const { return GetField(name); }
    std::string GetDField(std::string_view name) const { return GetField(name).substr(0, 10); }
    bool GetLField(std::string_view name) const { return NamedField(name).AsBoolean(); }
    std::int64_t GetLongField(std::string_view name) const { return NamedField(name).AsInteger(); }
    double GetRealField(std::string_view name) const { return NamedField(name).AsFloat(); }

    /// Each begins an edit when none is pending. `SetCField` serves a field of any type.
    void SetCField(std::string_view name, std::string_view text) { EditedField(name).SetAsString(text); }
    void SetDField(std::string_view name, std::string_view date) { SetCField(name, date); }
    void SetLField(std::string_view name, bool value) { EditedField(name).SetAsBoolean(value); }
    void SetLongField(std::string_view name, std::int64_t value) { EditedField(name).SetAsInteger(value); }
    void SetRealField(std::string_view name, double value) { EditedField(name).SetAsFloat(value); }
    /// Sets field `n` from the active record of `source`, with no detour through a text: byte for byte between equal
    /// definitions, memos included, and otherwise converted as by `Record::copyField`.
    void CopyField(int n, TVkCDataSet& source, int sourceField);

protected:
    /// Selects the area for a command that does not depend on its position.
    template <class Command, class... Arguments>
    auto InArea(std::string_view routine, Command command, const Arguments&... arguments) {
        CheckArea(routine);
        return command(arguments...);
    }
    /// Selects the area, clears the error and calls `UpdatePosition`.
    TDbfArea& BeginCommand(std::string_view routine);
    /// Has the area hold the active record, with its pending edit.
    void UpdatePosition();
    void ResyncOrLast();
    /// `ResyncAfterCommand`, from a neighbour when the area is on a hidden record.
    void ShowVisibleRecord();
    /// Runs a command that only reads, and puts the area back on the active record, whatever happens.
    void KeepingPosition(std::string_view routine, const std::function<void()>& command);
    /// The same for a command after which the window must be read anew.
    void ReturningToRecord(std::string_view routine, const std::function<void()>& command);
    /// `condition`, with the fields showing the area's record while it runs.
    TVkConditionMaker OnAreaRecord(TVkConditionMaker condition);

    bool GetCanModify() const override { return !ReadOnly; }
    void DoAfterScroll() override;
    void DoAfterCancel() override;
    void DoSyncBuffers() override;
    void ClearCallbacks() override { FRelateCB = {}; }

private:
    std::int32_t GetFilteredRecCount();
    dataset::TField& NamedField(std::string_view name) const;
    dataset::TField& EditedField(std::string_view name);
    void ShowFiltered(std::string filter);
    bool Rewrite(std::string_view routine, bool (*command)());
    void ShowWhileRun();

    bool FAlwaysSyncBuffers = false;
    TVkRelateCallBack FRelateCB;
};

}  // namespace dbengine
