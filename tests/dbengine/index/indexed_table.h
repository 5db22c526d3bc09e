#pragma once

#include <gmock/gmock.h>

#include <map>

#include "dbengine/area/conditions.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/locks.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/find.h"
#include "tests/support/folders.h"

namespace dbengine {

struct Person {
    std::string name;
    double amount = 0;
    std::optional<Date> born{};
};

using Records = std::vector<std::int32_t>;
using Tags = std::vector<TTagInfo>;

/// An empty table of `Person`s (NAME C 10, AMOUNT N 9.2, BORN D), open exclusively in area 1, with checking off.
class IndexedTable : public testing::Test {
protected:
    IndexedTable();
    ~IndexedTable() override { CloseAllAreas(); }

    /// A tag of this key has nine keys to a node.
    static inline const std::string wideName = "NAME+SPACE(90)";

    /// Opens the table anew in `area`, with its production index if there is one.
    void open(int area, bool exclusive);
    void openShared(int area) { open(area, false); }

    /// These take the lock that a shared table needs.
    static void append(const Person& person);
    static void replace(const Person& person);

    static void appendNames(const std::vector<std::string>& names);
    /// Names of three digits, from 000 on.
    static void appendNumbered(int count);
    static void index(const Tags& tags) { ASSERT_TRUE(IndexOnTags(tags, "")) << LastErrorText(); }

    /// The visible records from top to bottom, in the current order or in that of `tag`.
    static Records walk();
    static Records walk(const std::string& tag);
    static Records walkBack();

    /// The code that `command` leaves, whether it throws or not.
    static int errorOf(const std::function<void()>& command);

    std::string mdxBytes() const { return os::readFile(mdx_); }

    test::TemporaryFolder folder_;
    const std::string table_ = folder_ / "people.dbf";
    const std::string mdx_ = folder_ / "people.mdx";
    const std::string semaphore_ = folder_ / "people.@S@";
};

/// A tag's entries as the Perl reader walks them: the key in hex and the record.
using TagEntries = std::vector<std::pair<std::string, std::int32_t>>;
std::map<std::string, TagEntries> perlTagEntries(const std::string& mdx, const Tags& tags);

/// The key of the selected table's current record in a tag named as these tests name them: TEXT, ONCE and SOME of
/// `IndexedTable::wideName`, DOWN of NAME, NUMBER of AMOUNT and DATE of BORN.
std::string expectedKey(const std::string& tag);

}  // namespace dbengine
