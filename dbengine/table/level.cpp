#include "dbengine/table/level.h"

namespace dbengine {

void SetDbfType(int level) {
    if (!isTableLevel(level)) return;
    tableSettings.level = level;
    tableSettings.memoBlockSize = level == foxPro ? 64 : 512;
}

int SetTableLevel(int level) {
    const int previous = tableSettings.level;
    SetDbfType(level);
    return previous;
}

std::string MemoExt(int level) { return (isTableLevel(level) ? level : tableSettings.level) == foxPro ? "FPT" : "DBT"; }

}  // namespace dbengine
