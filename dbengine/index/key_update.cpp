#include "dbengine/index/key_update.h"

#include "dbengine/base/failure.h"
#include "dbengine/index/tag_navigation.h"
#include "dbengine/index/tree_update.h"

namespace dbengine {
namespace {

std::uint32_t currentRecord() { return static_cast<std::uint32_t>(currentArea()->CurRecNo); }

/// Enters the current record under the tag's current key, if the tag takes it.
void AppendIndex(TTagControl& tag) {
    if (!tag.recordIncluded) return;
    if (TreeCursor probe(tag.tree); tag.unique && probe.seek(tag.currentKey) && probe.hasKey(tag.currentKey)) return;
    tag.displaced = true;
    insertEntry(tag.tree, tag.currentKey, currentRecord());
}

/// Removes the current record's entry under `key`. False when it had to have one and didn't.
bool DeleteKey(TTagControl& tag, std::string_view key) {
    tag.displaced = true;
    return removeEntry(tag.tree, key, currentRecord()) || tag.unique || tag.keys.hasCondition();
}

/// A change that failed halfway may have left any tag without it, or with a part of it.
template <class Work>
void markedIfFailing(AreaIndex& index, Work work) {
    try {
        work();
    } catch (...) {
        index.abandonChange();
        throw;
    }
}

void moveEntry(TTagControl& tag) {
    const std::string oldKey = tag.currentKey;
    const bool wasIncluded = tag.recordIncluded;
    tag.refreshKey();
    const bool sameKey = tag.tree.order().compare(oldKey.data(), tag.currentKey.data()) == 0;
    if (sameKey && wasIncluded == tag.recordIncluded) return;

    if (wasIncluded && !DeleteKey(tag, oldKey))
        throw Failure(errInternal, "Record number " + std::to_string(currentRecord()) + " not found in index. " +
                                       tag.tree.describe() + " [CompareKeys]");
    AppendIndex(tag);
}

enum class WhenExcluded { GoToEnd, Stay };

/// Ends a change. `excluded` says what the table does when the controlling order doesn't hold the record.
void followRecord(AreaIndex& index, WhenExcluded excluded) {
    index.file->FlushMdxHeader();
    if (index.naturalOrder) return;
    placeOnRecord(index.controlling());
    if (!index.controlling().recordIncluded && excluded == WhenExcluded::GoToEnd) GoIndexEof(index);
}

}  // namespace

void AppendNewKey(AreaIndex& index) {
    markedIfFailing(index, [&] {
        // A rebuild reads every record of the table, the new one too.
        const bool rebuilding = index.needsRebuild();
        CheckIndexChanged(index);
        if (!rebuilding) {
            RefreshKeys(index, Tags::All);
            for (const auto& tag : index.slots) AppendIndex(*tag);
        }
        followRecord(index, WhenExcluded::GoToEnd);
    });
}

void rememberAllKeys(AreaIndex& index) {
    index.recordWasDeleted = currentArea()->RecBuf.deleted();
    RefreshKeys(index, Tags::All);
    CheckIndexChanged(index);
    if (!index.naturalOrder) placeOnRecord(index.controlling());
}

void CompareKeys(AreaIndex& index) {
    markedIfFailing(index, [&] {
        for (const auto& tag : index.slots) moveEntry(*tag);
        // Deleting and recalling never move the table.
        const bool flagChanged = index.recordWasDeleted != currentArea()->RecBuf.deleted();
        followRecord(index, flagChanged ? WhenExcluded::Stay : WhenExcluded::GoToEnd);
    });
}

}  // namespace dbengine
