#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/memory.h"

namespace dbengine {

/// Keeps the first 64 MB of a table's records, loading them in groups as they are asked for. It spares a table that is
/// read in index order a system call for each record. Nobody else may write the file.
class RecordCache {
public:
    /// The records start at `firstOffset` in the file.
    RecordCache(std::uint64_t firstOffset, std::size_t recordLength);

    bool covers(std::int32_t recNo) const { return groupOf(recNo) < loaded_.size(); }

    /// The bytes of a record that it covers; empty when the file ends before they do. Throws `os::FileError`.
    std::string_view read(const os::File& file, std::int32_t recNo);

    /// Follows a write into a record, from its byte `offset` on.
    void update(std::int32_t recNo, std::size_t offset, std::string_view bytes);
    /// Forgets this record and all after it.
    void forgetFrom(std::int32_t recNo);

private:
    std::size_t groupOf(std::int32_t recNo) const { return static_cast<std::size_t>(recNo - 1) / groupRecords_; }
    char* placeOf(std::int32_t recNo) const {
        return bytes_.as<char>() + static_cast<std::size_t>(recNo - 1) * recordLength_;
    }
    bool holds(std::int32_t recNo) const;

    std::uint64_t firstOffset_;
    std::size_t recordLength_;
    std::size_t groupRecords_;
    /// How many records of each group are there.
    std::vector<std::uint32_t> loaded_;
    os::LargeBlock bytes_;
};

}  // namespace dbengine
