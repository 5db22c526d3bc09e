#include "platform/dataset/value.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace dataset {
namespace {

struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::int64_t integer) const { return std::to_string(integer); }
    std::string operator()(bool logical) const { return logical ? "True" : "False"; }

    std::string operator()(double number) const {
        std::array<char, 400> text;
        return {text.data(), std::to_chars(text.begin(), text.end(), number, std::chars_format::fixed).ptr};
    }

    std::string operator()(TDate date) const {
        std::array<char, 32> text;
        std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", int{date.year()}, unsigned{date.month()},
                      unsigned{date.day()});
        return text.data();
    }
};

}  // namespace

std::string toText(const Value& value) { return std::visit(TextOf(), value); }

}  // namespace dataset
