#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "dbengine/area/area.h"
#include "dbengine/index/semaphore.h"
#include "dbengine/index/tag_control.h"

namespace dbengine {

/// The open index of one work area, which owns it.
class AreaIndex {
public:
    bool isOpen() const { return !slots.empty(); }
    TTagControl& controlling() const { return *slots.front(); }
    /// Slots count from 1; null for an empty one.
    TTagControl* tagInSlot(int slot) const;

    std::optional<IndexFile> file;
    /// The first holds the controlling tag.
    std::vector<std::unique_ptr<TTagControl>> slots;
    /// The table moves by record number, and the tags are only kept up to date.
    bool naturalOrder = false;
    /// The deletion flag of the record that is being changed, as it was.
    bool recordWasDeleted = false;
    /// A rebuild was staged with the table, to take this file's place.
    bool successorStaged = false;

    /// None for a table that is exclusive or only read.
    std::optional<IndexSemaphore> semaphore;
    int readRequests = 0;
    int lockRequests = 0;
    /// Without a semaphore nobody announces changes, so every visit to a shared index presumes one.
    bool presumeChange = false;
    /// An exclusive table's index that a writer of a shared one left in the middle of a change.
    bool rebuildDue = false;

    /// The production index of a table whose header says it has none: another program rewrote the table.
    bool disowned = false;
    /// The file beside an exclusive table says, from its first change on, that its tags must be built again if this
    /// program dies; closing the index takes it away.
    bool exclusiveMark = false;

    /// Whether a writer died or failed in the middle of a change and the tags must be built again.
    bool needsRebuild() const { return rebuildDue || disowned || (semaphore && semaphore->rebuildDue()); }
    /// A change failed halfway: every user builds the tags again before reading them.
    void abandonChange() {
        if (semaphore)
            semaphore->abandon();
        else
            rebuildDue = true;
    }
};

/// The index of the selected area; null when none is open.
inline AreaIndex* openIndex() {
    const TDbfArea* area = currentArea();
    return area && area->MdxFileVar && area->MdxFileVar->isOpen() ? area->MdxFileVar.get() : nullptr;
}

/// The same for `command`, which needs one: null after error 215, or after `IndexError` 221.
AreaIndex* requireIndex(std::string_view command, std::string_view routine);
inline AreaIndex* requireIndex(std::string_view command) { return requireIndex(command, command); }

/// Opens the file and all its tags for the selected table. Throws `Failure`, and then leaves none open.
void OpenMdxFile(AreaIndex& index, const std::string& fileName);
/// Closes the tags and the file, but stays logged in. Failures are recorded.
void closeMdxFile(AreaIndex& index);

/// Builds every tag again from the table where a writer died in the middle of a change, as the writer. Throws
/// `Failure`.
void rebuildAbandonedTags(AreaIndex& index);

/// Under the semaphore: when another user has written, forgets what was read of the index and reads the anchors again.
/// Throws `Failure`.
bool CheckIndexChanged(AreaIndex& index);

}  // namespace dbengine
