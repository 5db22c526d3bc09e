#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dbengine/area/area.h"
#include "dbengine/dataset/field_props.h"
#include "dbengine/dataset/prim_dataset.h"

namespace dbengine {

enum TVkTableLanguage { tlOem, tlAnsi };

/// A dataset on one work area. A record buffer holds the record's bytes as the area does, and a field is parsed when it
/// is read, so whatever nobody sets comes through an edit unchanged. A post writes only the fields that were changed
/// over the record as it is then, and a changed memo goes to new blocks, so the old one is there until then.
///
/// Failures of the engine go through its error state. While `AutoErrorCheck` is off, opening, moving and posting throw
/// `EVarkelError`, and the command methods of the derived classes leave the code in `DbfError`.
class TVkDataSet : public TVkPrimDataset {
public:
    ~TVkDataSet() override;

    const std::string& DbfFileName() const { return FDbfFileName; }
    /// Trims the name (UTF-8) and gives it ".DBF" when it has no extension. An open dataset opens that table instead.
    void SetDbfFileName(std::string_view name);

    /// The fields of a table that is to be created, one a line: "name,type,width,decimals".
    std::vector<std::string> DbfFields;
    /// The code page of the table's texts; it counts when the table is opened.
    TVkTableLanguage TableLanguage = tlOem;
    bool ShowProgress = true;
    dataset::TDataSetNotifyEvent BeforeRestore;
    dataset::TDataSetNotifyEvent AfterRestore;

    bool HideDeletedRecs() const { return FHideDeletedRecs; }
    void SetHideDeletedRecs(bool hide);

    /// The deletion mark of the active record. Setting it deletes or restores the record.
    bool ActiveDeleted() const;
    void SetActiveDeleted(bool deleted);

    /// Does nothing without a pending edit.
    void Post() override;

    /// The encoding of the open table's text as the engine keeps it; empty for ANSI (`TDbfTable::TextEncoding`).
    std::string TextEncoding() const;
    /// The number of the table's work area; 0 while it is closed.
    int CurrentArea() const { return FArea; }
    /// Selects that area, for calling the engine directly. Without one it is error 1103, and does not return.
    TDbfArea& CheckArea(std::string_view routine);
    /// Error 1103 unless the dataset is open.
    void DirectOpenClose();

    /// `DbfFields`, and the open table's own fields as lines like "name, C, 10, 0".
    std::vector<std::string> GetStoredFieldList(bool sorted) const;
    std::vector<std::string> GetCurrentFieldList(bool sorted) const;
    int NumberOfDbfFields() const { return FDbfFieldProps ? FDbfFieldProps->Count() : 0; }
    /// What the table says of the field with that field's name; `fallback` when there is none.
    char D3FieldType(const dataset::TField* field, char fallback) const;
    int D3FieldLen(const dataset::TField* field, int fallback) const;
    int D3FieldDec(const dataset::TField* field, int fallback) const;
    /// The number of characters that its editor needs.
    int D3EditLen(const dataset::TField* field, int fallback) const;

    /// Has the fields show the area's current record, until `SyncBuffersX` brings the active record back.
    void SyncBuffers();
    void SyncBuffersX();
    /// They bracket a change of the area's user record, which so becomes part of a pending edit.
    void BeginFieldWrite();
    void EndFieldWrite();
    /// Drops a pending edit and shows the record that the area is on. Does nothing while the engine holds an error.
    void ResyncAfterCommand();

protected:
    /// Opens the table in the selected area.
    virtual bool UseDbf(const std::string& fileName) = 0;
    /// Each takes its lock and acts on the area; the first and the last do so through `AppendUserRecord` and
    /// `ReplaceRecord`, and throw when the lock can't be had. The others then return false.
    virtual void s_AppendWithLock() = 0;
    virtual bool s_DeleteWithLock() = 0;
    virtual bool s_RestoreWithLock() = 0;
    virtual void s_ReplaceWithLock() = 0;

    virtual void DoBeforeRestore();
    virtual void DoAfterRestore();
    virtual void DoSyncBuffers();
    virtual void ClearCallbacks() {}

