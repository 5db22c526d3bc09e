#include "dbengine/area/locks.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/area_index.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/open_index.h"
#include "dbengine/index/tag_build.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

/// Keeps other users out of the file that is about to be replaced: through it they would go on writing to an index
/// that no longer has a name. Returns 0, or the code with which it can't be had.
int reserve(const std::string& path, os::File& reservation) {
    return FileExistsDb(path) ? codeOf([&] { reservation = openInMode(path, modeExclusiveRead); }) : 0;
}

void writeIndex(const TDbfArea& area, std::span<const TTagInfo> tags, const os::Path& path) {
    const UncheckedScope unchecked;
    IndexFile file(os::File::create(path), CreateMdxHeader(area.FileName));
    for (const TTagInfo& tag : tags) {
        if (trim(tag.name).empty()) break;
        AddIndexTag(file, tag);
    }
    if (file.header().tagCount() == 0) throw Failure(errInvalidParameter, "There is no tag to build. [MakeIndex]");
    file.FlushMdxHeader();
}

void buildBesideAndSwap(const TDbfArea& area, std::span<const TTagInfo> tags, const std::string& path) {
    failingWith(" [MakeIndex]", [&] {
        RefreshRecCount();
        os::replaceFileWith(path, [&](const os::Path& staged) { writeIndex(area, tags, staged); });
    });
}

void buildExclusively(TDbfArea& area, std::span<const TTagInfo> tags, const std::string& path) {
    const std::string command = " MakeIndex(" + path + ")";
    std::optional<Failure> failure;
    try {
        if (ReopenDbf(true) != 0) throw Failure(errExclusiveRequired, area.FileName + command);
        buildBesideAndSwap(area, tags, path);
    } catch (const Failure& thrown) {
        failure = thrown;
    }
    if (const int code = ReopenDbf(false)) throw Failure(code, "Cannot_Reopen_Database_Sharable" + command);
    if (failure) throw *failure;
}

void build(TDbfArea& area, std::span<const TTagInfo> tags, const std::string& path) {
    if (sameFile(path, area.FileName))
        throw Failure(errInvalidParameter, "An index cannot replace its own table. MakeIndex(" + path + ")");
    os::File reservation;
    const int code = reserve(path, reservation);
    const bool inUse = code == errAccessDenied || code == errSharingViolation;
    if (inUse && !area.ExclusiveUse) return buildExclusively(area, tags, path);
    buildBesideAndSwap(area, tags, path);
}

std::vector<TTagInfo> definitionsOf(const AreaIndex& index) {
    std::vector<TTagInfo> tags(index.slots.size());
    for (const auto& control : index.slots) {
        TTagInfo& tag = tags[static_cast<std::size_t>(control->tree.tag() - 1)];
        tag = control->tree.header().definition();
        tag.name = TagName(control->tree.tag());
    }
    return tags;
}

/// The tags' key lengths are settled, so the current record must have no say in a rebuild.
class NoCurrentRecord : ScopedValue<std::int32_t> {
public:
    NoCurrentRecord() : ScopedValue(currentArea()->CurRecNo, 0) {}
};

bool buildAgain(const AreaIndex& index, const std::string& path) {
    const NoCurrentRecord noRecord;
    return MakeIndex(definitionsOf(index), path);
}

enum class OldIndex { StillTrue, Outdated };

void rebuild(OldIndex old) {
    const AreaIndex* index = requireIndex("Reindex");
    if (!index) return;
    const std::string path = Mdx();
    const std::string order = CurrentTagName();
    const bool built = (old == OldIndex::Outdated && index->successorStaged) || buildAgain(*index, path);
    if (!built && old == OldIndex::Outdated) return;

    const ErrorState afterBuild = errorState;
    if (SetIndexTo(path)) SetOrderToTag(order);
    if (!built) errorState = afterBuild;
}

}  // namespace

bool MakeIndex(std::span<const TTagInfo> tags, std::string_view fileName) {
    TDbfArea* area = requireArea("MakeIndex");
    if (!area) return false;
    const std::string path = AddIndexPath(*area, fileName);
    CloseAllIndexes();
    clearError();
    const bool built = recordingFailure([&] {
        build(*area, tags, path);
        if (UpperStr(path) == UpperStr(companionPath(area->FileName, "MDX")))
            failingWith("Failure to write " + area->FileName, [&] { claimProductionIndex(*area); });
    });
    // The build runs unchecked, and goes on after a division by zero.
    if (built && errorState.AutoErrorCheck) DispatchError();
    return built;
}

bool IndexOnTags(std::span<const TTagInfo> tags, std::string_view fileName) {
    return MakeIndex(tags, fileName) && SetIndexTo(fileName);
}

bool IndexOnExpr(std::string_view keyExpression, std::string_view fileName) {
    const TTagInfo tag{.name = "dummy_tag", .keyexpr = std::string(keyExpression)};
    return IndexOnTags({&tag, 1}, fileName);
}

void Reindex() { rebuild(OldIndex::StillTrue); }

void stageRebuiltIndex(os::FileSetReplacement& files) {
    const TDbfArea& area = *currentArea();
    AreaIndex& index = *openIndex();
    const os::Path path = os::throughLinks(index.file->name());
    if (!files.canHold(path)) return;
    // A key that divides by zero must not fail the table's rewrite.
    const ScopedValue keptErrors(errorState, errorState);
    const NoCurrentRecord noRecord;
    writeIndex(area, definitionsOf(index), files.stage(path));
    index.successorStaged = true;
}

void reindexChangedTable() { rebuild(OldIndex::Outdated); }

void SetIndexProgress(std::function<void()> step, int count) {
    indexState.progressStep = std::move(step);
    indexState.progressStepCount = count;
}

}  // namespace dbengine
