#include "dbengine/index/area_index.h"

#include "dbengine/area/locks.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/files.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/index/index_error.h"
#include "dbengine/index/tag_build.h"

namespace dbengine {
namespace {

void ReadAnchorNodes(AreaIndex& index) {
    for (const auto& tag : index.slots) {
        tag->displaced = true;
        failingWith("Error reading index file:  " + tag->tree.describe() + " [ReadAnchorNodes]", [&] {
            index.file->refresh();
            tag->tree.readAnchor();
        });
    }
}

/// Every change writes its anchor at once, so there is something to do here only after that write has failed.
void CloseTag(TTagControl& tag) {
    if (!tag.tree.anchorModified()) return;
    os::File& file = tag.tree.file().file();
    const int code = currentArea()->ExclusiveUse ? 0 : LockBytes(false, file, 0, 1);
    if (code != 0) throw Failure(code, "Could not lock index for writing anchor node " + tag.tree.describe());
    tag.tree.WriteAnchor();
    file.unlock(0, 1);
}

}  // namespace

TTagControl* AreaIndex::tagInSlot(int slot) const {
    return slot >= 1 && slot <= std::ssize(slots) ? slots[static_cast<std::size_t>(slot - 1)].get() : nullptr;
}

AreaIndex* requireIndex(std::string_view command, std::string_view routine) {
    const TDbfArea* area = requireArea(command);
    if (area && !openIndex())
        IndexError(errIndexNotOpen, "Index not open. (DBF=" + area->FileName + ") [" + std::string(routine) + "]");
    return openIndex();
}

void OpenMdxFile(AreaIndex& index, const std::string& fileName) {
    const std::string cannotOpen = "Unable to open index: " + fileName + " [OpenIndex/Set_Index_To]";
    try {
        failingWith(cannotOpen, [&] {
            index.file = IndexFile::adopt(openInMode(fileName, effectiveMode(modeSharedReadWrite)));
            if (!index.file) throw Failure(errCorruptIndex, cannotOpen);
            for (int tag = 1; tag <= index.file->header().tagCount(); ++tag)
                index.slots.push_back(OpenTag(*index.file, tag, index.needsRebuild()));
        });
    } catch (const Failure&) {
        closeMdxFile(index);
        throw;
    }
}

void closeMdxFile(AreaIndex& index) {
    const UncheckedScope unchecked;
    for (const auto& tag : index.slots)
        if (!recordingFailure([&] { CloseTag(*tag); })) index.abandonChange();
    index.slots.clear();
    index.file.reset();
    index.naturalOrder = false;
}

void rebuildAbandonedTags(AreaIndex& index) {
    if (!index.needsRebuild()) return;
    IndexSemaphore* semaphore = index.semaphore ? &*index.semaphore : nullptr;
    const bool joining = semaphore && !semaphore->isWriter();
    if (joining) semaphore->perform(SemaphoreAction::Lock);
    const ScopeExit release([&] {
        if (joining) semaphore->perform(SemaphoreAction::Unlock);
    });
    if (!index.needsRebuild()) return;
    RefreshRecCount();
    ReadAnchorNodes(index);
    for (const auto& tag : index.slots) {
        failingWith([&] { return "Error writing index file: " + tag->tree.describe() + " [Reindex]"; },
                    [&] { rebuildTree(tag->tree, tag->keys); });
    }
    index.file->FlushMdxHeader();
    if (index.disowned)
        failingWith("Failure to write " + currentArea()->FileName, [] { claimProductionIndex(*currentArea()); });
    index.disowned = false;
    index.presumeChange = false;
    if (semaphore) semaphore->rebuilt();
    // This program's own mark stays until it closes the index.
    if (index.rebuildDue && !index.exclusiveMark) EraseFile(SemaphoreFileName(currentArea()->FileName));
    index.rebuildDue = false;
}

bool CheckIndexChanged(AreaIndex& index) {
    if (index.semaphore && index.semaphore->takeChange()) index.presumeChange = true;
    if (index.needsRebuild()) {
        rebuildAbandonedTags(index);
        return true;
    }
    if (!index.presumeChange) return false;
    ReadAnchorNodes(index);
    index.presumeChange = false;
    return true;
}

}  // namespace dbengine