    /// Creates the table from `DbfFields`.
    bool CreateFromDbfFields();
    /// Goes to that record, or after the last one when there is none.
    int SafeGo(std::int32_t recNo);
    bool s_IsEmptyDbf();
    static bool OnRecord(const TDbfArea& area);
    void AreaToBuffer(dataset::TRecordBuffer& buffer) const;
    void BufferToArea(const dataset::TRecordBuffer& buffer) const;
    const TDbfFieldProps& FieldProps() const { return *FDbfFieldProps; }
    /// The active buffer as a record.
    Record ActiveRecord() const { return FieldProps().RecordIn(ActiveBuffer().data); }

    /// `Append` and `Replace` of the area, for the pending edit or else the user record. They see to it that no two
    /// records share a memo, and free the memos that no record needs any more.
    void AppendUserRecord();
    void ReplaceRecord();
    /// Gives field `n` of the pending edit a memo that has just been written, or with 0 none.
    void SetNewMemo(int n, std::int32_t block);
    /// Begins an edit, and gives field `n` the memo that `write` stores, unless that records an error.
    void StoreMemo(int n, const std::function<std::int32_t()>& write);

    std::string GetErrorText(int code) override;
    bool NoRecords() const override { return IsEmpty() && !FShowsArea; }
    std::unique_ptr<dataset::TField> GetFieldClass(const dataset::TFieldDef& definition, int fieldNo) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalCancel() override;

    int VkiOpen() override;
    void VkiClose() override { CloseArea(); }
    std::vector<dataset::TFieldDef> InternalInitFieldDefs() override;
    int VkiGetAccessMode() override { return 2; }
    std::size_t VkiGetRecordSize() override { return FieldProps().UserRecord().view().size(); }
    std::int32_t VkiGetRecordCount() override;
    int VkiSetToBegin() override;
    int VkiSetToEnd() override;
    int VkiSetRecNo(std::int32_t recNo) override { return SafeGo(recNo); }
    int VkiGetRecord(dataset::TRecordBuffer* buffer) override;
    int VkiGetNextRecord(dataset::TRecordBuffer* buffer) override;
    int VkiGetPriorRecord(dataset::TRecordBuffer* buffer) override;
    int VkiForceReread() override;
    void VkiInitRecord(dataset::TRecordBuffer& buffer) override;
    int VkiAppendRecord(dataset::TRecordBuffer& buffer) override;
    int VkiInsertRecord(dataset::TRecordBuffer& buffer) override { return VkiAppendRecord(buffer); }
    int VkiModifyRecord(dataset::TRecordBuffer& buffer) override;
    int VkiDeleteRecord() override;
    dataset::Value VkiGetFieldData(const dataset::TField& field, dataset::TRecordBuffer& buffer) const override;
    void VkiSetFieldData(const dataset::TField& field, dataset::TRecordBuffer& buffer,
                         const dataset::Value& value) override;
    bool VkiLocate(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                   dataset::TLocateOptions options) override;
    std::vector<dataset::Value> VkiLookup(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                                          std::string_view resultFields) override;
    int VkiGotoBookmark(std::int32_t bookmark) override { return SafeGo(bookmark); }
    std::int32_t VkiSetToBookmark() override;
    int VkiCompareBookmarks(std::int32_t a, std::int32_t b) override { return (a > b) - (a < b); }

private:
    /// Where the cursor is when it is not on a record. The area then stays on the record next to that end.
    enum class Crack { None, Bof, Eof };

    bool OpenArea();
    void CloseArea();
    [[noreturn]] void ReportNotOpen(std::string_view routine) const;
    const TDTField* FindDbfField(const dataset::TField* field) const;
    int DeliverRecord(dataset::TRecordBuffer* buffer);
    int CrackResult() const;
    void EnterWhileRun();
    void RestoreRecord();
    void ApplyEdit(TDbfArea& area) const;
    void WriteUserRecord(void (*write)());
    void FreeNewMemos();

    int FArea = 0;
    Crack FCrack = Crack::None;
    bool FShowsArea = false;
    bool FHideDeletedRecs = false;
    std::string FDbfFileName;
    std::optional<TDbfFieldProps> FDbfFieldProps;
    /// The memos written for the pending edit, to which no stored record refers yet.
    std::vector<std::int32_t> FNewMemos;
};

}  // namespace dbengine
