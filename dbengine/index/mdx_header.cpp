#include "dbengine/index/mdx_header.h"

#include <algorithm>
#include <cstring>

#include "dbengine/base/calendar.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/tag_info.h"

namespace dbengine {
namespace {

enum Offset : std::size_t {
    versionAt = 0,
    createdAt = 1,
    tableNameAt = 4,
    blocksPerPageAt = 20,
    pageSizeAt = 22,
    isProductionAt = 24,
    entryCountAt = 25,
    entryLengthAt = 26,
    tagCountAt = 28,
    nextFreeBlockAt = 32,
    updatedAt = 44,
    tagTableAt = 512,
};

enum EntryOffset : std::size_t {
    headerBlockAt = 0,
    nameAt = 4,
    lowerAt = 16,
    higherAt = 17,
    parentAt = 18,
    kindAt = 19,
    keyTypeAt = 20,
};

constexpr char version = 2;
constexpr char entryKind = 2;
constexpr std::size_t entryLength = 32;
constexpr std::size_t tableNameLength = 15;

std::string storedName(std::string_view name) { return asciiUpper(name.substr(0, maxTagNameLength)); }

}  // namespace

MdxHeader CreateMdxHeader(std::string_view tablePath) {
    MdxHeader::Bytes bytes{};
    bytes[versionAt] = version;
    const Date date = today();
    for (const Offset offset : {createdAt, updatedAt}) {
        bytes[offset] = static_cast<char>(date.year - 1900);
        bytes[offset + 1] = static_cast<char>(date.month);
        bytes[offset + 2] = static_cast<char>(date.day);
    }
    asciiUpper(JustName(tablePath)).copy(&bytes[tableNameAt], tableNameLength);
    store16(&bytes[blocksPerPageAt], blocksPerPage);
    store16(&bytes[pageSizeAt], pageSize);
    bytes[isProductionAt] = 1;
    bytes[entryCountAt] = maxTagCount + 1;
    store16(&bytes[entryLengthAt], entryLength);
    return MdxHeader(bytes);
}

int MdxHeader::tagCount() const { return load8(&bytes_[tagCountAt]); }

std::string MdxHeader::tagName(int tag) const {
    const std::string_view field(entry(tag) + nameAt, maxTagNameLength);
    return std::string(field.substr(0, field.find('\0')));
}

Block MdxHeader::tagHeaderBlock(int tag) const { return load32(entry(tag) + headerBlockAt); }

void MdxHeader::setNextFreeBlock(Block block) { store32(&bytes_[nextFreeBlockAt], block); }

bool MdxHeader::AddTagEntry(std::string_view name, Block header, char keyType) {
    DeleteTagEntry(name);
    if (tagCount() >= maxTagCount) return false;
    setTagCount(tagCount() + 1);
    char* const added = entry(tagCount());
    std::fill_n(added, entryLength, '\0');
    store32(added + headerBlockAt, header);
    storedName(name).copy(added + nameAt, maxTagNameLength);
    added[kindAt] = entryKind;
    added[keyTypeAt] = keyType;
    rebuildNameTree();
    return true;
}

void MdxHeader::DeleteTagEntry(std::string_view name) {
    for (int tag = 1; tag <= tagCount(); ++tag) {
        if (tagName(tag) != storedName(name)) continue;
        std::memmove(entry(tag), entry(tagCount()), entryLength);
        setTagCount(tagCount() - 1);
        return rebuildNameTree();
    }
}

char* MdxHeader::entry(int tag) { return &bytes_[tagTableAt + entryLength * static_cast<std::size_t>(tag)]; }

const char* MdxHeader::entry(int tag) const {
    return &bytes_[tagTableAt + entryLength * static_cast<std::size_t>(tag)];
}

void MdxHeader::setTagCount(int count) { bytes_[tagCountAt] = static_cast<char>(count); }

void MdxHeader::rebuildNameTree() {
    for (int tag = 0; tag <= tagCount(); ++tag) std::fill(entry(tag) + lowerAt, entry(tag) + kindAt, '\0');
    entry(0)[higherAt] = 1;
    for (int tag = 2; tag <= tagCount(); ++tag) {
        int parent = 0;
        char* link = entry(0) + higherAt;
        while (*link != 0) {
            parent = static_cast<unsigned char>(*link);
            link = entry(parent) + (tagName(tag) < tagName(parent) ? lowerAt : higherAt);
        }
        *link = static_cast<char>(tag);
        entry(tag)[parentAt] = static_cast<char>(parent);
    }
}

}  // namespace dbengine
