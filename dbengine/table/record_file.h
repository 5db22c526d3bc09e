#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dbengine/table/record_cache.h"
#include "platform/os/file.h"

namespace dbengine {

/// The records of a table file as they are on disk, with a block of them read ahead and a run of appended ones not yet
/// written. Failures are thrown as `os::FileError`.
class RecordFile {
public:
    /// Takes over a file that was opened in `mode`.
    void attach(os::File file, int mode);
    void setLayout(int headerLength, int recordLength);
    void close();

    /// For the header and for locks. Records are written through this class, so that the block stays true.
    os::File& file() { return file_; }
    bool hasNoOtherWriter() const { return alone_; }

    std::uint64_t offsetOf(std::int64_t recNo) const {
        return headerLength_ + static_cast<std::uint64_t>(recNo - 1) * recordLength_;
    }
    /// How many whole records the file's size has room for.
    std::int32_t capacity() const;

    /// The record's bytes, valid until the next call; empty when the file ends before they do.
    std::string_view read(std::int32_t recNo) {
        const auto index = static_cast<std::size_t>(recNo - blockFirst_);
        if (index >= blockCount_) return readBlock(recNo);
        return {block_.data() + index * recordLength_, recordLength_};
    }

    /// Writes into an existing record, from its byte `offset` on.
    void write(std::int32_t recNo, std::size_t offset, std::string_view bytes);

    /// Holds back a new last record, until `writeGathered`.
    void gather(std::int32_t recNo, std::string_view record);
    std::size_t gatheredBytes() const { return gathered_.size(); }
    std::int32_t firstGathered() const { return firstGathered_; }
    /// Writes those records and the end mark after them. Whether it succeeds or not, none is held afterwards.
    void writeGathered();
    /// Makes the file end after `count` records again, as far as a failing disk allows.
    void cutBack(std::int32_t count);

    /// Gives up the memory that jumping about has taken, for work that needs it more.
    void dropCache();

    /// Between these, a file that others may write is read in blocks too. They nest.
    void beginScan() { ++scans_; }
    void endScan();

private:
    std::string_view readBlock(std::int32_t recNo);
    bool isGathered(std::int32_t recNo) const { return !gathered_.empty() && recNo >= firstGathered_; }

    os::File file_;
    bool alone_ = false;
    std::size_t headerLength_ = 0;
    std::size_t recordLength_ = 1;

    std::string block_;
    std::int32_t blockFirst_ = 0;
    std::size_t blockCount_ = 0;
    int scans_ = 0;

    /// Made once the reads have jumped about for a while.
    std::optional<RecordCache> cache_;
    int jumps_ = 0;

    std::string gathered_;
    std::int32_t firstGathered_ = 0;
};

}  // namespace dbengine
