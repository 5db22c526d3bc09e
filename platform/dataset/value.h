#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// Field names and values are single-byte text in the ANSI code page (see platform/os/code_page.h). Messages are UTF-8.

namespace dataset {

/// A refused operation or value. The dataset stays as it was, with any pending edit.
class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TDate = std::chrono::year_month_day;

/// The content of a field; `std::monostate` is null. A number with more digits than `double` or `std::int64_t` can
/// hold travels as a text with "." for its decimal point.
using Value = std::variant<std::monostate, std::string, std::int64_t, double, bool, TDate>;

inline bool isNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

/// The decimal point of numbers as they are shown and typed.
inline char DecimalSeparator = '.';

/// Empty for null, "True" or "False", a date as YYYY-MM-DD, a number with "." and no more digits than it needs.
std::string toText(const Value& value);

}  // namespace dataset
