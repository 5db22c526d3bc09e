#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace dbengine {

/// The text of an expression value. It borrows characters until it is changed, never allocates, and silently stops
/// growing at `maxLength`.
class ValueText {
public:
    static constexpr std::size_t maxLength = 255;

    ValueText() = default;
    ValueText(const ValueText&) = delete;
    ValueText& operator=(const ValueText&) = delete;

    std::string_view view() const { return view_; }

    /// Refers to `text`, which is a part of this text or outlives its use.
    void borrow(std::string_view text) { view_ = text.substr(0, maxLength); }

    void assign(std::string_view text) {
        borrow(text);
        characters();
    }

    /// `text` is no part of this text.
    void append(std::string_view text) {
        const std::span<char> added = grow(text.size());
        std::copy_n(text.begin(), added.size(), added.begin());
    }

    void append(std::size_t count, char character) { std::ranges::fill(grow(count), character); }

    /// The characters, for changing in place.
    std::span<char> characters() {
        if (view_.data() != buffer_.data() && !view_.empty()) std::memmove(buffer_.data(), view_.data(), view_.size());
        view_ = {buffer_.data(), view_.size()};
        return {buffer_.data(), view_.size()};
    }

private:
    std::span<char> grow(std::size_t count) {
        const std::size_t oldLength = characters().size();
        view_ = {buffer_.data(), oldLength + std::min(count, maxLength - oldLength)};
        return characters().subspan(oldLength);
    }

    std::string_view view_;
    std::array<char, maxLength> buffer_{};
};

/// A value of an expression. The compiler knows its type, and so which member holds it.
struct ExprValue {
    double number = 0;  ///< N; D as a Julian day; L as 0 or 1
    ValueText text;     ///< C and M

    bool isTrue() const { return number != 0; }
};

}  // namespace dbengine
