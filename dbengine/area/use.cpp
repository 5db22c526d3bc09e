#include "dbengine/area/use.h"

#include "dbengine/area/cursor.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/base/text_codec.h"

namespace dbengine {
namespace {

constexpr std::size_t longestAlias = 64;

std::unique_ptr<TDbfArea>& selectedSlot() { return workAreas.DbfAreas[static_cast<std::size_t>(workAreas.CurArea)]; }

bool namesTable(const std::string& name) { return FileExistsDb(DefaultExt(name, "DBF")); }

/// Nothing keeps records in memory for a work area, so no virtual file or linked list can be opened.
void UseVirtualFile(const std::string& command) {
    SetError(errNoVirtualFiles, "[USE(" + command + ",<@Buffer>,<size>)]");
}

/// Moves a closing " ALIAS word" from the file name to the alias.
bool takeAlias(UseRequest& request) {
    constexpr std::string_view keyword = " ALIAS ";
    const std::size_t at = asciiUpper(request.fileName).rfind(keyword);
    if (at == std::string::npos || request.fileName.find_first_of("/\\", at) != std::string::npos) return false;
    const std::string rest = LTrim(request.fileName.substr(at + keyword.size()));
    request.alias = rest.substr(0, rest.find(' '));
    request.fileName = RTrim(request.fileName.substr(0, at));
    return true;
}

/// Whether `test` holds for a user area other than the selected one.
bool anyOtherArea(const std::function<bool(const TDbfArea&)>& test) {
    for (int n = 1; n <= lastUserArea; ++n) {
        if (n != workAreas.CurArea && areaAt(n) && test(*areaAt(n))) return true;
    }
    return false;
}

std::unique_ptr<TDbfArea> describeArea(const UseRequest& request) {
    auto area = std::make_unique<TDbfArea>();
    area->FileName = fullPath(request.fileName, "DBF");
    area->AliasName =
        asciiUpper(firstCharacters(request.alias.empty() ? JustName(area->FileName) : request.alias, longestAlias));
    area->ExclusiveUse = request.exclusive || workAreas.DefaultShareMode == modeExclusiveReadWrite;
    area->OpenFileMode = effectiveMode(area->ExclusiveUse ? modeExclusiveReadWrite : workAreas.DefaultShareMode);
    area->OemTranslate = !workAreas.ansiTables;
    if (const std::optional<DeclaredEncoding> declared = declaredEncoding(area->FileName)) {
        area->OemTranslate = declared->oem;
        area->TextEncoding = declared->memory;
    }
    area->EncryptProc = request.encrypt;
    area->DecryptProc = request.decrypt;
    return area;
}

void attachUserRecord(TDbfArea& area, const UseRequest& request) {
    std::span<char> bytes = request.userRecord;
    if (bytes.empty()) {
        area.ownUserRec = Spaces(area.RecordLen);
        bytes = area.ownUserRec;
    } else if (std::ssize(bytes) != area.RecordLen) {
        throw Failure(errInvalidSize, "Database record/buffer size mismatch: " + request.fileName +
                                          " [USE()]\n\rRecord Size=" + std::to_string(area.RecordLen) +
                                          ", Buffer Size=" + std::to_string(bytes.size()));
    }
    area.UserRec = Record(area.Fields, bytes);
}

/// Everything after the file is open. Throws `Failure`.
void furnish(TDbfArea& area, const UseRequest& request) {
    const UncheckedScope unchecked;
    attachUserRecord(area, request);
    if (anyOtherArea([&](const TDbfArea& other) { return other.AliasName == area.AliasName; })) {
        throw Failure(errInvalidParameter, "Alias name \"" + area.AliasName + "\" already in use. [USE]");
    }
    moveToNothing(area);
    GoTop();
    if (failed()) throw recordedFailure();
    if (area.MemoPresent && MemoHooks.MemoOpen) MemoHooks.MemoOpen(area.FileName);
    if (failed()) {
        throw Failure(errorState.DbfError, "Problem opening memo file [USE(" + request.fileName + ",<@Buffer>," +
                                               std::to_string(request.userRecord.size()) + ")]");
    }
}

}  // namespace

bool UseTable(const UseRequest& request) {
    clearError();
    CloseSelectedArea();
    std::unique_ptr<TDbfArea> area = describeArea(request);
    if (failed() || !OpenDbf(*area)) return false;
    return recordingFailure([&] {
        selectedSlot() = std::move(area);
        try {
            furnish(*currentArea(), request);
        } catch (...) {
            selectedSlot().reset();
            throw;
        }
    });
}

UseRequest parseUseCommand(std::string_view command) {
    UseRequest request{.fileName = AllTrim(command)};
    while (!namesTable(request.fileName)) {
        if (!request.exclusive && removeLastWord(" EXCLUSIVE", request.fileName)) {
            request.exclusive = true;
        } else if (!request.alias.empty() || !takeAlias(request)) {
            break;
        }
    }
    return request;
}

void Use(std::string_view command, char* buffer, int size) { UseCrypt(command, buffer, size, {}, {}); }

void UseCrypt(std::string_view command, char* buffer, int size, RecordCipher encrypt, RecordCipher decrypt) {
    clearError();
    CloseSelectedArea();
    if (failed() || trim(command).empty()) return;

    UseRequest request = parseUseCommand(command);
    const std::string shown = asciiUpper(trim(command)) + ' ';
    const bool isVirtual = Occurs("LINKED LIST", shown) > 0 || Occurs("VIRTUAL FILE", shown) > 0;
    if (isVirtual && !namesTable(request.fileName)) return UseVirtualFile(shown);
    if ((buffer == nullptr) != (size <= 0)) {
        return SetError(errInvalidParameter, "Buffer is NIL or size is zero, attempting to open " + shown + " [USE]");
    }
    if (buffer) request.userRecord = {buffer, static_cast<std::size_t>(size)};
    request.encrypt = std::move(encrypt);
    request.decrypt = std::move(decrypt);
    UseTable(request);
}

void CloseSelectedArea() {
    TDbfArea* area = currentArea();
    if (!area) return;
    const ScopeExit emptySlot([&slot = selectedSlot()] { slot.reset(); });
    clearError();
    if (IndexActive()) IndexHooks.IndexCloseAll();
    settleRecordCount();
    if (area->MemoInfo && MemoHooks.MemoClose) MemoHooks.MemoClose();
    keepingError([&] { CloseDbf(*area); });
}

void CloseAllAreas() {
    for (int n = 1; n <= lastUserArea; ++n) {
        workAreas.CurArea = n;
        CloseSelectedArea();
    }
    workAreas.CurArea = 1;
}

int areaHolding(const std::string& fileName) {
    for (int n = lastUserArea; n >= 1; --n) {
        if (areaAt(n) && sameFile(areaAt(n)->FileName, fileName)) return n;
    }
    return 0;
}

bool FileInUseElsewhere(const std::string& fileName, std::string_view routine) {
    if (!anyOtherArea([&](const TDbfArea& other) { return sameFile(other.FileName, fileName); })) return false;
    reportFileInUse(fileName, routine);
    return true;
}

void reportFileInUse(const std::string& fileName, std::string_view routine) {
    SetError(errFileInUse, "File: " + fileName + " is already in use. [" + std::string(routine) + "]");
}

}  // namespace dbengine
