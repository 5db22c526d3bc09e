#include "dbengine/table/record_file.h"

#include <algorithm>
#include <limits>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/file_mode.h"
#include "dbengine/base/scope_exit.h"

namespace dbengine {
namespace {

/// Small enough to stay in the processor's cache between the read and its use.
constexpr std::size_t largestBlock = 128 * 1024;
constexpr int jumpsBeforeCaching = 1000;

}  // namespace

void RecordFile::attach(os::File file, int mode) {
    close();
    file_ = std::move(file);
    alone_ = modeDeniesWriters(mode);
}

void RecordFile::setLayout(int headerLength, int recordLength) {
    headerLength_ = static_cast<std::size_t>(headerLength);
    recordLength_ = static_cast<std::size_t>(recordLength);
}

void RecordFile::close() {
    file_.close();
    blockCount_ = 0;
    gathered_.clear();
    dropCache();
}

void RecordFile::dropCache() {
    cache_.reset();
    jumps_ = 0;
}

std::int32_t RecordFile::capacity() const {
    constexpr std::uint64_t most = std::numeric_limits<std::int32_t>::max() - 1;
    const std::uint64_t size = std::max<std::uint64_t>(file_.size(), headerLength_);
    return static_cast<std::int32_t>(std::min(most, (size - headerLength_) / recordLength_));
}

// The block doubles for as long as each read continues the one before, so a scan soon reads at full size and a jump
// never reads more than its record.
std::string_view RecordFile::readBlock(std::int32_t recNo) {
    if (isGathered(recNo)) {
        return std::string_view(gathered_).substr(offsetOf(recNo) - offsetOf(firstGathered_), recordLength_);
    }
    const bool forward = static_cast<std::size_t>(recNo - blockFirst_) == blockCount_;
    const bool backward = recNo == blockFirst_ - 1;
    if (alone_ && !forward && !backward && !cache_ && ++jumps_ > jumpsBeforeCaching)
        cache_.emplace(headerLength_, recordLength_);
    if (cache_ && cache_->covers(recNo)) return cache_->read(file_, recNo);

    const std::size_t grown = std::clamp<std::size_t>(2 * blockCount_, 1, largestBlock / recordLength_);
    std::size_t count = forward || backward ? grown : 1;
    if (backward) count = std::min(count, static_cast<std::size_t>(recNo));
    if (!backward && !gathered_.empty()) count = std::min(count, static_cast<std::size_t>(firstGathered_ - recNo));

    blockCount_ = 0;
    blockFirst_ = backward ? recNo - static_cast<std::int32_t>(count) + 1 : recNo;
    if (block_.size() < count * recordLength_) block_.resize(count * recordLength_);
    count = file_.readAt(offsetOf(blockFirst_), {block_.data(), count * recordLength_}) / recordLength_;

    const auto index = static_cast<std::size_t>(recNo - blockFirst_);
    if (index >= count) return {};
    if (alone_ || scans_ > 0) blockCount_ = count;
    return {block_.data() + index * recordLength_, recordLength_};
}

void RecordFile::write(std::int32_t recNo, std::size_t offset, std::string_view bytes) {
    if (isGathered(recNo)) {
        gathered_.replace(offsetOf(recNo) - offsetOf(firstGathered_) + offset, bytes.size(), bytes);
        return;
    }
    const std::size_t count = std::exchange(blockCount_, 0);
    std::optional<RecordCache> cache = std::exchange(cache_, std::nullopt);
    file_.writeAt(offsetOf(recNo) + offset, bytes);
    blockCount_ = count;
    cache_ = std::move(cache);
    if (cache_) cache_->update(recNo, offset, bytes);
    if (const auto index = static_cast<std::size_t>(recNo - blockFirst_); index < blockCount_) {
        block_.replace(index * recordLength_ + offset, bytes.size(), bytes);
    }
}

void RecordFile::gather(std::int32_t recNo, std::string_view record) {
    if (gathered_.empty()) {
        firstGathered_ = recNo;
        blockCount_ = 0;  // it may hold whatever followed the last record
    }
    gathered_ += record;
}

void RecordFile::writeGathered() {
    const ScopeExit forget([&] { gathered_.clear(); });
    gathered_ += endOfFileMark;
    if (cache_) cache_->forgetFrom(firstGathered_);
    file_.writeAt(offsetOf(firstGathered_), gathered_);
}

void RecordFile::cutBack(std::int32_t count) {
    blockCount_ = 0;
    cache_.reset();
    codeOf([&] {
        file_.resize(offsetOf(count + 1));
        file_.writeAt(offsetOf(count + 1), {&endOfFileMark, 1});
    });
}

void RecordFile::endScan() {
    if (--scans_ == 0 && !alone_) blockCount_ = 0;
}

}  // namespace dbengine
