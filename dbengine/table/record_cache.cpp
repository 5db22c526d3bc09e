#include "dbengine/table/record_cache.h"

#include <algorithm>

namespace dbengine {
namespace {

constexpr std::size_t capacity = std::size_t{64} << 20;
constexpr std::size_t groupBytes = std::size_t{64} << 10;

}  // namespace

RecordCache::RecordCache(std::uint64_t firstOffset, std::size_t recordLength)
    : firstOffset_(firstOffset),
      recordLength_(recordLength),
      groupRecords_(groupBytes / recordLength),
      loaded_(capacity / (groupRecords_ * recordLength)),
      bytes_(capacity) {}

std::string_view RecordCache::read(const os::File& file, std::int32_t recNo) {
    if (!holds(recNo)) {
        const std::size_t length = groupRecords_ * recordLength_;
        const std::size_t start = groupOf(recNo) * length;
        const std::size_t bytesRead = file.readAt(firstOffset_ + start, {bytes_.as<char>() + start, length});
        loaded_[groupOf(recNo)] = static_cast<std::uint32_t>(bytesRead / recordLength_);
        if (!holds(recNo)) return {};
    }
    return {placeOf(recNo), recordLength_};
}

void RecordCache::update(std::int32_t recNo, std::size_t offset, std::string_view bytes) {
    if (covers(recNo) && holds(recNo)) std::ranges::copy(bytes, placeOf(recNo) + offset);
}

void RecordCache::forgetFrom(std::int32_t recNo) {
    if (!covers(recNo)) return;
    const auto group = loaded_.begin() + static_cast<std::ptrdiff_t>(groupOf(recNo));
    *group = std::min(*group, static_cast<std::uint32_t>(static_cast<std::size_t>(recNo - 1) % groupRecords_));
    std::fill(group + 1, loaded_.end(), 0);
}

bool RecordCache::holds(std::int32_t recNo) const {
    return static_cast<std::size_t>(recNo - 1) % groupRecords_ < loaded_[groupOf(recNo)];
}

}  // namespace dbengine
