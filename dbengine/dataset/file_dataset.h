#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dbengine/dataset/command_dataset.h"
#include "dbengine/index/tag_info.h"
#include "dbengine/text/export.h"

namespace dbengine {

/// When opening builds the production index from `IndexList`: when its file is missing or unreadable; always, unless
/// someone else uses it; also when its tags differ from the list; never.
enum TCreateIndexType { ciNotFound, ciAlways, ciVerifyHeader, ciNever };

/// Whether the bytes of a BLOB are translated from and to the table's OEM code page: when they all look like text;
/// always; never.
enum TBlobTextMode { btGuess, btText, btBinary };

enum MemoFieldType { mtNone, mtMemo, mtBlob };

using TBeforeMakeIndexEvent = std::function<void(const std::string& name, bool& canMake)>;
using TAfterMakeIndexEvent = std::function<void(const std::string& name)>;
using TVkLockFailedEvent = std::function<void(dataset::TDataSet& sender, bool& retry)>;

/// A table file with its memo file and its production index.
///
/// Posting, deleting and restoring take the lock that they need. When it can't be had and no event asks for another
/// try, a post throws `dataset::EDatabaseError` ("Lock failed [Post]") and leaves the edit pending; the other two are
/// skipped, with such a message unless they have an event.
class TVkFileDataSet : public TVkCDataSet {
public:
    /// Opens "name [EXCLUSIVE]".
    void CreateAndOpen(std::string_view clause);

    /// A missing table is created from `DbfFields`.
    bool CreateIfNotFound = true;
    bool AutoFixRecCount = false;
    bool Exclusive() const { return FExclusive; }
    /// An open dataset is closed and opened again: it loses its pending edit, position, filter and temporary index.
    /// When the table can't be had that way, it is opened as before and the failure is thrown.
    void SetExclusive(bool exclusive);
    void SetEncrypt(RecordCipher encrypt, RecordCipher decrypt);

    /// The tags of the production index, in the lines of `IndexInfo`. While it is empty, a table whose header names a
    /// production index opens with it, or without when that file is gone or damaged.
    std::vector<std::string> IndexList;
    /// The engine's message when the last opening found the production index damaged and went on without it.
    std::string ProductionIndexDamage;
    /// The error of an index file that is missing or can't be read, which a build would mend.
    static bool IsUnreadableIndex(int code) {
        return code == errFileNotFound || code == errCorruptIndex || code == errIndexVersion;
    }
    TCreateIndexType CreateIndex = ciNotFound;
    TBeforeMakeIndexEvent OnBeforeMakeIndex;
    TAfterMakeIndexEvent OnAfterMakeIndex;

    TVkLockFailedEvent OnALockFailedOnInsert;
    TVkLockFailedEvent OnRLockFailedOnDelete;
    TVkLockFailedEvent OnRLockFailedOnRestore;
    TVkLockFailedEvent OnRLockFailedOnPost;

    bool IsSequenced() override;
    /// With a controlling tag it searches that for the values joined as one text, whatever `keyFields` says.
    bool Locate(std::string_view keyFields, const std::vector<dataset::Value>& keyValues,
                dataset::TLocateOptions options) override;

    // The index commands (dbengine/index).

    /// By the key's beginning; by the whole key, trailing blanks aside; or else on to the next key. Without a match the
    /// first two end on the last record. An empty key finds nothing and moves nothing.
    bool Find(std::string_view key);
    bool FindExact(std::string_view key);
    bool FindNear(std::string_view key);
    /// An empty file name means the production index.
    bool SetIndexTo(std::string_view fileName);
    bool IndexOn(std::span<const TTagInfo> tags, std::string_view fileName);
    bool IndexOnOne(std::string_view expression, std::string_view fileName);
    /// Builds the file and leaves it closed.
    bool MakeIndex(std::span<const TTagInfo> tags, const std::string& fileName);
    void Reindex();
    void CloseIndexes();
    /// Closes any index, deletes the production index's file and clears the table's flag for it.
    bool DiscardProductionIndex();
    void SetOrderTo(int n);
    bool SetOrderToTag(std::string_view tagName);
    int CurrentOrder();
    std::string CurrentTag();
    int TagCount();
    std::string Mdx();
    /// Two lines for each tag: "NAME,T,F,key expression" (descending, unique), then its FOR expression.
    std::vector<std::string> IndexInfo();
    /// 0 for a valid key.
    int ValidKeyExpr(const std::string& expression);

    int NumberOfIndexes() const { return static_cast<int>(IndexList.size() / 2); }
    void ClearIndexList();
    /// Fills an empty `IndexList` from the production index of the open table.
    void UpdateIndexList();

