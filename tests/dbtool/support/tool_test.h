#pragma once

#include <gmock/gmock.h>

#include "dbengine/dataset/file_dataset.h"
#include "tests/support/folders.h"

namespace dbtool {

using Lines = std::vector<std::string>;

/// A fresh engine with American dates, which throws where it would end the program, and an empty folder.
class ToolTest : public testing::Test {
protected:
    ToolTest();

    std::string path(const std::string& name) const { return folder / name; }
    Lines fileNames() const;

    /// Makes a closed table from field lines and rows such as "Ann|34". `tags` are in the lines of `IndexInfo`.
    std::string create(const std::string& name, const Lines& fields, const Lines& rows, const Lines& tags = {}) const;
    /// NAME, AGE, BORN, OK and the memo NOTE of Cy, Ann and Bob, at the dBASE III level.
    std::string createPeople(const Lines& tags = {}) const;

    /// The field names and then the live records, as Python's dbfread sees them.
    Lines readIndependently(const std::string& name) const;
    /// The first field of each record, in the order of a tag of the production index.
    Lines inOrderOf(const std::string& name, const std::string& tag) const;

    test::TemporaryFolder folder;
};

}  // namespace dbtool
