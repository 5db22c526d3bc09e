#include "dbengine/table/header.h"

#include <algorithm>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

constexpr int dBase2HeaderLength = 521;
constexpr std::size_t dBase2Slots = 32;

std::string notDbase(const std::string& name) { return name + " is not a dBASE database."; }

[[noreturn]] void reject(const std::string& name, const std::string& reason) {
    throw Failure(errNotDbase, notDbase(name) + " (" + reason + ") [Use/OpenDbf]");
}

void ReadProlog(TDbfTable& table) {
    if (table.DbfFile.file().readAt(0, table.Prolog) < prologSize) {
        throw Failure(errNotDbase, notDbase(table.FileName) + " (Prolog is less than 32 bytes) [USE/OpenDBF]");
    }
    const int version = table.version();
    if (!isTableLevel(version) && version != dBase2 && version != dBase3NoMemo && version != level7NoMemo) {
        throw Failure(errNotDbase, notDbase(table.FileName) + "(Invalid version byte)+ [USE/OpenDBF]");
    }
}

/// As much of the header as the file has.
std::string headerImage(TDbfTable& table) {
    std::string image(static_cast<std::size_t>(table.HeaderLen), '\0');
    image.resize(table.DbfFile.file().readAt(0, image));
    return image;
}

/// The number of descriptors before the terminator; `slots` when there is none.
std::size_t countDescriptors(std::string_view image, const DescriptorLayout& layout, std::size_t slots) {
    for (std::size_t i = 0; i < slots; ++i) {
        const std::size_t at = layout.first + i * layout.size;
        if (at < image.size() && image[at] == headerTerminator) return i;
    }
    return slots;
}

TDbfFieldDesc ReadFieldDescriptor(std::string_view bytes, const DescriptorLayout& layout,
                                  const std::string& tableName) {
    TDbfFieldDesc field;
    field.name = asciiUpper(trimRight(bytes.substr(0, std::min(bytes.find('\0'), maxFieldNameLength))));
    field.type = isBlobType(bytes[layout.type]) ? 'M' : bytes[layout.type];
    field.length = load8(&bytes[layout.length]);
    field.decimals = load8(&bytes[layout.decimals]);
    if (!isFieldType(field.type)) {
        throw Failure(errFieldType,
                      "Field: " + field.name + " [" + field.type + "] in " + tableName + " is not a valid field type");
    }
    return field;
}

void readFields(TDbfTable& table, std::string_view image, std::size_t count) {
    const DescriptorLayout layout = descriptorLayout(table.version());
    if (count == 0) throw Failure(errCorruptIndex, "Error reading " + table.FileName + " [Use/OpenDbf]");
    int offset = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view descriptor = image.substr(layout.first + i * layout.size, layout.size);
        TDbfFieldDesc& field = table.Fields.emplace_back(ReadFieldDescriptor(descriptor, layout, table.FileName));
        field.offset = offset;
        offset += field.length;
    }
}

void checkRecordLength(const TDbfTable& table) {
    const int slack = table.RecordLen - (table.Fields.back().offset + table.Fields.back().length);
    if (slack < 0) reject(table.FileName, "Fields overrun the record");
    // Some programs keep the high byte of a long text's length in its decimals. Others just leave junk there.
    for (const TDbfFieldDesc& field : table.Fields) {
        if (field.type == 'C' && field.decimals > 0 && slack >= field.decimals * 256) {
            reject(table.FileName, "Field " + field.name + " is longer than 255 bytes");
        }
    }
}

std::string dateText(const char* year, const char* month, const char* day) {
    return formatDate({1900 + load8(year), load8(month) % 100, load8(day) % 100});
}

/// Both return the record count that the header claims.
std::uint32_t ReadDbf3Header(TDbfTable& table) {
    const char* prolog = table.Prolog.data();
    table.MemoPresent = (table.version() & 0x80) != 0;
    table.LastUpdate = dateText(prolog + 1, prolog + 2, prolog + 3);
    table.HeaderLen = load16(prolog + headerLengthOffset);
    table.RecordLen = load16(prolog + recordLengthOffset);

    const DescriptorLayout layout = descriptorLayout(table.version());
    const auto length = static_cast<std::size_t>(table.HeaderLen);
    const std::size_t slots = (std::max(length, layout.first) - layout.first) / layout.size;
    const std::string image = headerImage(table);
    const bool whole = image.size() == length;
    const std::size_t count = whole ? countDescriptors(image, layout, slots) : slots;
    if (slots == 0 || count > maxFieldCount) reject(JustFileName(table.FileName), "Number of fields is out of range");
    if (!whole) reject(table.FileName, "Header is longer than the file");
    readFields(table, image, count);
    return load32(prolog + 4);
}

std::uint32_t ReadDbf2Header(TDbfTable& table) {
    const char* prolog = table.Prolog.data();
    table.MemoPresent = false;
    table.LastUpdate = dateText(prolog + 5, prolog + 3, prolog + 4);
    table.HeaderLen = dBase2HeaderLength;
    table.RecordLen = load16(prolog + 6);

    const std::string image = headerImage(table);
    if (image.size() < dBase2HeaderLength) {
        throw Failure(errNotDbase, notDbase(table.FileName) + "(Header is less than 521 bytes) [Use/OpenDBF]");
    }
    const std::size_t count = countDescriptors(image, descriptorLayout(dBase2), dBase2Slots);
    if (count == dBase2Slots) {
        throw Failure(errNotDbase,
                      notDbase(JustFileName(table.FileName)) + "(Number of fields is out of range) [Use/OpenDbf]");
    }
    readFields(table, image, count);
    return load16(prolog + 1);
}

/// A claim that the file has no room for is worth nothing: the records then end at the end mark or with the file.
std::int32_t believableCount(RecordFile& file, std::uint32_t claimed) {
    const std::int32_t capacity = file.capacity();
    if (claimed <= static_cast<std::uint32_t>(capacity)) return static_cast<std::int32_t>(claimed);
    const ReadAhead readAhead(file);
    std::int32_t count = 0;
    while (count < capacity && !file.read(count + 1).starts_with(endOfFileMark)) ++count;
    return count;
}

}  // namespace

void readHeader(TDbfTable& table) {
    ReadProlog(table);
    const std::uint32_t claimed = IsDbase2(table) ? ReadDbf2Header(table) : ReadDbf3Header(table);
    checkRecordLength(table);
    table.DbfFile.setLayout(table.HeaderLen, table.RecordLen);
    table.RecordCount = believableCount(table.DbfFile, claimed);
}

void stampHeader(std::span<char> header, std::int32_t count) {
    const Date date = today();
    const auto year = static_cast<char>(date.year - 1900);
    const auto month = static_cast<char>(date.month);
    const auto day = static_cast<char>(date.day);
    if (load8(header.data()) == dBase2) {
        store16(&header[1], static_cast<std::uint16_t>(count));
        std::ranges::copy(std::array{month, day, year}, &header[3]);
    } else {
        std::ranges::copy(std::array{year, month, day}, &header[1]);
        store32(&header[4], static_cast<std::uint32_t>(count));
    }
}

}  // namespace dbengine
