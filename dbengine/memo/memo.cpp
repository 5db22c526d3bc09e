#include "dbengine/memo/memo.h"

#include <algorithm>

#include "dbengine/area/pack.h"
#include "dbengine/base/strings.h"
#include "dbengine/memo/access.h"
#include "dbengine/memo/memo_text.h"
#include "dbengine/table/create.h"

namespace dbengine {
namespace {

class StagedMemos : public MemoPacker {
public:
    StagedMemos(const TDbfArea& area, const std::string& path)
        : old_(*area.MemoInfo), staged_(createEmpty(path), old_.kind(), area, false) {}

    std::int32_t carry(std::int32_t block, std::int32_t recNo) override {
        if (empty_ && !diskHasRoom(old_, old_.file().size())) {
            throw Failure(errMemoPackSpace, old_.name() + " [PackMemofile]");
        }
        if (!old_.holds(block)) {
            throw Failure(errMemoAddress, old_.name() + " Memo block # " + std::to_string(block) + " Record # " +
                                              std::to_string(recNo) + " [PackMemo]");
        }
        empty_ = false;
        return staged_.write(staged_.LockMemoPadAndSeekEOF("PackMemofile"), old_.read(block));
    }

    void finish() override {
        if (!empty_) staged_.UpdateMemoHeader();
    }

private:
    os::File createEmpty(const std::string& path) const {
        os::File file = os::File::create(path);
        file.writeAt(0, emptyMemoImage(path, old_.kind(), static_cast<int>(old_.blockSize())));
        return file;
    }

    MemoFile& old_;
    MemoFile staged_;
    bool empty_ = true;
};

std::vector<std::string> linesOf(std::int32_t block) {
    std::vector<std::string> lines;
    MemoStream stream;
    if (!AssignMemo(stream, block) || !stream.reset()) return lines;
    for (std::string line; stream.readLine(line);) lines.push_back(line);
    return lines;
}

int memoFileMode(const TDbfArea& area, bool shared) {
    if (!modeWrites(area.OpenFileMode)) return shared ? modeSharedRead : modeExclusiveRead;
    return shared ? modeSharedReadWrite : modeExclusiveReadWrite;
}

bool hasRoomAt(const MemoFile& memos, std::int32_t block, const Memo& memo) {
    return memos.holds(block) && memos.storedSize(memos.read(block)) >= memos.storedSize(memo);
}

}  // namespace

void MemoInit() {
    MemoHooks = {
        .MemoAssignText = linesOf,
        .MemoPack = [](const std::string& stagedPath) -> std::unique_ptr<MemoPacker> {
            return std::make_unique<StagedMemos>(*currentArea(), stagedPath);
        },
        .MemoOpen = OpenMemo,
        .MemoClose = CloseMemofile,
        .MemoCopyFrom = [](int area, std::int32_t block) { return CopyMemo(area, block, CopyMemoMode::ToEnd); },
        .MemoCopyInPlace = [](int area, std::int32_t block) { return CopyMemo(area, block, CopyMemoMode::SameBlock); },
        .MemoAdd = AddMemo,
    };
}

int GetMemoType() {
    const TDbfArea* area = requireArea("GetMemoType");
    return area && isTableLevel(area->version()) ? area->version() : tableSettings.level;
}

void CreateMemofile(const std::string& name) {
    CreateMemo(name, tableSettings.level, tableSettings.memoBlockSize, "CreateMemofile()");
}

void OpenMemo(const std::string& tableName) {
    TDbfArea* area = requireArea("OpenMemo");
    if (!area) return;
    const int kind = GetMemoType();
    const std::string name = companionPath(tableName, MemoExt(kind));
    if (area->MemoInfo) return SetError(errMemoAlreadyOpen, name + " [USE]");
    const bool shared = area->needsLocks() || area->ReopenedExclusive;
    recordingFailure("Memo file not found: " + name + " [USE]", [&] {
        os::File file = openInMode(name, effectiveMode(memoFileMode(*area, shared)));
        area->MemoInfo = std::make_shared<MemoFile>(std::move(file), kind, *area, shared);
    });
}

void CloseMemofile() {
    TDbfArea* area = currentArea();
    if (!area || !area->MemoInfo) return;
    DestroyBlobDescriptor();
    const std::shared_ptr<MemoFile> memos = std::move(area->MemoInfo);
    recordingFailure(memos->name() + " [CloseMemofile]", [&] { memos->sync(); });
}

bool MemoFieldCheck(const std::string& routine) {
    const TDbfArea* area = requireArea(routine);
    if (area && !area->MemoInfo) SetError(errNoMemoField, area->FileName + " No Memo Field [" + routine + "]");
    return area && area->MemoInfo;
}

std::int32_t AddMemo(const std::string& text) {
    MemoFile* memos = requireMemoFile("AddMemo");
    if (!memos || trimRight(text).empty()) return 0;
    std::int32_t block = 0;
    const bool stored = tryMemo(*memos, 0, memos->name() + " [AddMemo]", [&] {
        block = memos->write(memos->LockMemoPadAndSeekEOF("AddMemo()"), {RTrim(text)});
        memos->finishWrite();
    });
    return stored ? block : 0;
}

std::int32_t CopyMemo(int sourceArea, std::int32_t block, CopyMemoMode mode) {
    if (block == 0) return 0;
    const MemoFile* source = [&] {
        const AreaScope selected(sourceArea);
        return requireMemoFile("CopyMemo");
    }();
    MemoFile* target = source ? requireMemoFile("CopyMemo") : nullptr;
    if (!target) return 0;

    constexpr const char* routine = " [AppendFrom/CopyTo]";
    std::int32_t copy = 0;
    const bool stored = tryMemo(*target, errMemoWrite, target->name() + routine, [&] {
        Memo memo;
        if (!source->holds(block) || codeOf([&] { memo = source->read(block); }) != 0) {
            throw Failure(errReadFault, source->name() + routine);
        }
        const std::int32_t end = target->LockMemoPadAndSeekEOF("CopyMemo()");
        copy = target->write(mode == CopyMemoMode::SameBlock && hasRoomAt(*target, block, memo) ? block : end, memo);
        target->finishWrite();
    });
    return stored ? copy : 0;
}

void PackMemofile() {
    if (!MemoFieldCheck("PackMemofile")) return;
    if (!currentArea()->ExclusiveUse) return SetError(errExclusiveRequired, " [PackMemofile]");
    packMemosOnly();
}

double ActiveMemos() {
    const MemoFile* memos = requireMemoFile("ActiveMemos");
    const double blocks = memos ? memos->numberAt(0) - 1.0 : 0;
    return blocks > 0 ? std::max(0.0, 1 - memos->abandonedBlocks() / blocks) : 1;
}

}  // namespace dbengine
