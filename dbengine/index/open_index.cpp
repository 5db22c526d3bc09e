#include "dbengine/index/open_index.h"

#include "dbengine/area/navigation.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/area_index.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/index_locks.h"

namespace dbengine {
namespace {

bool opensForSharedWriting() {
    return (effectiveMode(modeSharedReadWrite) & modeSharedReadWrite) == modeSharedReadWrite;
}

void goToFirstRecord(AreaIndex& index) {
    index.controlling().bof = index.controlling().eof = true;
    const UncheckedScope unchecked;
    GoTop();
    if (failed()) throw recordedFailure();
}

bool isProductionIndex(const TDbfArea& area, const std::string& fileName) {
    return UpperStr(fileName) == UpperStr(companionPath(area.FileName, "MDX"));
}

void logInAndOpen(TDbfArea& area, const std::string& fileName) {
    area.MdxFileVar = std::make_shared<AreaIndex>();
    AreaIndex& index = *area.MdxFileVar;
    try {
        if (opensForSharedWriting()) HandleSemafore(SemaphoreAction::LogIn);
        index.disowned =
            isProductionIndex(area, fileName) && modeWrites(area.OpenFileMode) && !productionIndexClaimed(area);
        index.rebuildDue = area.ExclusiveUse && !area.ReopenedExclusive &&
                           modeWrites(effectiveMode(modeSharedReadWrite)) &&
                           IndexSemaphore::leftForRebuild(SemaphoreFileName(area.FileName));
        asIndexReader([&] {
            OpenMdxFile(index, fileName);
            rebuildAbandonedTags(index);
        });
        goToFirstRecord(index);
    } catch (...) {
        CloseAllIndexes();
        throw;
    }
}

}  // namespace

std::string AddIndexPath(const TDbfArea& area, std::string_view name) {
    name = trim(name);
    if (name.empty()) return companionPath(area.FileName, "MDX");
    const bool bare = name.find_first_of("\\/:") == std::string_view::npos;
    return fullPath((bare ? SplitPath(area.FileName).directory : "") + std::string(name), "MDX");
}

bool SetIndexTo(std::string_view fileName) {
    TDbfArea* area = requireArea("SetIndexTo");
    if (!area) return false;
    clearError();
    const std::string path = AddIndexPath(*area, fileName);
    CloseAllIndexes();
    if (FileExistsDb(path)) return raisingFailure([&] { logInAndOpen(*area, path); });
    SetError(errFileNotFound, "SetIndexTo(" + path + ")");
    return false;
}

void CloseAllIndexes() {
    TDbfArea* area = currentArea();
    if (!area || !area->MdxFileVar) return;
    const std::shared_ptr<AreaIndex> index = area->MdxFileVar;
    closeMdxFile(*index);
    area->MdxFileVar.reset();
    const UncheckedScope unchecked;
    if (index->exclusiveMark && !index->needsRebuild()) EraseFile(SemaphoreFileName(area->FileName));
    if (index->semaphore) recordingFailure([&] { index->semaphore->perform(SemaphoreAction::LogOut); });
}

bool IndexInUseByOthers() {
    const TDbfArea* area = currentArea();
    return area && IndexSemaphore(SemaphoreFileName(area->FileName)).anyoneLoggedIn();
}

}  // namespace dbengine