    // The table, text and lock commands (dbengine/area, dbengine/text).

    void AppendFromSDF(const std::string& fileName, const std::function<bool()>& isValid = {});
    std::int32_t AppendFromDelimited(const std::string& fileName) override;
    /// These two start at the active record.
    void CopyToSDF(const std::string& fileName);
    void CopyToMerge(const std::string& fileName, WordProcessorType target, const std::function<void()>& cleanup = {});
    /// Both write all visible records and return their number; the second begins with a line of field names.
    std::int32_t CopyToDelimited(const std::string& fileName);
    std::int32_t CopyToDelimitedWithList(const std::string& fileName);
    /// Sets the fields to those of record `recNo`, with copies of its memos.
    void CopyFrom(std::int32_t recNo);
    void CommitDbf();
    void FlushDbf();
    std::string DBF();
    std::string LUpdate();
    std::string Peek(int fieldNum, std::int32_t recordNum);
    void Poke(std::string_view text, int fieldNum, std::int32_t recordNum);
    void ReplaceAllRecords();
    void ReplaceNoUpdate();
    void PackMemoFile();
    double ActiveMemos();
    bool ALock();
    bool FLock();
    bool RLock();
    void UnLock();

    /// The field's number; 0, after error 220, when the table has no such field of type `expected`: C, D, L, M, N for a
    /// number without decimals or R for one with.
    int ValidateField(std::string_view routine, std::string_view name, char expected);

    // Memos and BLOBs of the active record. Those that write begin an edit, which the caller posts or cancels.

    /// What `BlobToFile` takes the bytes for.
    TBlobTextMode TextMode = btGuess;

    std::vector<std::string> GetMField(std::string_view name);
    void SetMField(std::string_view name, const std::vector<std::string>& lines);
    MemoFieldType GetMFieldType(std::string_view name);
    bool IsMemoEmpty(std::string_view name) { return MemoBlock("IsMemoEmpty", name) == 0; }
    void ClearMemoField(std::string_view name) { SetBlobField(name, {}); }
    /// Reads the beginning of a BLOB as it is stored, and `GetBlobNext` what follows. Both return the number of bytes.
    std::int32_t GetBlobField(std::string_view name, std::span<char> buffer);
    std::int32_t GetBlobNext(std::span<char> buffer);
    void SetBlobField(std::string_view name, std::string_view bytes);
    /// Both return the number of bytes; 0 after a recorded error, which leaves the file, or the field, as it was.
    std::int32_t BlobToFile(std::string_view fieldName, const std::string& fileName);
    std::int32_t FileToBlob(const std::string& fileName, std::string_view fieldName);

    /// A `TVkBlobStream`. The table can have one at a time.
    std::unique_ptr<dataset::TBlobStream> CreateBlobStream(const dataset::TField& field,
                                                           dataset::TBlobStreamMode mode) override;
    /// Null after the error of `ValidateField`.
    std::unique_ptr<dataset::TBlobStream> CreateBlobStreamByName(std::string_view name, dataset::TBlobStreamMode mode);

protected:
    bool UseDbf(const std::string& fileName) override;
    void s_AppendWithLock() override;
    bool s_DeleteWithLock() override;
    bool s_RestoreWithLock() override;
    void s_ReplaceWithLock() override;

private:
    friend class TVkBlobStream;

    template <class Change>
    bool WithLock(bool (*lock)(), const TVkLockFailedEvent& onFailure, Change change);
    void Import(std::string_view routine, const std::function<void()>& command);

    bool LoadProductionIndex();
    /// True, also when the file is damaged and left closed.
    bool openProductionIndex(const std::string& name);
    bool OpenFittingIndex(const std::string& name);
    void BuildProductionIndex(const std::string& name);
    std::vector<TTagInfo> TagInfoArrayFromIndexList() const;
    bool Reorder(std::string_view routine, const std::function<bool()>& command);
    bool FindBy(std::string_view routine, bool (*find)(std::string_view), std::string_view key);

    std::int32_t MemoBlock(std::string_view routine, std::string_view name);
    std::int32_t MemoBlock(int n) const;

    bool FExclusive = false;
    RecordCipher FEncryptProc;
    RecordCipher FDecryptProc;
};

/// `IndexList` as the cells of a grid's column, three for a tag (name and flags, key, FOR expression), and back.
std::vector<std::string> IndexListToGrid(const std::vector<std::string>& indexList);
std::vector<std::string> IndexGridToList(const std::vector<std::string>& cells);

/// The dataset that windows hold.
class TVkDbf final : public TVkFileDataSet {};

}  // namespace dbengine
