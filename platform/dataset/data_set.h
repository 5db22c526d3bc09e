#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/blob_stream.h"
#include "platform/dataset/field.h"
#include "platform/dataset/record_window.h"

namespace dataset {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };

/// What a dataset tells its data sources; `TDataLink` describes them.
enum TDataEvent { deUpdateState, deDataSetChange, deRecordChange, deUpdateRecord };

struct TLocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

struct TResyncMode {
    /// The cursor must be on a record; otherwise a neighbour will do.
    bool exact = false;
    /// The record goes to the middle of the window; otherwise to the row that was active.
    bool center = false;
};

using TDataSetNotifyEvent = std::function<void()>;

/// Records seen through a window of buffers, as many as its data links ask for. One of them is the active record,
/// which the fields read and write. A derived class supplies a cursor over the real data, and closes in its destructor.
///
/// Whatever moves to another record first posts a modified edit or cancels an unmodified one. When the post throws,
/// nothing moves and the edit is still pending. A refusal is an `EDatabaseError`.
class TDataSet {
public:
    TDataSet() = default;
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    /// Names the dataset in messages.
    std::string Name;

    /// Opens on the first record. After a failure the dataset is closed.
    void Open();
    /// Drops a pending edit.
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    /// The data fields in their order, then the calculated ones; none while the dataset is closed.
    const std::vector<TField*>& Fields() const { return fields_; }
    /// In any case. Null, or an exception, when there is none.
    TField* FindField(std::string_view name) const;
    TField& FieldByName(std::string_view name) const;
    /// Adds a field that `OnCalcFields` fills for each record. The dataset must be closed.
    TField& AddCalculatedField(const TFieldDef& definition);

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    /// Returns the distance really moved.
    int MoveBy(int distance);
    /// True after `First` or `Last`, after a move that ran into that end, and when there is no record.
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return window_.size() == 0; }

    /// From 1; 0 for a new record and when there is none.
    virtual std::int32_t RecNo() const = 0;
    virtual void SetRecNo(std::int32_t recNo) = 0;
    /// Hidden records count too.
    virtual std::int32_t RecordCount() = 0;
    /// Whether `RecNo` tells how far down the active record is, so that a scroll bar can follow it.
    virtual bool IsSequenced() = 0;
    bool Filtered() const { return filtered_; }
    const std::string& Filter() const { return filter_; }

    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    virtual bool BookmarkValid(TBookmark bookmark) = 0;
    virtual int CompareBookmarks(TBookmark a, TBookmark b) = 0;

    /// Goes to the first record whose fields ("LAST;FIRST") hold `keyValues`.
    virtual bool Locate(std::string_view keyFields, const std::vector<Value>& keyValues, TLocateOptions options) = 0;
    /// The `resultFields` of such a record, without moving; empty when there is none.
    virtual std::vector<Value> Lookup(std::string_view keyFields, const std::vector<Value>& keyValues,
                                      std::string_view resultFields) = 0;
    /// Goes to the next or the previous visible record, or with `restart` to the first or the last.
    virtual bool FindRecord(bool restart, bool forward) = 0;
    bool Found() const { return found_; }

    bool CanModify() const { return Active() && GetCanModify(); }
    /// In edit or insert state.
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }
    bool Modified() const { return modified_; }
    /// Reads the active record again and lets its fields be set. Without a record it is `Insert`.
    void Edit();
    /// Opens a blank record before the active one, or after the last.
    void Insert();
    void Append();
    /// Stores the pending edit, and throws when there is none.
    virtual void Post();
    void Cancel();
    /// Deletes the active record; a new one is cancelled.
    void Delete();
    /// Reads the window again, so that what others changed shows.
    void Refresh();
    /// Ends a pending edit as a move would.
    void CheckBrowseMode();
    /// Has the data links put what the user typed into the fields.
    void UpdateRecord();

    /// Keeps data links from hearing of moves and changes. Calls nest; see `ControlsDisabledScope`.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    /// What the fields are made of: the value of `field` in the record of the present state.
    virtual Value GetFieldData(const TField& field) const = 0;
    virtual void SetFieldData(TField& field, const Value& value) = 0;
    virtual std::unique_ptr<TBlobStream> CreateBlobStream(const TField& field, TBlobStreamMode mode);
    /// Throws unless `field` may be set now.
    void CheckFieldWritable(const TField& field) const;

    TDataSetNotifyEvent BeforeScroll;
    TDataSetNotifyEvent AfterScroll;
    TDataSetNotifyEvent AfterCancel;
    /// May fill a new record; that does not count as modifying it.
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent OnCalcFields;

