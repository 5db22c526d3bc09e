#pragma once

#include <cstdint>
#include <string>

namespace dbengine {

/// The first byte of a table file. The four kinds with a memo file are the levels at which tables are created.
enum TableVersion : std::uint8_t {
    dBase2 = 0x02,
    dBase3NoMemo = 0x03,
    level7NoMemo = 0x04,
    dBase3 = 0x83,
    dBase4 = 0x8B,
    level7 = 0x8C,
    foxPro = 0xF5,
};

constexpr bool isTableLevel(int version) {
    return version == dBase3 || version == dBase4 || version == level7 || version == foxPro;
}

struct TableSettings {
    /// Level and memo block size of new tables.
    int level = dBase4;
    int memoBlockSize = 512;
    /// Opening takes the record count from the file's size instead of its header.
    bool AutoFixRecCount = false;
};

inline TableSettings tableSettings;

/// Chooses the level of new tables, and their memo block size with it. What is no level is ignored.
void SetDbfType(int level);
/// `SetDbfType`, returning the previous level.
int SetTableLevel(int level);

/// "FPT" or "DBT". What is no level counts as the current one.
std::string MemoExt(int level);

}  // namespace dbengine
