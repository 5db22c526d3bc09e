#pragma once

#include <optional>
#include <span>
#include <string>

#include "dbengine/index/mdx_header.h"
#include "dbengine/index/page_cache.h"
#include "dbengine/index/tag_header.h"
#include "platform/os/file.h"

namespace dbengine {

/// An open MDX file: its header, its tag headers and its nodes. It only grows. `tag` arguments name the tag in
/// messages. Failures are thrown as `Failure`.
class IndexFile {
public:
    /// Stands for the tag that is being built, which the header doesn't list yet.
    static constexpr int newTag = 0;

    /// Takes over a file and reads its header. Throws `os::FileError`; none for a file too short or with too many tags.
    static std::optional<IndexFile> adopt(os::File file);
    /// Takes over an empty file and writes `header` into it.
    IndexFile(os::File file, const MdxHeader& header);

    std::string name() const { return file_.path().string(); }
    /// The file and the tag, as messages name them.
    std::string describe(int tag) const;
    os::File& file() { return file_; }

    const MdxHeader& header() const { return header_; }
    MdxHeader& header() { return header_; }
    /// Writes the header when it has changed.
    void FlushMdxHeader();

    /// None when the file ends before the header does. Throws `os::FileError`.
    std::optional<TagHeader> readTagHeader(int tag) const;
    void writeTagHeader(int tag, const TagHeader& header);

    /// The first block that is not in use.
    Block endBlock() const { return static_cast<Block>((size_ + blockSize - 1) / blockSize); }
    bool holdsPage(Block block) const {
        return offsetOf(block) >= MdxHeader::length && offsetOf(block) + pageSize <= size_;
    }

    /// The page stays valid until the next read or write.
    const Page& SeekAndRead(int tag, Block block) {
        const Page* held = cache_.find(block);
        return held ? *held : load(tag, block);
    }
    void SeekAndWrite(int tag, Block block, const Page& page);
    /// Returns the block of the first page.
    Block appendPages(int tag, std::span<const Page> pages);

    /// Forgets what was read, since another user may have written. Throws `os::FileError`.
    void refresh();

private:
    IndexFile(os::File file, const MdxHeader& header, std::uint64_t size);

    static std::uint64_t offsetOf(Block block) { return std::uint64_t{block} * blockSize; }
    const Page& load(int tag, Block block);
    void write(int tag, Block block, std::string_view bytes);

    os::File file_;
    std::uint64_t size_;
    MdxHeader header_;
    MdxHeader storedHeader_;
    PageCache cache_;
};

}  // namespace dbengine
