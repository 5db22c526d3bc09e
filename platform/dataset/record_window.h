#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/value.h"

namespace dataset {

/// Names a record for as long as the dataset stays open. It may be absent.
using TBookmark = std::optional<std::int32_t>;

/// Where a buffer's record lies: at its bookmark, or, being new, after the last record or before its bookmark.
enum TBookmarkFlag { bfCurrent, bfEOF, bfInserted };

struct TRecordBuffer {
    /// The data fields, in a form that only the derived dataset knows.
    std::string data;
    /// `data` as it was when the edit began.
    std::string unedited;
    std::vector<Value> calculated;
    std::int32_t recNo = 0;
    TBookmarkFlag flag = bfCurrent;
    TBookmark bookmark;
};

/// Neighbouring records in their order, one of them active, and a spare buffer through which records come in.
class RecordWindow {
public:
    RecordWindow() { setCapacity(1); }

    int capacity() const { return static_cast<int>(buffers_.size()) - 1; }
    /// Shrinking drops records at the ends, never the active one.
    void setCapacity(int capacity);

    int size() const { return size_; }
    bool full() const { return size_ == capacity(); }
    void clear() { size_ = active_ = 0; }

    int activeIndex() const { return active_; }
    void setActiveIndex(int index) { active_ = index; }

    /// The active buffer is there even while the window is empty.
    TRecordBuffer& at(int index) const { return *buffers_[static_cast<std::size_t>(index)]; }
    TRecordBuffer& active() const { return at(active_); }
    TRecordBuffer& spare() const { return *buffers_.back(); }

    /// These take in the spare buffer. A full window loses the record at its other end; otherwise the active record
    /// stays the same.
    void pushBack();
    void pushFront();
    /// The spare buffer goes in before the active record and becomes the active one.
    void insertAtActive();

private:
    void moveSpareTo(int index);

    std::vector<std::unique_ptr<TRecordBuffer>> buffers_;
    int size_ = 0;
    int active_ = 0;
};

}  // namespace dataset
