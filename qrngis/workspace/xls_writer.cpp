#include "qrngis/workspace/xls_writer.h"

#include <bit>

namespace qrngis {
namespace {

static_assert(std::endian::native == std::endian::little);

template <class... Numbers>
std::string pack(Numbers... numbers) {
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&numbers), sizeof numbers), ...);
    return bytes;
}

template <class... Numbers>
std::string words(Numbers... numbers) {
    return pack(static_cast<uint16_t>(numbers)...);
}

template <class... Numbers>
std::string longs(Numbers... numbers) {
    return pack(static_cast<uint32_t>(numbers)...);
}

std::string utf16(QStringView text) { return {reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2}; }

/// A text with a length of one byte.
std::string shortText(QStringView text) { return pack(uint8_t(text.size()), uint8_t(1)) + utf16(text); }

// The records of the stream "Workbook", as [MS-XLS] describes them.

enum RecordType {
    EndOfFile = 0x000A,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    CellFormat = 0x00E0,
    SharedStrings = 0x00FC,
    SharedLabel = 0x00FD,
    Dimensions = 0x0200,
    Number = 0x0203,
    Window2 = 0x023E,
    Style = 0x0293,
    BeginOfFile = 0x0809,
};

constexpr size_t maxRecordSize = 8224;
constexpr int maxRows = 65536, maxColumns = 256, maxTextLength = 32767;
constexpr int styleFormats = 15, numberFormat = 15, textFormat = 16;

std::string record(RecordType type, const std::string& data = {}) { return words(type, data.size()) + data; }

std::string beginOfFile(int kind) { return record(BeginOfFile, words(0x0600, kind, 0x0DBB, 0x07CC) + longs(0, 6)); }

std::string formats() {
    const auto format = [](int numberStyle, int kind, int overrides) {
        return record(CellFormat, words(0, numberStyle, kind, 0x0020, overrides) + longs(0, 0) + words(0x20C0));
    };
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += record(Font, words(200, 0, 0x7FFF, 400, 0, 0, 0) + shortText(u"Arial"));
    for (int i = 0; i < styleFormats; ++i) bytes += format(0, 0xFFF5, i == 0 ? 0 : 0xF400);
    return bytes + format(0, 0x0001, 0) + format(49, 0x0001, 0x0400) + record(Style, words(0x8000, 0xFF00));
}

/// A text that outgrows its record goes on in the next one, after a byte that names its encoding again.
std::string sharedStrings(const std::vector<QStringView>& texts) {
    std::string bytes;
    std::string data = longs(texts.size(), texts.size());
    const auto endRecord = [&] { bytes += record(bytes.empty() ? SharedStrings : Continue, std::exchange(data, {})); };
    for (QStringView text : texts) {
        if (data.size() + 7 > maxRecordSize) endRecord();
        data += words(text.size());
        while (true) {
            data += '\1';
            qsizetype length = std::min<qsizetype>(text.size(), (maxRecordSize - data.size()) / 2);
            if (length < text.size() && text[length].isLowSurrogate()) --length;
            data += utf16(text.first(length));
            text = text.sliced(length);
            if (text.isEmpty()) break;
            endRecord();
        }
    }
    endRecord();
    return bytes;
}

std::string workbookStream(const std::vector<SheetCell>& cells) {
    std::vector<QStringView> texts;
    std::string values;
    int rows = 0, columns = 0;
    for (const auto& [row, column, value] : cells) {
        const auto* text = std::get_if<QString>(&value);
        if (row >= maxRows || column >= maxColumns || (text && text->size() > maxTextLength))
            throw std::runtime_error(
                "An .xls workbook holds at most 65536 rows, 256 columns and 32767 characters in a cell.");
        rows = std::max(rows, row + 1);
        columns = std::max(columns, column + 1);
        if (text) {
            values += record(SharedLabel, words(row, column, textFormat) + longs(texts.size()));
            texts.emplace_back(*text);
        } else {
            values += record(Number, words(row, column, numberFormat) + pack(std::get<double>(value)));
        }
    }
    const std::string head = beginOfFile(0x0005) + record(CodePage, words(1200)) +
                             record(Window1, words(0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 600)) + formats();
    const std::string tail = sharedStrings(texts) + record(EndOfFile);
    const auto sheetAt = [](size_t offset) {
        return record(BoundSheet, longs(offset) + words(0) + shortText(u"Sheet1"));
    };
    return head + sheetAt(head.size() + sheetAt(0).size() + tail.size()) + tail + beginOfFile(0x0010) +
           record(Dimensions, longs(0, rows) + words(0, columns, 0)) + values +
           record(Window2, words(0x06B6, 0, 0, 0x0040, 0, 0, 0, 0, 0)) + record(EndOfFile);
}

