#include <algorithm>

#include "dbengine/area/navigation.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/index_locks.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/tag_navigation.h"

namespace dbengine {
namespace {

void refuseOrder(const std::string& routine) {
    IndexError(errInvalidParameter,
               "Invalid Index Order Specified: SET_ORDER_TO. [" + routine + "] (DBF=" + currentArea()->FileName + ")");
}

void makeControlling(AreaIndex& index, int tag) {
    const ScopedValue keptResult(indexState.found, indexState.found);
    const TDbfArea& area = *currentArea();
    const bool atEnd = index.naturalOrder ? area.AtEof : index.controlling().eof;
    const auto chosen = std::ranges::find(index.slots, tag, [](const auto& control) { return control->tree.tag(); });
    const bool switching = chosen != index.slots.begin();
    std::iter_swap(index.slots.begin(), chosen);
    index.naturalOrder = false;
    index.controlling().bof = false;

    if ((atEnd && switching) || !area.hasRecord(area.CurRecNo)) return GoIndexEof(index);
    Dbf4RawGo(area.CurRecNo);
    SyncIndex(index, Tags::All);
}

void changeOrder(int n) {
    const std::string routine = "Set_Order_To(" + std::to_string(n) + ")";
    AreaIndex* index = requireIndex("Set_Order_To", routine);
    if (!index) return;
    clearError();
    if (n < 0 || n > MdxTagCount()) return refuseOrder(routine);
    if (n == 0)
        index->naturalOrder = true;
    else
        recordingFailure([&] { asIndexReader([&] { makeControlling(*index, n); }); });
}

/// 0 when no tag's name begins with `name`.
int tagNamed(const std::string& name) {
    int firstWithPrefix = 0;
    for (int tag = MdxTagCount(); tag >= 1; --tag) {
        const std::string tagName = asciiUpper(TagName(tag));
        if (tagName == name) return tag;
        if (tagName.starts_with(name)) firstWithPrefix = tag;
    }
    return firstWithPrefix;
}

}  // namespace

void Set_Order_To(int n) {
    try {
        changeOrder(n);
    } catch (const EVarkelError&) {
        // The code stays recorded.
    }
}

bool SetOrderToTag(std::string_view name) {
    name = trim(name.substr(0, maxTagNameLength));
    const std::string routine = "SetOrderToTag(" + std::string(name) + ")";
    if (!requireIndex(routine)) return false;
    const int tag = name.empty() ? 0 : tagNamed(asciiUpper(name));
    if (tag == 0 && !name.empty()) {
        refuseOrder(routine);
        return false;
    }
    Set_Order_To(tag);
    return !failed();
}

int CurrentOrder() {
    const AreaIndex* index = requireArea("CurrentOrder") ? openIndex() : nullptr;
    return index && !index->naturalOrder ? index->controlling().tree.tag() : 0;
}

std::string CurrentTagName() { return TagName(CurrentOrder()); }

}  // namespace dbengine
