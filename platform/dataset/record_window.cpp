#include "platform/dataset/record_window.h"

#include <algorithm>

namespace dataset {

void RecordWindow::setCapacity(int capacity) {
    if (const int dropped = active_ + 1 - capacity; dropped > 0) {
        buffers_.erase(buffers_.begin(), buffers_.begin() + dropped);
        active_ -= dropped;
        size_ -= dropped;
    }
    size_ = std::min(size_, capacity);
    buffers_.resize(static_cast<std::size_t>(capacity) + 1);
    for (std::unique_ptr<TRecordBuffer>& buffer : buffers_) {
        if (!buffer) buffer = std::make_unique<TRecordBuffer>();
    }
}

void RecordWindow::pushBack() {
    if (!full()) return moveSpareTo(size_++);
    std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.end());
    active_ = std::max(active_ - 1, 0);
}

void RecordWindow::pushFront() {
    moveSpareTo(0);
    size_ = std::min(size_ + 1, capacity());
    active_ = std::min(active_ + 1, size_ - 1);
}

void RecordWindow::insertAtActive() {
    moveSpareTo(active_);
    size_ = std::min(size_ + 1, capacity());
}

void RecordWindow::moveSpareTo(int index) { std::rotate(buffers_.begin() + index, buffers_.end() - 1, buffers_.end()); }

}  // namespace dataset
