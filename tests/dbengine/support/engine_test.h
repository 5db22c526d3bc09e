#pragma once

#include <gmock/gmock.h>

#include "dbengine/area/area.h"
#include "dbengine/base/error.h"
#include "tests/support/folders.h"

namespace dbengine {

using Fields = std::vector<TDbfFieldDesc>;
/// Each value is stored as it stands: numbers right-aligned, a memo field's as a new memo.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

/// A fresh engine with memos, American dates and error checking off, and an empty folder.
class EngineTest : public testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    std::string path(const std::string& name) const { return folder / name; }
    std::string bytesOf(const std::string& name) const { return os::readFile(path(name)); }
    /// Overwrites part of a file.
    void patch(const std::string& name, std::uint64_t offset, std::string_view bytes) const;

    /// Creates a table and leaves it open exclusively in the selected area, on its first record.
    void create(const std::string& name, const Fields& fields, const Rows& rows = {}) const;
    /// Opens a table in area `n`, which stays selected.
    void open(int n, const std::string& name, bool exclusive = false) const;

    static Record& user() { return currentArea()->UserRec; }
    static void appendRow(const Row& row);
    /// All bytes of a memo of the selected table.
    static std::string memoAt(std::int32_t block);
    /// The visible records, trimmed, with memos in place of their numbers.
    static Rows rows();
    /// The recorded error as "code: detail", without the folder's path; it is cleared.
    std::string takeError() const;

    test::TemporaryFolder folder;
};

}  // namespace dbengine
