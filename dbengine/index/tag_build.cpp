#include "dbengine/index/tag_build.h"

#include <algorithm>

#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/expression.h"
#include "dbengine/expression/parser.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/key_maker.h"
#include "dbengine/index/key_sorter.h"
#include "dbengine/index/tree_builder.h"

namespace dbengine {
namespace {

const std::string inAddIndexTag = " [AddIndexTag()]";

/// Spreads the calls of the progress procedure over reading the records and writing their keys.
class BuildProgress {
public:
    explicit BuildProgress(std::int32_t records)
        : callsLeft_(indexState.progressStep ? indexState.progressStepCount : 0),
          interval_(std::max<std::int64_t>(2, std::int64_t{records} / std::max(callsLeft_, 1) * 2)) {}

    void advance() {
        if (++sinceCall_ == interval_) call();
    }

    void finish() {
        while (callsLeft_ > 0) call();
    }

private:
    void call() {
        sinceCall_ = 0;
        if (callsLeft_ <= 0) return;
        --callsLeft_;
        // The procedure keeps windows alive, and they may select another area.
        const AreaScope scope;
        indexState.progressStep();
    }

    int callsLeft_;
    std::int64_t interval_;
    std::int64_t sinceCall_ = 0;
};

std::shared_ptr<TCompiledExpr> compiled(const std::string& text) {
    return std::make_shared<TCompiledExpr>(compileExpression(text));
}

KeyMaker compileTag(const TTagInfo& tag) {
    if (!tag.forexpr.empty()) {
        const ScopedValue keptError(errorState.DbfError, 0);
        const int code =
            tag.forexpr.size() > maxKeyExpressionLength ? errExpressionTooLong : CheckLogicalExpr(tag.forexpr);
        if (code != 0) throw Failure(code, "Invalid FOR expression for " + tag.name + inAddIndexTag);
    }
    if (tag.keyexpr.size() > maxKeyExpressionLength)
        throw Failure(errExpressionTooLong, "Invalid key expression for " + tag.name + inAddIndexTag);
    const auto key = compiled(tag.keyexpr);
    if (key->type == 'L' || key->type == 'M') throw Failure(errInternal, "Wrong parser return type" + inAddIndexTag);
    return {key, tag.forexpr.empty() ? nullptr : compiled(tag.forexpr)};
}

/// Opening accepts only the key length of a blank record. Shorter keys are padded to it, but an expression that gives
/// the current record a longer one, such as TRIM(NAME), makes no usable tag.
std::size_t keyLengthOf(KeyMaker& keys) {
    const std::size_t length = keys.blankLength();
    if (length < 1 || length > maxKeyLength || keys.naturalLength() > length)
        throw Failure(errInvalidSize, "Incorrect key length: Must be 1 to 100." + inAddIndexTag);
    return length;
}

void CheckIndexDiskSpace(const IndexFile& file, std::uint64_t records, const NodeShape& shape) {
    std::uint64_t needed = records * (shape.keyLength + NodeShape::numberLength) + pageSize;
    for (std::uint64_t nodes = records / shape.maxKeys; nodes > 0; nodes /= shape.maxKeys) needed += nodes * pageSize;
    const auto available = static_cast<std::uint64_t>(DiskFreeKB(os::Path(file.name()).parent_path().string()));
    if (available < needed / 1024)
        throw Failure(errDiskSpace, "Available disk space: " + std::to_string(available) +
                                        " KBytes;needed: " + std::to_string(needed / 1024) + " KBytes [MakeIndex]");
}

void collectKeys(TDbfArea& area, std::int32_t records, KeyMaker& keys, std::size_t keyLength, KeySorter& sorter,
                 BuildProgress& progress) {
    const std::string current(area.RecBuf.view());
    const ScopeExit restoreRecord([&] { area.RecBuf.assign(current); });
    const ScopedValue keptNumber(area.CurRecNo, area.CurRecNo);
    const ScopedValue keptEof(area.AtEof, area.AtEof);
    const ScopedValue keptBof(area.AtBof, area.AtBof);

    const ReadAhead scan(area);
    for (std::int32_t recNo = 1; recNo <= records; ++recNo) {
        progress.advance();
        if (!GetDbfRecord(area, recNo)) throw recordedFailure();
        if (keys.includesRecord()) sorter.add(keys.key(keyLength), static_cast<std::uint32_t>(recNo));
    }
}

/// Appends the tag's tree to the file and anchors it in `header`.
void BuildTag(IndexFile& file, KeyMaker& keys, TagHeader& header) {
    TDbfArea& area = *currentArea();
    const KeyOrder order = header.order();
    const std::int32_t records = area.RecordCount;
    CheckIndexDiskSpace(file, static_cast<std::uint64_t>(records), header.shape());

    BuildProgress progress(records);
    area.DbfFile.dropCache();
    KeySorter sorter(order, static_cast<std::size_t>(records), indexState.sortMemory);
    collectKeys(area, records, keys, order.length, sorter, progress);

    TreeBuilder tree(file, header.shape());
    const bool unique = header.definition().unique;
    sorter.drain([&](std::string_view key, std::uint32_t record) {
        const bool unwanted =
            unique && !tree.lastKey().empty() && order.compare(tree.lastKey().data(), key.data()) == 0;
        if (!unwanted) tree.add(key, record);
        progress.advance();
    });
    header.setHasKeys(!tree.lastKey().empty());
    header.setRoot(tree.finish());
    progress.finish();
}

}  // namespace

void AddIndexTag(IndexFile& file, const TTagInfo& tag) {
    TTagInfo trimmed = tag;
    trimmed.keyexpr = RTrim(tag.keyexpr);
    trimmed.forexpr = RTrim(tag.forexpr);
    KeyMaker keys = compileTag(trimmed);
    TagHeader header(trimmed, keys.type(), keyLengthOf(keys));
    BuildTag(file, keys, header);
    const Block block = file.appendPages(IndexFile::newTag, {&header.page(), 1});
    if (!file.header().AddTagEntry(trim(tag.name), block, keys.type()))
        throw Failure(errInvalidParameter, "An index holds at most 47 tags." + inAddIndexTag);
}

void rebuildTree(TagTree& tree, KeyMaker& keys) {
    TagHeader header = tree.header();
    BuildTag(tree.file(), keys, header);
    tree.setRoot(header.root());
    tree.setHasKeys(header.hasKeys());
    tree.WriteAnchor();
}

}  // namespace dbengine
