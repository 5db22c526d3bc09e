#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dbengine/table/field.h"

namespace dbengine {

/// `text`, in the OEM code page, with each byte from 80h on as an extended character of four bytes. FFh, which has
/// none, becomes a blank.
std::string wordPerfectText(std::string_view text);

/// What a `WordPerfectB` merge file begins with.
std::string wordPerfectHeader(std::span<const TDbfFieldDesc> fields);

}  // namespace dbengine
