#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/data_set.h"

namespace dbengine {

/// Results of the Vki operations beside 0 and the engine's error codes.
enum VkiResult : int {
    vkiOk = 0,
    vkiOpenFailed = 1401,
    vkiBof = 1402,
    vkiEof = 1403,
    vkiNoFileName = 1404,
    /// No error: the user has been told, and the record stays as it is.
    vkiSkipped = 1405,
};

/// Carries out the record-buffer protocol of `TDataSet` through a few operations of its own, the Vki protocol, which
/// report by result codes. It knows nothing of dBASE.
class TVkPrimDataset : public dataset::TDataSet {
public:
    std::int32_t RecNo() const override;
    /// Nothing happens for the active record's own number.
    void SetRecNo(std::int32_t recNo) override;
    std::int32_t RecordCount() override;
    bool IsSequenced() override { return !Filtered(); }

    bool BookmarkValid(dataset::TBookmark bookmark) override;
    /// -1, 0 or 1. An absent bookmark comes after every other.
    int CompareBookmarks(dataset::TBookmark a, dataset::TBookmark b) override;

    bool Locate(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                dataset::TLocateOptions options) override;
    std::vector<dataset::Value> Lookup(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                                       std::string_view resultFields) override;
    bool FindRecord(bool restart, bool forward) override;
    /// Reads the active record, as it is stored, into `buffer`. False for a new record and when there is none.
    bool GetCurrentRecord(dataset::TRecordBuffer& buffer);

    dataset::Value GetFieldData(const dataset::TField& field) const override;
    void SetFieldData(dataset::TField& field, const dataset::Value& value) override;

    /// Remembers the active record with its pending edit, and keeps the data links from hearing of anything until
    /// `PopState` has brought it back. Closing drops what is still pushed.
    void PushState();
    void PopState();
    int PushedStateCount() const { return static_cast<int>(FPushPopList.size()); }
    void ClearPushPopList();

    void IgnoreModifications() { SetModified(false); }
    void SaveActiveBuffer() { FSaveBuffer = ActiveBuffer(); }
    void RestoreActiveBuffer() { ActiveBuffer() = FSaveBuffer; }
    void ClearActiveBuffer();

    /// Throws `EVarkelError` for any result but 0.
    void CheckError(int result);

protected:
    virtual std::string GetErrorText(int code) { return std::to_string(code); }
    virtual bool NoRecords() const { return IsEmpty(); }

    virtual int VkiOpen() = 0;
    virtual void VkiClose() = 0;
    virtual std::vector<dataset::TFieldDef> InternalInitFieldDefs() = 0;
    /// 2 when the data can be changed.
    virtual int VkiGetAccessMode() = 0;
    virtual std::size_t VkiGetRecordSize() = 0;
    virtual std::int32_t VkiGetRecordCount() = 0;

    /// Before the first record, and after the last.
    virtual int VkiSetToBegin() = 0;
    virtual int VkiSetToEnd() = 0;
    virtual int VkiSetRecNo(std::int32_t recNo) = 0;
    /// These fill the data and the record number of `buffer`; with null they only move. They answer `vkiBof` and
    /// `vkiEof` at the ends.
    virtual int VkiGetRecord(dataset::TRecordBuffer* buffer) = 0;
    virtual int VkiGetNextRecord(dataset::TRecordBuffer* buffer) = 0;
    virtual int VkiGetPriorRecord(dataset::TRecordBuffer* buffer) = 0;
    virtual int VkiForceReread() = 0;

    virtual void VkiInitRecord(dataset::TRecordBuffer& buffer) = 0;
    virtual int VkiAppendRecord(dataset::TRecordBuffer& buffer) = 0;
    virtual int VkiInsertRecord(dataset::TRecordBuffer& buffer) = 0;
    virtual int VkiModifyRecord(dataset::TRecordBuffer& buffer) = 0;
    virtual int VkiDeleteRecord() = 0;

    virtual dataset::Value VkiGetFieldData(const dataset::TField& field, dataset::TRecordBuffer& buffer) const = 0;
    virtual void VkiSetFieldData(const dataset::TField& field, dataset::TRecordBuffer& buffer,
                                 const dataset::Value& value) = 0;

    virtual bool VkiLocate(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                           dataset::TLocateOptions options) = 0;
    virtual std::vector<dataset::Value> VkiLookup(std::string_view keyFields,
                                                  const std::vector<dataset::Value>& keyValues,
                                                  std::string_view resultFields) = 0;

    virtual int VkiGotoBookmark(std::int32_t bookmark) = 0;
    /// The bookmark of the cursor's record.
    virtual std::int32_t VkiSetToBookmark() = 0;
    virtual int VkiCompareBookmarks(std::int32_t a, std::int32_t b) = 0;

    void OpenCursor() override;
    void CloseCursor() override;
    dataset::TGetResult GetRecord(dataset::TRecordBuffer& buffer, dataset::TGetMode mode, bool check) override;
    void InternalFirst() override { CheckError(VkiSetToBegin()); }
    void InternalLast() override { CheckError(VkiSetToEnd()); }
    void InternalGotoBookmark(std::int32_t bookmark) override { CheckError(VkiGotoBookmark(bookmark)); }
    void InternalInitRecord(dataset::TRecordBuffer& buffer) override;
    void InternalEdit() override;
    void InternalPost() override;
    bool InternalDelete() override;
    void InternalRefresh() override { CheckError(VkiForceReread()); }
    bool GetCanModify() const override { return FCanModify; }

    /// The buffer that the fields refer to in the present state; null when there is no record.
    dataset::TRecordBuffer* StateBuffer() const;

private:
    struct PushedState {
        bool modified;
        dataset::TDataSetState state;
        /// None when there was no record.
        std::optional<dataset::TRecordBuffer> buffer;
    };

    void InternalOpen();
    void InternalAddRecord(dataset::TRecordBuffer& buffer, bool append);
    void ShowCursorRecord(dataset::TResyncMode mode);

    std::size_t FRecordSize = 0;
    bool FCanModify = false;
    dataset::TRecordBuffer FSaveBuffer;
    std::vector<PushedState> FPushPopList;
};

}  // namespace dbengine
