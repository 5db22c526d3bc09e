#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/os/file.h"

namespace dbengine {

/// Reads a file from front to back in blocks, with a look ahead. Failures are thrown as `os::FileError`.
class TextReader {
public:
    explicit TextReader(os::File file) : file_(std::move(file)), size_(file_.size()) {}

    /// The next `count` bytes, fewer only at the end of the file. Valid until the next call.
    std::string_view peek(std::size_t count) {
        if (buffer_.size() - next_ < count) fill(count);
        return std::string_view(buffer_).substr(next_, count);
    }
    /// Passes over bytes that `peek` has shown.
    void skip(std::size_t count) { next_ += count; }
    /// Passes over `expected` when it comes next.
    bool take(std::string_view expected) {
        if (peek(expected.size()) != expected) return false;
        skip(expected.size());
        return true;
    }

    /// How much of the file has been passed, from 0 to 100.
    int percentRead() const { return size_ == 0 ? 100 : static_cast<int>((bufferOffset_ + next_) * 100 / size_); }

private:
    void fill(std::size_t count) {
        constexpr std::size_t blockSize = 65520;
        buffer_.erase(0, next_);
        bufferOffset_ += std::exchange(next_, 0);
        const std::size_t kept = buffer_.size();
        buffer_.resize(count + blockSize);
        buffer_.resize(kept + file_.readAt(bufferOffset_ + kept, std::span(buffer_).subspan(kept)));
    }

    os::File file_;
    std::uint64_t size_;
    std::string buffer_;
    std::uint64_t bufferOffset_ = 0;
    std::size_t next_ = 0;
};

}  // namespace dbengine
