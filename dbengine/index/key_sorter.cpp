#include "dbengine/index/key_sorter.h"

#include <algorithm>
#include <queue>

#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"

namespace dbengine {
namespace {

constexpr std::size_t prefetchDistance = 16;
constexpr std::size_t entriesPerRead = 8192;

/// Reads one sorted run back from the temporary file.
class RunReader {
public:
    RunReader(const os::File& file, std::uint64_t start, std::uint64_t end, std::size_t entryLength,
              std::size_t entries)
        : file_(file), unread_(start), end_(end), entryLength_(entryLength), buffer_(entries * entryLength) {
        fill();
    }

    const char* entry() const { return buffer_.data() + position_; }

    /// False at the end of the run.
    bool advance() {
        position_ += entryLength_;
        if (position_ == buffer_.size()) fill();
        return !buffer_.empty();
    }

private:
    void fill() {
        buffer_.resize(std::min<std::uint64_t>(buffer_.size(), end_ - unread_));
        file_.readExactlyAt(unread_, buffer_);
        unread_ += buffer_.size();
        position_ = 0;
    }

    const os::File& file_;
    std::uint64_t unread_;
    std::uint64_t end_;
    std::size_t entryLength_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
};

/// A new file that already has no name, so that nothing is left behind however the program ends.
os::File anonymousFile() {
    const std::string name = UniqueFilename();
    if (name.empty()) throw Failure(errorState.DbfError, " [MakeIndex]");
    os::File file = os::File::open(name, os::Access::ReadWrite);
    os::removeFile(name);
    return file;
}

}  // namespace

KeySorter::KeySorter(const KeyOrder& order, std::size_t expected, std::size_t memoryBudget)
    : order_(order),
      runCapacity_(std::max<std::size_t>(memoryBudget / (entryLength() + sizeof(Proxy)), 1)),
      run_(std::min(expected, runCapacity_) * entryLength()) {}

void KeySorter::add(std::string_view key, std::uint32_t record) {
    if (runLength_ == runCapacity_) spillRun();
    store32(std::ranges::copy(key, entryAt(runLength_++)).out, record);
}

void KeySorter::drain(const Receiver& receive) {
    if (runEnds_.empty()) return visitRunInOrder([&](const char* entry) { hand(entry, receive); });
    spillRun();
    run_ = {};
    mergeRuns(receive);
}

void KeySorter::hand(const char* entry, const Receiver& receive) const {
    receive({entry, order_.length}, load32(entry + order_.length));
}

template <class Visit>
void KeySorter::visitRunInOrder(Visit visit) {
    const os::LargeBlock room(runLength_ * sizeof(Proxy));
    const std::span proxies(room.as<Proxy>(), runLength_);
    for (std::uint32_t entry = 0; entry < runLength_; ++entry) proxies[entry].entry = entry;
    sortFromWord(proxies, 0);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        if (i + prefetchDistance < proxies.size()) __builtin_prefetch(entryAt(proxies[i + prefetchDistance].entry));
        visit(entryAt(proxies[i].entry));
    }
}

// Sorting eight bytes at a time compares plain numbers that lie side by side, and goes back to the scattered keys only
// for the groups that are still tied.
void KeySorter::sortFromWord(std::span<Proxy> proxies, std::size_t word) const {
    for (Proxy& proxy : proxies) proxy.word = order_.word(entryAt(proxy.entry), word);
    const auto before = [](const Proxy& a, const Proxy& b) {
        return a.word != b.word ? a.word < b.word : a.entry < b.entry;
    };
    if (!std::ranges::is_sorted(proxies, before)) std::ranges::sort(proxies, before);
    if (word + 1 == order_.wordCount()) return;

    for (auto first = proxies.begin(); first != proxies.end();) {
        const auto last =
            std::find_if(first, proxies.end(), [&](const Proxy& each) { return each.word != first->word; });
        if (last - first > 1) sortFromWord({first, last}, word + 1);
        first = last;
    }
}

void KeySorter::spillRun() {
    if (!spill_.isOpen()) spill_ = anonymousFile();
    os::FileWriter writer(spill_, runEnds_.empty() ? 0 : runEnds_.back());
    visitRunInOrder([&](const char* entry) { writer.write({entry, entryLength()}); });
    writer.flush();
    runEnds_.push_back(writer.position());
    runLength_ = 0;
}

void KeySorter::mergeRuns(const Receiver& receive) {
    const std::size_t share = std::clamp<std::size_t>(runCapacity_ / runEnds_.size(), 1, entriesPerRead);
    std::vector<RunReader> runs;
    runs.reserve(runEnds_.size());
    std::uint64_t start = 0;
    for (const std::uint64_t end : runEnds_)
        runs.emplace_back(spill_, std::exchange(start, end), end, entryLength(), share);

    const auto later = [&](const RunReader* a, const RunReader* b) {
        const int order = order_.compare(a->entry(), b->entry());
        return order != 0 ? order > 0 : a > b;
    };
    std::priority_queue<RunReader*, std::vector<RunReader*>, decltype(later)> waiting(later);
    for (RunReader& run : runs) waiting.push(&run);
    while (!waiting.empty()) {
        RunReader* const run = waiting.top();
        waiting.pop();
        hand(run->entry(), receive);
        if (run->advance()) waiting.push(run);
    }
}

}  // namespace dbengine
