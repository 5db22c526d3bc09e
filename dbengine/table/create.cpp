#include "dbengine/table/create.h"

#include <algorithm>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/table/header.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

constexpr std::string_view languageDriver = "DBWINWE0";

[[noreturn]] void rejectDefinition() { throw Failure(errFieldType, "Invalid dBASE field definition [CreateDBF]"); }

std::string checkedName(std::string_view name) {
    if (trim(name).empty()) rejectDefinition();
    return asciiUpper(trim(name).substr(0, maxFieldNameLength));
}

/// The definition as a table of `level` stores it.
TDbfFieldDesc CheckFieldDef(TDbfFieldDesc field, int level) {
    field.name = checkedName(field.name);
    field.type = UpCaseChar(field.type);
    if (field.type == 'F' && level == dBase3) field.type = 'N';
    if (!isFieldType(field.type) && !(isBlobType(field.type) && (level == dBase4 || level == level7))) {
        rejectDefinition();
    }
    if (!field.isNumeric()) field.decimals = 0;
    if (!field.isNumeric() && field.type != 'C') field.length = field.type == 'D' ? 8 : field.type == 'L' ? 1 : 10;
    if (field.length < 1 || field.length > maxFieldLength) rejectDefinition();
    if (field.decimals < 0 || field.decimals > maxFieldLength) rejectDefinition();
    return field;
}

std::string emptyTableImage(std::span<const TDbfFieldDesc> definitions, int level) {
    if (definitions.empty() || definitions.size() > maxFieldCount) rejectDefinition();
    const DescriptorLayout layout = descriptorLayout(level);
    std::string image(layout.first, '\0');
    if (level == level7) image.replace(prologSize, languageDriver.size(), languageDriver);

    int recordLength = 1;
    bool hasMemo = false;
    for (const TDbfFieldDesc& definition : definitions) {
        const TDbfFieldDesc field = CheckFieldDef(definition, level);
        std::string descriptor = field.name;
        descriptor.resize(layout.size);
        descriptor[layout.type] = field.type;
        descriptor[layout.length] = static_cast<char>(field.length);
        descriptor[layout.decimals] = static_cast<char>(field.decimals);
        image += descriptor;
        recordLength += field.length;
        hasMemo |= field.isMemo() || isBlobType(field.type);
    }
    image += headerTerminator;

    image[0] = static_cast<char>(hasMemo ? level : level == level7 ? level7NoMemo : dBase3NoMemo);
    stampHeader(image, 0);
    store16(&image[headerLengthOffset], static_cast<std::uint16_t>(image.size()));
    store16(&image[recordLengthOffset], static_cast<std::uint16_t>(recordLength));
    return image + endOfFileMark;
}

/// Writes the new memo file `name` at `place`.
void writeEmptyMemo(const std::string& name, const os::Path& place, int level, int blockSize,
                    const std::string& caller) {
    os::File file = failingWith("Cannot create memo file " + name + " [" + caller + "]", [&] {
        claimIfPresent(name);
        return os::File::create(place);
    });
    failingWith(name + " [" + caller + "]", [&] { file.writeAt(0, emptyMemoImage(name, level, blockSize)); });
}

}  // namespace

bool CreateDBF(const std::string& name, std::span<const TDbfFieldDesc> definitions) {
    clearError();
    return recordingFailure("Error writing " + name + ". [CreateDbf]", [&] {
        const int level = tableSettings.level;
        const std::string image = emptyTableImage(definitions, level);
        const std::string path = fullPath(name, "DBF");
        const os::File claim = claimIfPresent(path);
        os::FileSetReplacement files(path);
        os::writeFile(files.stage(path), image);
        if (isTableLevel(load8(image.data()))) {
            const std::string memo = companionPath(path, MemoExt(level));
            if (memo == path) throw Failure(errFileInUse, "Cannot create memo file " + memo + " [CreateDbf()]");
            writeEmptyMemo(memo, files.stage(memo), level, tableSettings.memoBlockSize, "CreateDbf()");
        }
        // The production index of a table that this one replaces would be offered with it, and fail to open.
        files.drop(companionPath(path, "MDX"));
        files.commit();
    });
}

bool CreateMemo(const std::string& name, int level, int blockSize, const std::string& caller) {
    const std::string path = DefaultExt(name, MemoExt(level));
    return recordingFailure([&] { writeEmptyMemo(path, path, level, blockSize, caller); });
}

bool renameFields(const std::string& name, std::span<const std::string> fieldNames) {
    TDbfTable table;
    table.FileName = name;
    if (!OpenDbf(table)) return false;
    const bool renamed = recordingFailure("Error writing " + table.FileName + ". [renameFields]", [&] {
        if (fieldNames.size() != table.Fields.size()) rejectDefinition();
        const DescriptorLayout layout = descriptorLayout(table.version());
        std::string descriptors(fieldNames.size() * layout.size, '\0');
        table.DbfFile.file().readExactlyAt(layout.first, descriptors);
        for (std::size_t i = 0; i < fieldNames.size(); ++i) {
            std::string stored = checkedName(fieldNames[i]);
            if (stored == table.Fields[i].name) continue;  // a level-7 name may be longer on disk
            stored.resize(layout.type);
            descriptors.replace(i * layout.size, stored.size(), stored);
        }
        table.DbfFile.file().writeAt(layout.first, descriptors);
        table.DbfFile.file().sync();
    });
    return renamed && CloseDbf(table);
}

std::string emptyMemoImage(const std::string& name, int level, int blockSize) {
    std::string image(512, '\0');
    if (level == foxPro) {
        store32(&image[0], SwapLong(static_cast<std::uint32_t>(511 / blockSize + 1)));
        store16(&image[6], SwapWord(static_cast<std::uint16_t>(blockSize)));
        return image;
    }
    store32(&image[0], 1);
    if (level == dBase3) return image + endOfFileMark;

    asciiUpper(JustName(name)).copy(&image[8], 8);
    store16(&image[18], 0x0102);
    store16(&image[20], static_cast<std::uint16_t>(blockSize));
    return image.substr(0, 24);
}

}  // namespace dbengine
