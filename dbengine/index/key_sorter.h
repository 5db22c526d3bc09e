#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "dbengine/index/key_order.h"
#include "platform/os/file.h"
#include "platform/os/memory.h"

namespace dbengine {

/// Sorts the entries of a tag by key, and equal keys in the order in which they came. What outgrows its memory budget
/// is sorted in runs on a temporary file, which goes with the sorter. Throws `os::FileError` and `Failure`.
class KeySorter {
public:
    using Receiver = std::function<void(std::string_view key, std::uint32_t record)>;

    /// At most `expected` entries will be added.
    KeySorter(const KeyOrder& order, std::size_t expected, std::size_t memoryBudget);

    void add(std::string_view key, std::uint32_t record);
    /// Hands out all entries in order. Call it once.
    void drain(const Receiver& receive);

private:
    /// Stands for an entry of the run while it is sorted by one of its key's words.
    struct Proxy {
        std::uint64_t word;
        std::uint32_t entry;
    };

    std::size_t entryLength() const { return order_.length + sizeof(std::uint32_t); }
    char* entryAt(std::size_t entry) const { return run_.as<char>() + entry * entryLength(); }
    void hand(const char* entry, const Receiver& receive) const;

    template <class Visit>
    void visitRunInOrder(Visit visit);
    void sortFromWord(std::span<Proxy> proxies, std::size_t word) const;
    void spillRun();
    void mergeRuns(const Receiver& receive);

    KeyOrder order_;
    std::size_t runCapacity_;
    /// Each entry is its key, then its record number.
    os::LargeBlock run_;
    std::size_t runLength_ = 0;
    os::File spill_;
    std::vector<std::uint64_t> runEnds_;
};

}  // namespace dbengine