// The compound file around it, as [MS-CFB] describes it: the stream, the directory, the allocation table, and the
// sectors that list those of the table for which the header has no room.

constexpr size_t sectorSize = 512, idsPerSector = sectorSize / 4, idsInHeader = 109, smallestStream = 4096;
constexpr uint32_t listSector = 0xFFFFFFFC, tableSector = 0xFFFFFFFD, endOfChain = 0xFFFFFFFE, none = 0xFFFFFFFF;

size_t wholeUnits(size_t size, size_t unit) { return (size + unit - 1) / unit; }

std::string directoryEntry(QStringView name, uint8_t type, uint32_t child, uint32_t start, size_t size) {
    std::string bytes = utf16(name);
    bytes.resize(64);
    bytes +=
        words(name.isEmpty() ? 0 : name.size() * 2 + 2) + pack(type, uint8_t(type != 0)) + longs(none, none, child);
    bytes.resize(116);
    return bytes + longs(start, size, 0);
}

/// The allocation table: the stream's chain and the directory's, then the marks of the table's and the lists' sectors.
std::string allocationTable(size_t directory, size_t tables, size_t lists) {
    const size_t firstTable = directory + 1, firstList = firstTable + tables;
    std::string ids;
    for (size_t id = 0; id < tables * idsPerSector; ++id) {
        if (id < firstTable)
            ids += longs(id + 1 < directory ? id + 1 : endOfChain);
        else
            ids += longs(id < firstList ? tableSector : id < firstList + lists ? listSector : none);
    }
    return ids;
}

std::string compoundFile(std::string stream) {
    const size_t directory = wholeUnits(std::max(stream.size(), smallestStream), sectorSize);
    stream.resize(directory * sectorSize);
    size_t tables = 1, lists = 0;
    while (tables * idsPerSector < directory + 1 + tables + lists)
        if (++tables > idsInHeader) lists = wholeUnits(tables - idsInHeader, idsPerSector - 1);
    const size_t firstTable = directory + 1, firstList = firstTable + tables;
    const auto tableIds = [&](size_t from, size_t count) {
        std::string ids;
        for (size_t i = from; i < from + count; ++i) ids += longs(i < tables ? firstTable + i : none);
        return ids;
    };

    std::string file = longs(0xE011CFD0, 0xE11AB1A1, 0, 0, 0, 0) + words(0x003E, 3, 0xFFFE, 9, 6, 0, 0, 0) +
                       longs(0, tables, directory, 0, smallestStream, endOfChain, 0) +
                       longs(lists ? firstList : endOfChain, lists) + tableIds(0, idsInHeader) + stream;
    file += directoryEntry(u"Root Entry", 5, 1, endOfChain, 0) + directoryEntry(u"Workbook", 2, none, 0, stream.size());
    for (int i = 0; i < 2; ++i) file += directoryEntry({}, 0, none, 0, 0);
    file += allocationTable(directory, tables, lists);
    for (size_t i = 0; i < lists; ++i)
        file += tableIds(idsInHeader + i * (idsPerSector - 1), idsPerSector - 1) +
                longs(i + 1 < lists ? firstList + i + 1 : endOfChain);
    return file;
}

}  // namespace

std::string xlsBytes(const std::vector<SheetCell>& cells) { return compoundFile(workbookStream(cells)); }

}  // namespace qrngis
