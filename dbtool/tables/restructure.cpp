#include "dbtool/tables/restructure.h"

#include "dbengine/area/copy.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/table/create.h"

namespace dbtool {

using namespace dbengine;

namespace {

/// The table may have changed since the origin was noted, so the number counts only while the name agrees.
int numberOf(const FieldOrigin& origin, const FieldList& source) {
    if (origin.number == 0) return 0;
    const bool inPlace = origin.number <= std::ssize(source) && source[origin.number - 1].name == origin.name;
    return inPlace ? origin.number : findField(source, origin.name);
}

/// For each new field, the number of the source's field that fills it, or 0.
std::vector<int> pairFields(const std::vector<NewField>& fields, const FieldList& source) {
    std::vector<int> numbers;
    numbers.reserve(fields.size());
    for (const NewField& field : fields) numbers.push_back(numberOf(field.origin, source));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int namesake = findField(source, fields[i].definition.name);
        if (numbers[i] == 0 && std::ranges::count(numbers, namesake) == 0) numbers[i] = namesake;
    }
    return numbers;
}

FieldRenames renamesOf(const std::vector<NewField>& fields, const FieldList& source) {
    const std::vector<int> numbers = pairFields(fields, source);
    FieldRenames renames;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (numbers[i] != 0) renames.emplace(source[numbers[i] - 1].name, asciiUpper(fields[i].definition.name));
    }
    for (const TDbfFieldDesc& field : source) renames.emplace(field.name, "");
    return renames;
}

/// Whether the engine's code is that of a file call that failed, as on a full disk, rather than of records that can't
/// be read as a table's. The system's codes are those below 200.
bool isFileFailure(int code) {
    return (code > 0 && code < errNotDbase) || code == errDiskSpace || code == errMemoDiskFull || code == errMemoWrite;
}

/// Leaves the source held, so that nobody adds to it what the new table would lack.
void carryRecords(const RestructureRequest& request, const std::string& staged, std::optional<HeldTable>& source) {
    try {
        source.emplace(request.source);
        HeldTable table(staged);
        checked([&] { AppendFromMapped(request.source, pairFields(request.fields, source->fields())); });
        table.close();
    } catch (const CommandFailure& failure) {
        const std::string text = "Could not import data from:\r" + request.source + "\r" + failure.what();
        // An emptied table is no answer to a disk that is full or failing, or to a table that others use.
        if (isFileFailure(failure.code())) throw EVarkelError(text);
        throw ImportError(text);
    }
}

void renameInPlace(const std::string& table, const std::vector<std::string>& names) {
    const auto ioError = [](int code, const std::string& what) {
        return EVarkelError("I/O Error No: " + std::to_string(code) + what);
    };
    if (const int code = codeOf([&] { os::File::open(table, os::Access::ReadWrite, os::Share::Exclusive); })) {
        throw ioError(code, " opening " + table + " for update.");
    }
    checked([&] {
        if (!renameFields(table, names)) throw ioError(errorState.DbfError, " writing to " + table + ".");
    });
}

}  // namespace

TagNames restructure(const RestructureRequest& request) {
    const os::File claim = sameFile(request.source, request.target) ? os::File() : claimIfPresent(request.target);
    StagedTable staged(request.target);
    staged.encodingLike(request.source.empty() ? request.target : request.source);
    FieldList definitions;
    for (const NewField& field : request.fields) definitions.push_back(field.definition);
    checked([&] { CreateDBF(staged.path(), definitions); });

    std::optional<HeldTable> source;
    TagNames lost;
    if (!request.source.empty()) {
        carryRecords(request, staged.path(), source);
        lost = staged.indexLike(request.source, renamesOf(request.fields, source->fields()));
    }
    staged.commit();
    return lost;
}

TagNames renameTableFields(const std::string& table, const std::vector<std::string>& names) {
    const FieldList fields = readStructure(table);
    if (!FileExistsDb(companionPath(table, "MDX"))) {
        renameInPlace(table, names);
        return {};
    }
    // An index that speaks of the old names would keep the table from opening, so the two change together.
    StagedTable staged(table);
    staged.copyFrom(table);
    const os::File claim = claimIfPresent(table);
    renameInPlace(staged.path(), names);
    FieldRenames renames;
    for (std::size_t i = 0; i < fields.size(); ++i) renames.emplace(fields[i].name, asciiUpper(names[i]));
    const TagNames lost = staged.indexLike(table, renames);
    staged.commit();
    return lost;
}

}  // namespace dbtool
