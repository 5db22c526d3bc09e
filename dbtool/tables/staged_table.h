#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/os/replace.h"

namespace dbtool {

/// New field names by the old ones, both in capitals. An empty new name stands for a field that is gone.
using FieldRenames = std::map<std::string, std::string>;
using TagNames = std::vector<std::string>;

/// A table that is built in a private folder beside `target`, and then takes its place together with its memo file and
/// its production index. Every failure is thrown, and leaves the target's files as they were.
class StagedTable {
public:
    /// `target` need not exist. The caller keeps others out of it.
    explicit StagedTable(const std::string& target);

    /// Where to create the new table.
    const std::string& path() const { return path_; }

    /// Makes the new table a copy of a closed one, without its index.
    void copyFrom(const std::string& table);
    /// Gives the new table, before it is opened, the code page of `table`, whose records it is to take.
    void encodingLike(const std::string& table);

    /// Gives the new table, which is closed, the tags of the production index of `table`. Returns those that are left
    /// out because their expressions don't fit its fields.
    TagNames indexLike(const std::string& table, const FieldRenames& renames = {});

    /// Also deletes any memo file, index and code-page file of the target that the new table lacks.
    void commit();

private:
    std::string target_;
    os::FileSetReplacement files_;
    std::string path_;
};

}  // namespace dbtool
