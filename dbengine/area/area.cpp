#include "dbengine/area/area.h"

#include <cstdlib>

#include "dbengine/area/use.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/error.h"

namespace dbengine {
namespace {

/// Nobody is left to tell of an error, and the program must not be ended twice.
void closeQuietly() {
    const UncheckedScope unchecked;
    DoneWorkAreas();
}

}  // namespace

bool NoDbInUse(std::string_view routine) {
    if (currentArea()) return false;
    SetError(errNoDatabase,
             "No database in use [" + std::string(routine) + "]  WorkArea = " + std::to_string(workAreas.CurArea));
    return true;
}

void Select(int n) {
    if (n < 0 || n > lastUserArea) {
        return SetError(errInvalidParameter, "Invalid workarea selected = [Select(" + std::to_string(n) + ")]");
    }
    for (int candidate = 1; n == 0 && candidate <= lastUserArea; ++candidate) {
        if (!areaAt(candidate)) n = candidate;
    }
    if (n == 0) return SetError(errInvalidParameter, "No free workarea available [Select(0)]");
    workAreas.CurArea = n;
}

void InitWorkAreas() {
    [[maybe_unused]] static const int registered = std::atexit(closeQuietly);
    closeQuietly();
    ParserHooks = {};
    IndexHooks = {};
    MemoHooks = {};
    workAreas = {};
    errorState = {};
    fileModes = {};
    tableSettings = {};
    dateSettings = {};
    InitDateFormat();
}

void DoneWorkAreas() {
    try {
        for (int n = lastUserArea + 1; n <= scratchArea; ++n) {
            const AreaScope selected(n);
            CloseSelectedArea();
        }
        CloseAllAreas();
    } catch (const EVarkelError&) {
        return;
    }
}

}  // namespace dbengine
