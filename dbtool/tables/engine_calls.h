#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dbengine/base/error.h"
#include "dbengine/table/field.h"

namespace dbtool {

using FieldList = std::vector<dbengine::TDbfFieldDesc>;

/// An engine command's failure, with the engine's code.
class CommandFailure : public dbengine::EVarkelError {
public:
    CommandFailure(int code, const std::string& text) : EVarkelError(text), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

/// Runs an engine command that depends on the outside world, such as a file that the user chose. A failure is thrown as
/// `CommandFailure` with the engine's text, where it would otherwise end the program.
void checked(const std::function<void()>& command);

/// A table held exclusively in a work area of its own, without its index.
class HeldTable {
public:
    /// Selects the area. Throws as `checked` does.
    explicit HeldTable(const std::string& fileName);
    ~HeldTable();
    HeldTable(const HeldTable&) = delete;
    HeldTable& operator=(const HeldTable&) = delete;

    const FieldList& fields() const;
    /// Unlike the destructor, it throws when what is pending can't be written.
    void close();

private:
    int area_ = 0;
};

/// The fields of a closed table. A failure's text names the table and gives the engine's reason.
FieldList readStructure(const std::string& fileName);

}  // namespace dbtool
