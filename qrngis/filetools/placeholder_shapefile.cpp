#include "qrngis/filetools/placeholder_shapefile.h"

#include "mappack/formats/bytes.h"
#include "mappack/formats/dbf_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/shp_format.h"

namespace qrngis {

using namespace mappack;

namespace {

constexpr std::uint32_t contentWords = 10;
constexpr std::size_t recordSize = shp::kEntrySize + 2 * contentWords;

/// A header, and zeros for the entries.
std::string blankFile(std::uint32_t entries, std::size_t entrySize) {
    std::string bytes(shp::kHeaderSize + entries * entrySize, '\0');
    storeBig32(&bytes[0], shp::kFileCode);
    storeBig32(&bytes[shp::kLengthAt], std::uint32_t(bytes.size() / 2));
    storeLittle(&bytes[shp::kVersionAt], shp::kVersion);
    return bytes;
}

std::string shapesFor(std::uint32_t records) {
    std::string bytes = blankFile(records, recordSize);
    for (std::uint32_t i = 0; i < records; ++i) {
        char* content = storeBig32(storeBig32(&bytes[shp::kHeaderSize + i * recordSize], i + 1), contentWords);
        storeLittle<std::int32_t>(content, shp::kPoint);
    }
    return bytes;
}

std::string indexFor(std::uint32_t records) {
    std::string bytes = blankFile(records, shp::kEntrySize);
    char* entry = bytes.data() + shp::kHeaderSize;
    for (std::uint32_t i = 0; i < records; ++i)
        entry = storeBig32(storeBig32(entry, std::uint32_t((shp::kHeaderSize + i * recordSize) / 2)), contentWords);
    return bytes;
}

/// The header alone could ask for gigabytes.
std::uint32_t checkedRecordCount(const os::Path& table) {
    return namingFile("open", toText(table), [&] { return std::uint32_t(DbfFile(table, {}).recordCount()); });
}

}  // namespace

PlaceholderShapefile::PlaceholderShapefile(const os::Path& table)
    : PlaceholderShapefile(table, checkedRecordCount(table)) {}

PlaceholderShapefile::PlaceholderShapefile(const os::Path& table, std::uint32_t records)
    : index_(os::companion(table, ".shx"), indexFor(records)),
      shapes_(os::companion(table, ".shp"), shapesFor(records)) {}

PlaceholderShapefile::OwnFile::OwnFile(const os::Path& path, const std::string& content)
    : path_(path), size_(content.size()) {
    if (os::findFile(path))
        throw Error("\"" + toText(path) + "\" is in the way: it belongs to no shapefile. Move it, and try again.");
    os::File file = os::File::createNew(path);
    try {
        file.writeAt(0, content);
        file.close();
        written_ = os::modificationTime(path);
    } catch (const os::FileError&) {
        os::removeFile(path);
        throw;
    }
}

PlaceholderShapefile::OwnFile::~OwnFile() {
    try {
        if (os::fileSize(path_) == size_ && os::modificationTime(path_) == written_) os::removeFile(path_);
    } catch (const os::FileError&) {
        // It is gone already, or can't be removed; the table is whole either way.
    }
}

}  // namespace qrngis
