#include "dbengine/index/index_file.h"

#include "dbengine/base/failure.h"

namespace dbengine {

std::optional<IndexFile> IndexFile::adopt(os::File file) {
    MdxHeader::Bytes bytes;
    const std::uint64_t size = file.size();
    if (size < MdxHeader::length + pageSize) return std::nullopt;
    file.readExactlyAt(0, bytes);
    const MdxHeader header(bytes);
    if (header.tagCount() < 1 || header.tagCount() > maxTagCount) return std::nullopt;
    return IndexFile(std::move(file), header, size);
}

IndexFile::IndexFile(os::File file, const MdxHeader& header) : IndexFile(std::move(file), header, MdxHeader::length) {
    write(newTag, 0, {header_.bytes().data(), MdxHeader::length});
}

IndexFile::IndexFile(os::File file, const MdxHeader& header, std::uint64_t size)
    : file_(std::move(file)), size_(size), header_(header), storedHeader_(header) {}

std::string IndexFile::describe(int tag) const { return name() + " [tag: " + header_.tagName(tag) + "]"; }

void IndexFile::FlushMdxHeader() {
    if (header_ == storedHeader_) return;
    write(1, 0, {header_.bytes().data(), MdxHeader::length});
    storedHeader_ = header_;
}

std::optional<TagHeader> IndexFile::readTagHeader(int tag) const {
    Page page{};
    const std::uint64_t offset = offsetOf(header_.tagHeaderBlock(tag));
    if (offset < MdxHeader::length || file_.readAt(offset, page) < TagHeader::usedLength) return std::nullopt;
    return TagHeader(page);
}

void IndexFile::writeTagHeader(int tag, const TagHeader& header) {
    const std::string_view bytes(header.page().data(), TagHeader::usedLength);
    failingWith([&] { return "Error writing index file:  " + describe(tag) + " [WriteAnchor]"; },
                [&] { file_.writeAt(offsetOf(header_.tagHeaderBlock(tag)), bytes); });
}

void IndexFile::SeekAndWrite(int tag, Block block, const Page& page) {
    write(tag, block, {page.data(), pageSize});
    cache_.store(block, page);
}

Block IndexFile::appendPages(int tag, std::span<const Page> pages) {
    const Block first = endBlock();
    write(tag, first, {reinterpret_cast<const char*>(pages.data()), pages.size_bytes()});
    size_ = offsetOf(first) + pages.size_bytes();
    header_.setNextFreeBlock(endBlock());
    return first;
}

void IndexFile::refresh() {
    cache_.clear();
    size_ = file_.size();
}

const Page& IndexFile::load(int tag, Block block) {
    return failingWith([&] { return "Error reading index file: " + describe(tag) + " [SeekAndRead]"; },
                       [&]() -> const Page& { return cache_.load(file_, block); });
}

void IndexFile::write(int tag, Block block, std::string_view bytes) {
    try {
        file_.writeAt(offsetOf(block), bytes);
    } catch (const os::FileError& error) {
        cache_.clear();
        throw Failure(error.code(), tag == newTag ? " [MakeIndex]"
                                                  : "Error writing index file: " + describe(tag) + " [SeekAndWrite]");
    }
}

}  // namespace dbengine
