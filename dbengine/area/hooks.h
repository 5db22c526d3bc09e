#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The commands reach the expression, index and memo code, which lie above them, through these tables. Each of those
// fills its own at start-up, after `InitWorkAreas`. Every entry acts on the selected area, and sees its current record
// in `RecBuf`.

namespace os {
class FileSetReplacement;
}

namespace dbengine {

/// Defined by dbengine/expression.
class TCompiledExpr;

struct ParserHookTable {
    /// Null, with the error recorded, when the text does not compile.
    std::shared_ptr<TCompiledExpr> (*Compile)(const std::string& text) = nullptr;
    /// The value of a condition.
    bool (*Evaluate)(TCompiledExpr& condition) = nullptr;
    bool ParserLinked = false;
};

/// Gives the current record's key as a text to show.
using KeyTextSource = std::function<std::string()>;

/// The commands call the other entries only while `IndexActive` is true.
struct IndexHookTable {
    /// An index is open, also when the table moves in natural order.
    bool (*IndexActive)() = nullptr;
    /// Puts the controlling tag on the current record, or at its end.
    void (*IndexSync)() = nullptr;
    /// The neighbour's record number; the current one again when there is none; 0 after a recorded error.
    std::int32_t (*IndexNext)() = nullptr;
    std::int32_t (*IndexPrior)() = nullptr;
    /// `RecordCount` + 1 when the tag is empty; 0 after a recorded error.
    std::int32_t (*IndexFirst)() = nullptr;
    std::int32_t (*IndexLast)() = nullptr;
    bool (*IndexEof)() = nullptr;
    bool (*IndexBof)() = nullptr;
    /// After `Append` wrote the record.
    void (*IndexAddKeys)() = nullptr;
    /// After each move.
    void (*IndexRememberKey)() = nullptr;
    /// Before and after `Replace`, `DeleteRec` and `RecallRec` write: first `RecBuf` is the old record, then the new.
    void (*IndexRememberAllKeys)() = nullptr;
    void (*IndexUpdateKeys)() = nullptr;
    void (*IndexSetBof)() = nullptr;
    void (*IndexSetEof)() = nullptr;
    /// The result of the last seek, which a relation must not disturb.
    bool* IndexFoundFlag = nullptr;
    /// While `Pack` or `Zap` shows it the staged table: adds a matching index to `files`, if the index lies with them.
    /// Failures are thrown. It may be empty.
    void (*IndexStage)(os::FileSetReplacement& files) = nullptr;
    /// After `Pack` and `Zap`: goes on with the staged index, or else rebuilds it.
    void (*IndexReindex)() = nullptr;
    void (*IndexCloseAll)() = nullptr;
    bool (*IndexOpenProduction)() = nullptr;
    std::string (*IndexTagText)(int slot) = nullptr;
    KeyTextSource (*IndexKeyTextOfTag)(int slot) = nullptr;
    KeyTextSource (*IndexKeyTextOfOrder)() = nullptr;
    bool (*IndexTagAscending)(int slot) = nullptr;
    bool (*IndexTagSoundex)(int slot) = nullptr;
    /// True takes the index semaphore, false gives it back. Taking that throws must leave nothing to give back.
    void (*IndexReadLock)(bool take) = nullptr;
    void (*IndexWriteLock)(bool take) = nullptr;
    bool IndexLinked = false;
};

/// Fills a new memo file with the memos of the selected table that are still wanted. Failures are thrown as `Failure`.
class MemoPacker {
public:
    virtual ~MemoPacker() = default;
    /// Copies the memo at `block`, which belongs to record `recNo`, and returns its new number.
    virtual std::int32_t carry(std::int32_t block, std::int32_t recNo) = 0;
    virtual void finish() = 0;
};

struct MemoHookTable {
    /// The lines of a memo as a text stream reads them: without their ends, in the table's own code page.
    std::vector<std::string> (*MemoAssignText)(std::int32_t block) = nullptr;
    /// Starts an empty memo file like the table's own at `stagedPath`.
    std::unique_ptr<MemoPacker> (*MemoPack)(const std::string& stagedPath) = nullptr;
    void (*MemoOpen)(const std::string& tableName) = nullptr;
    void (*MemoClose)() = nullptr;
    /// These three return the new block number: 0 for no memo and after a recorded error.
    std::int32_t (*MemoCopyFrom)(int sourceArea, std::int32_t block) = nullptr;
    std::int32_t (*MemoCopyInPlace)(int sourceArea, std::int32_t block) = nullptr;
    std::int32_t (*MemoAdd)(const std::string& text) = nullptr;
};

inline ParserHookTable ParserHooks;
inline IndexHookTable IndexHooks;
inline MemoHookTable MemoHooks;

/// True when the selected area has an index open.
inline bool IndexActive() { return IndexHooks.IndexLinked && IndexHooks.IndexActive(); }

}  // namespace dbengine
