#include "dbengine/area/copy.h"

#include <algorithm>
#include <numeric>

#include "dbengine/area/conditions.h"
#include "dbengine/area/cursor.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/base/text_codec.h"
#include "dbengine/table/create.h"

namespace dbengine {
namespace {

/// For each field of the target, the number of its source field or 0.
using FieldMap = std::vector<int>;

/// Has a second table open in the scratch area. Without a code-page file of its own it is read in the code page of the
/// selected table, so that its bytes pass unchanged, unless the selected one declares its encoding: then it is read by
/// the engine's own rule, and its text is turned into that encoding on its way.
class ScratchTable {
public:
    ScratchTable(const UseRequest& request, int mode) {
        const bool declared = declaredEncoding(currentArea()->FileName).has_value();
        const ScopedValue<bool> codePage(workAreas.ansiTables,
                                         declared ? workAreas.ansiTables : !currentArea()->OemTranslate);
        const ScopedValue<int> fileMode(fileModes.FileModeOverride, mode);
        const AreaScope selected(scratchArea);
        UseTable(request);
    }
    ~ScratchTable() {
        const UncheckedScope unchecked;
        const AreaScope selected(scratchArea);
        keepingError(CloseSelectedArea);
    }
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    bool isOpen() const { return areaAt(scratchArea) != nullptr; }
};

FieldMap mapInOrder(const TDbfArea& table) {
    FieldMap map(table.Fields.size());
    std::iota(map.begin(), map.end(), 1);
    return map;
}

/// Fields that share a name are paired in their order.
FieldMap mapByName(const TDbfArea& target, const TDbfArea& source) {
    FieldMap map;
    for (const TDbfFieldDesc& field : target.Fields) {
        int match = 0;
        for (int n = 1; n <= source.NumFields() && match == 0; ++n) {
            if (source.RecBuf.field(n).name == field.name && std::ranges::find(map, n) == map.end()) match = n;
        }
        map.push_back(match != 0 ? match : findField(source.Fields, field.name));
    }
    return map;
}

/// `text`, as `source` holds it in memory, as `target` does. None, and the error set, where the target's encoding
/// lacks a character.
std::optional<std::string> heldAsIn(const TDbfArea& target, const TDbfArea& source, std::string_view text) {
    std::optional<std::string> converted = recoded(text, source.TextEncoding, target.TextEncoding);
    if (!converted) {
        SetError(errInvalidParameter, "'" + TextCodec::of(source.TextEncoding).toUtf8(text) + "' can't be written in " +
                                          target.TextEncoding + ". [AppendFrom]");
    }
    return converted;
}

/// Fills memo field `n` of the selected table's user record from a memo or text field of the source.
void copyIntoMemo(TDbfArea& target, int n, int sourceArea, int sourceField) {
    const Record& source = areaAt(sourceArea)->UserRec;
    std::int32_t block = 0;
    if (source.field(sourceField).isMemo() && source.memoBlock(sourceField) != 0) {
        block = MemoHooks.MemoCopyFrom(sourceArea, source.memoBlock(sourceField));
    } else if (source.field(sourceField).type == 'C') {
        const std::optional<std::string> text = heldAsIn(target, *areaAt(sourceArea), source.stored(sourceField));
        if (!text) return;
        block = MemoHooks.MemoAdd(target.OemTranslate ? AnsiToOemStr(*text) : *text);
    } else if (source.field(sourceField).isMemo() &&
               source.field(sourceField).length == target.UserRec.field(n).length) {
        target.UserRec.setText(n, source.stored(sourceField));
    }
    if (block != 0) target.UserRec.setMemoBlock(n, block);
}

void appendConverted(int targetArea, int sourceArea, const FieldMap& map) {
    const AreaScope selected(targetArea);
    TDbfArea& target = *currentArea();
    const Record& source = areaAt(sourceArea)->UserRec;
    target.UserRec.clear();
    target.UserRec.setDeleted(source.deleted());
    for (int n = 1; n <= target.NumFields() && !failed(); ++n) {
        const int from = map[static_cast<std::size_t>(n - 1)];
        if (from == 0) continue;
        // Text in another encoding is turned into the target's; text in UTF-8 is cut between two letters.
        if (target.UserRec.field(n).type == 'C' && source.field(from).type == 'C' &&
            (target.TextEncoding != areaAt(sourceArea)->TextEncoding || target.TextEncoding == "UTF-8")) {
            if (const std::optional<std::string> text = heldAsIn(target, *areaAt(sourceArea), source.stored(from))) {
                const std::size_t width = static_cast<std::size_t>(target.UserRec.field(n).length);
                target.UserRec.setText(n, fitted(*text, width, target.TextEncoding));
            }
        } else if (!target.UserRec.field(n).isMemo()) {
            target.UserRec.copyField(n, source, from);
        } else if (target.MemoInfo) {
            copyIntoMemo(target, n, sourceArea, from);
        }
    }
    if (!failed()) Append();
}

/// Appends the visible records of one area to another, from its current record or else from its top.
void transfer(int targetArea, int sourceArea, const FieldMap& map, const CopyCondition& condition, bool fromCurrent) {
    const AreaScope selected(sourceArea);
    const ReadAhead readAhead(*currentArea());
    AppendBatch batch(*areaAt(targetArea));
    const auto goesOn = [&] {
        const AreaScope kept;
        return !condition || condition();
    };
    fromCurrent ? Skip(0) : GoTop();
    while (!failed() && !dEOF() && goesOn()) {
        appendConverted(targetArea, sourceArea, map);
        if (!failed()) Skip(1);
    }
    keepingError([&] { batch.finish(); });
}

/// Creates a table like the selected one, unless that would destroy an open one.
bool createLike(const TDbfArea& source, const std::string& path, std::string_view routine) {
    if (areaHolding(path) == 0) {
        return CreateDBF(path, source.Fields) && recordingFailure(" [" + std::string(routine) + "]", [&] {
                   copyDeclaredEncoding(source.FileName, DefaultExt(trim(path), "DBF"));
               });
    }
    reportFileInUse(path, routine);
    return false;
}

bool namesVirtualFile(std::string name) {
    return std::ranges::any_of(std::array{" VIRTUAL FILE", " LINKED LIST", " VIRTUAL", " LINKED"},
                               [&](const char* word) { return removeLastWord(word, name); });
}

void appendFrom(const std::string& name, const CopyCondition& condition,
                const std::function<FieldMap(const TDbfArea& source)>& mapFields) {
    clearError();
    const std::string routine = "AppendFrom(" + name + ")";
    const TDbfArea* target = currentArea();
    if (!target) return SetError(errNoDatabase, "[" + routine + "]");
    const std::string path = fullPath(name, "DBF");
    if (!FileExistsDb(path)) {
        if (namesVirtualFile(name)) return SetError(errNoDatabase, "Virtual file must be open. [" + routine + "]");
        return SetError(errFileNotFound, "[" + routine + "]");
    }
    if (sameFile(path, target->FileName)) {
        return SetError(errFileInUse, "Attempting to append file to itself. [" + routine + "]");
    }
    if (lacksMemoService(*target, routine)) return;

    int sourceArea = areaHolding(path);
    std::optional<ScratchTable> opened;
    if (sourceArea == 0) {
        if (!opened.emplace(UseRequest{.fileName = path, .alias = "*FROMFILE"}, modeSharedRead).isOpen()) return;
        sourceArea = scratchArea;
    }
    const TDbfArea& source = *areaAt(sourceArea);
    const FieldMap map = mapFields(source);
    if (std::ranges::count(map, 0) == std::ssize(map)) return;
    transfer(SelectedArea(), sourceArea, map, condition, condition || source.WhileCB || source.WhileExpr);
}

}  // namespace

void CopyStruTo(const std::string& name) {
    if (const TDbfArea* source = beginCommand("CopyStruTo")) createLike(*source, fullPath(name, "DBF"), "CopyStruTo");
}

void CopyTo(const std::string& name, const CopyCondition& condition) {
    const TDbfArea* source = beginCommand("CopyTo");
    if (!source || lacksMemoService(*source, "CopyTo(" + name + ")")) return;
    const std::string path = fullPath(name, "DBF");
    if (!createLike(*source, path, "CopyTo")) return;
    const ScratchTable target({.fileName = path, .exclusive = true, .alias = "?COPYTO?"}, noModeOverride);
    if (target.isOpen()) transfer(scratchArea, SelectedArea(), mapInOrder(*source), condition, bool{condition});
}

void AppendFrom(const std::string& name, const CopyCondition& condition) {
    appendFrom(name, condition, [](const TDbfArea& source) { return mapByName(*currentArea(), source); });
}

void AppendFromMapped(const std::string& name, std::span<const int> sourceFields) {
    appendFrom(name, {}, [&](const TDbfArea& source) {
        const auto exists = [&](int n) { return n >= 0 && n <= source.NumFields(); };
        if (sourceFields.size() == currentArea()->Fields.size() && std::ranges::all_of(sourceFields, exists)) {
            return FieldMap(sourceFields.begin(), sourceFields.end());
        }
        SetError(errInvalidParameter, "Invalid field number. [AppendFrom(" + name + ")]");
        return FieldMap();
    });
}

void CopyRecordMemos(int sourceArea) {
    TDbfArea* area = beginCommand("CopyRecordMemos");
    if (!area || lacksMemoService(*area, "CopyRecordMemos") || !fetch(*area, area->CurRecNo)) return;
    Record& record = area->RecBuf;
    for (int n = 1; n <= record.fieldCount(); ++n) {
        if (!record.field(n).isMemo() || record.memoBlock(n) == 0) continue;
        const std::int32_t copy = MemoHooks.MemoCopyFrom(sourceArea, record.memoBlock(n));
        if (failed()) break;
        record.setMemoBlock(n, copy);
    }
    DbfToUserRec(*area, area->UserRec);
}

}  // namespace dbengine
