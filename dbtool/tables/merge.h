#pragma once

#include <stdexcept>

#include "dbengine/dataset/file_dataset.h"
#include "dbtool/tables/progress.h"
#include "dbtool/tables/staged_table.h"

// File names are UTF-8; field lines, keys and the filter are in the ANSI code page.

namespace dbtool {

/// A merge that can't be made as it was asked for. Nothing has been written.
class MergeRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MergeRequest {
    std::string output;
    /// Each is "100" and a field line of source 1, or "200" and one of source 2.
    std::vector<std::string> fields;
    /// Field names of source 1 joined by "+", and an expression on source 2.
    std::string key1;
    std::string key2;
    /// A TRACT of four characters gets "00" added in key 1.
    bool padTractCodes = false;
};

/// Two source tables, held exclusively, from which a third is made. Failures are thrown.
class TableMerge {
public:
    /// Only the records of source 2 that pass `filter2` count; all do when it is empty.
    TableMerge(const std::string& source1, const std::string& source2, const std::string& filter2 = {});

    /// "NAME,C,10,0" for each field of source 1 or 2.
    std::vector<std::string> fieldLines(int source);

    /// Writes one record for each of source 1, in their natural order. Its fields from source 2 are those of the first
    /// record whose whole key matches, or blank. The output replaces an existing table only when it is complete.
    void run(const MergeRequest& request, const RecordProgress& progress = {});

private:
    struct OutputField;

    std::vector<OutputField> outputFields(const std::vector<std::string>& lines);
    void indexSource2(const std::string& key);
    void appendRecords(dbengine::TVkDbf& output, const std::vector<OutputField>& fields, const MergeRequest& request,
                       const RecordProgress& progress);

    os::TemporaryFolder indexFolder_;
    dbengine::TVkDbf dbfm1;
    dbengine::TVkDbf dbfm2;
};

/// Throws `MergeRefusal` when writing `output` would destroy `source`.
void refuseOutputOver(const std::string& source, const std::string& output);

/// Replaces a closed table by a copy of another, with that one's memo file and with its own index tags built anew.
/// Returns the tags that no longer fit.
TagNames overwriteTable(const std::string& table, const std::string& replacement);

}  // namespace dbtool
