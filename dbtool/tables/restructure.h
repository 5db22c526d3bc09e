#pragma once

#include <stdexcept>

#include "dbtool/tables/engine_calls.h"
#include "dbtool/tables/staged_table.h"

namespace dbtool {

/// Which field of a table a definition was read from; number 0 for a new one.
struct FieldOrigin {
    int number = 0;
    std::string name{};
};

struct NewField {
    dbengine::TDbfFieldDesc definition;
    FieldOrigin origin{};
};

struct RestructureRequest {
    std::string target;
    /// The table whose records and index tags are carried over: the target, another one, or none when empty.
    std::string source;
    /// Each takes the data of its origin in the source. One without an origin takes that of the source's field of the
    /// same name, unless this has been renamed.
    std::vector<NewField> fields;
};

/// The source's records could not be carried over.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Creates or replaces the target, at the engine's current table level, and returns the index tags that it has lost.
/// Whatever fails is thrown, and leaves the target as it was.
TagNames restructure(const RestructureRequest& request);

/// Gives each field of a closed table the name at its position, and leaves the records' bytes alone. The production
/// index follows the new names. Throws on failure.
TagNames renameTableFields(const std::string& table, const std::vector<std::string>& names);

}  // namespace dbtool
