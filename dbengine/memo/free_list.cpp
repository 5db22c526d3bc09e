#include "dbengine/memo/free_list.h"

#include <algorithm>
#include <cstdlib>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"

namespace dbengine {
namespace {

constexpr int longestWalk = 100;

/// The blocks that the memo at `block` takes up; 0 when none begins there.
std::uint32_t blocksUsedAt(MemoFile& memos, std::uint32_t block) {
    std::array<char, blockHeaderSize> header{};
    if (block < memos.firstBlock()) return 0;
    memos.file().readAt(memos.offsetOf(block), header);
    return memos.blocksFor(usedLength({header.data(), header.size()}).value_or(0));
}

/// Whether a memo that begins in the blocks from `from` up to `end` reaches `start` or beyond.
bool memoReaches(MemoFile& memos, std::uint64_t from, std::uint64_t start, std::uint64_t end) {
    constexpr std::uint64_t blocksPerRead = 256;
    const std::size_t size = memos.blockSize();
    std::string bytes;
    for (std::uint64_t block = from; block < end; ++block) {
        const std::size_t at = (block - from) % blocksPerRead * size;
        if (at == 0) {
            bytes.assign(std::min(blocksPerRead, end - block) * size + blockHeaderSize, '\0');
            memos.file().readAt(block * size, bytes);
        }
        const std::optional<std::uint32_t> length = usedLength(std::string_view(bytes).substr(at));
        if (length && block + memos.blocksFor(*length) > start) return true;
    }
    return false;
}

/// Whether the run lies in the file and nothing that looks like a memo overlaps it.
bool isFree(MemoFile& memos, std::uint64_t start, std::uint64_t count) {
    return start >= memos.firstBlock() && start + count <= memos.blocksFor(memos.file().size()) &&
           !memoReaches(memos, memos.firstBlock(), start, start + count);
}

std::uint64_t wholeBlocks(MemoFile& memos) {
    return std::max<std::uint64_t>(memos.file().size() / memos.blockSize(), 1);
}

/// A node holds the next one's number, then its own length; the file's header begins with the first one's.
std::uint32_t nextOf(const MemoFile& memos, std::uint32_t node) { return memos.numberAt(memos.offsetOf(node)); }

std::optional<std::int32_t> findFreeRun(MemoFile& memos, std::uint32_t needed) {
    const std::uint64_t end = wholeBlocks(memos);
    std::uint32_t node = nextOf(memos, 0);
    for (int visited = 0; visited < longestWalk && node != 0 && node < end; ++visited, node = nextOf(memos, node)) {
        if (memos.numberAt(memos.offsetOf(node) + 4) < needed) continue;
        if (!isFree(memos, node, needed)) break;
        return static_cast<std::int32_t>(node);
    }
    return std::nullopt;
}

/// The node after which `block` belongs, 0 for the header; none when the list can't be followed that far.
std::optional<std::uint32_t> nodeBefore(MemoFile& memos, std::uint32_t block) {
    std::uint32_t node = 0;
    for (std::uint32_t next; (next = nextOf(memos, node)) < block; node = next) {
        if (next <= node) return std::nullopt;  // the list ascends, so this is a loop
    }
    if (nextOf(memos, node) == block || (node != 0 && !isFree(memos, node, 1))) return std::nullopt;
    return node;
}

}  // namespace

std::int32_t AllocateMemoBlocks(MemoFile& memos, std::uint64_t size, std::int32_t oldBlock, std::int32_t endBlock) {
    if (!memos.reusesBlocks()) return endBlock;
    const std::uint32_t needed = memos.blocksFor(size + blockHeaderSize);
    const auto old = static_cast<std::uint32_t>(std::abs(oldBlock));
    const std::uint32_t held = blocksUsedAt(memos, old);
    if (held >= needed && !memoReaches(memos, old + 1, old + 1, old + needed)) return std::abs(oldBlock);
    memos.countAbandoned(held);
    return findFreeRun(memos, needed).value_or(endBlock);
}

void FreeMemoBlocks(MemoFile& memos, std::int32_t block) {
    const auto first = static_cast<std::uint32_t>(std::abs(block));
    const std::uint32_t count = blocksUsedAt(memos, first);
    if (count == 0) return;
    memos.countAbandoned(count);
    if (nextOf(memos, 0) == wholeBlocks(memos)) return;
    const std::optional<std::uint32_t> before = nodeBefore(memos, first);
    if (!before) return;

    std::array<char, blockHeaderSize> node{};
    store32(&node[0], nextOf(memos, *before));
    store32(&node[4], count);
    memos.file().writeAt(memos.offsetOf(first), {node.data(), node.size()});
    if (codeOf([&] { memos.setNumberAt(memos.offsetOf(*before), first); }) != 0) {
        throw Failure(errWriteFault, memos.name() + (*before == 0 ? " [MainHeaderWrite()]" : " [EditMemo/CloseMemo]"));
    }
}

}  // namespace dbengine