protected:
    /// Opens the data, calls `CreateFields` and puts the cursor before the first record.
    virtual void OpenCursor() = 0;
    /// Also follows an `OpenCursor` that threw.
    virtual void CloseCursor() = 0;
    /// Moves the cursor and fills all of `buffer`. With `check`, an error is thrown instead of returned.
    virtual TGetResult GetRecord(TRecordBuffer& buffer, TGetMode mode, bool check) = 0;
    /// Before the first record, after the last, and on the bookmark. The last precedes nearly every other use of the
    /// cursor, so it should cost little when the cursor is there already.
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalGotoBookmark(std::int32_t bookmark) = 0;
    virtual void InternalInitRecord(TRecordBuffer& buffer) = 0;
    virtual void InternalEdit() = 0;
    /// Leaves the cursor on the record, or next to it.
    virtual void InternalPost() = 0;
    virtual void InternalCancel() {}
    /// False when the record stays as it is.
    virtual bool InternalDelete() = 0;
    virtual void InternalRefresh() = 0;
    virtual bool GetCanModify() const = 0;
    /// A new field of the class that serves this definition.
    virtual std::unique_ptr<TField> GetFieldClass(const TFieldDef& definition, int fieldNo);
    virtual void DoAfterScroll();
    virtual void DoAfterCancel();
    void DoBeforeScroll();

    void CreateFields(const std::vector<TFieldDef>& definitions);
    void CheckActive() const;

    TRecordBuffer& ActiveBuffer() const { return window_.active(); }
    /// The spare buffer: good until the next record is read.
    TRecordBuffer& TempBuffer() const { return window_.spare(); }
    /// The buffer that the fields refer to in `dsCalcFields` state.
    TRecordBuffer& CalcBuffer() const { return *calcBuffer_; }
    /// Where `TRecordBuffer::calculated` holds the value of a calculated field.
    std::size_t CalcIndex(const TField& field) const;
    void GetCalcFields(TRecordBuffer& buffer);
    /// The values of the fields ("A;B") in `buffer`.
    std::vector<Value> FieldValues(TRecordBuffer& buffer, std::string_view names);

    /// Puts the cursor on the active record.
    void UpdateCursorPos() { InternalSetToRecord(window_.activeIndex()); }
    /// Fills the window anew around the cursor.
    void Resync(TResyncMode mode = {});
    /// Ends a pending edit without storing it, and leaves the cursor and the window alone. `Resync` must follow.
    void DropEdit();

    /// Changes the state without a word to the data links, until `RestoreState` is given the result.
    TDataSetState SetTempState(TDataSetState state);
    void RestoreState(TDataSetState state);

    void SetModified(bool modified) { modified_ = modified; }
    void SetFound(bool found) { found_ = found; }
    void NoteFilter(bool filtered, std::string text);
    /// Marks the record modified, calculates it anew and tells the data links. Null stands for all fields.
    void FieldChanged(TField* field);
    void DataEvent(TDataEvent event, TField* field = nullptr);
    /// Parts from all data sources without an event, as a destructor must before it closes.
    void DetachDataSources();

private:
    friend class TDataSource;
    friend class TDataLink;
    class CalcScope;

    void Shut();
    void CheckCanModify() const;
    void UpdateBufferCount();
    void InternalSetToRecord(int index);
    bool ReadNext();
    bool ReadPrior();
    void FillWindow();
    void ShowSpare(int row);
    template <class Work>
    void ChangeWindow(Work work);
    void ClearWindow();
    void ShowEnd(TGetMode inward);
    int MoveForward(int distance);
    int MoveBackward(int distance);
    void BeginInsert(TBookmarkFlag flag);
    void EndEdit();

    TDataSetState state_ = dsInactive;
    RecordWindow window_;
    TRecordBuffer* calcBuffer_ = nullptr;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool found_ = false;
    bool filtered_ = false;
    std::string filter_;
    int disableCount_ = 0;

    std::vector<std::unique_ptr<TField>> dataFields_;
    std::vector<std::unique_ptr<TField>> calculatedFields_;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> sources_;
};

/// `DisableControls` for its lifetime.
class ControlsDisabledScope {
public:
    explicit ControlsDisabledScope(TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~ControlsDisabledScope() noexcept(false) { dataSet_.EnableControls(); }
    ControlsDisabledScope(const ControlsDisabledScope&) = delete;
    ControlsDisabledScope& operator=(const ControlsDisabledScope&) = delete;

private:
    TDataSet& dataSet_;
};

}  // namespace dataset
