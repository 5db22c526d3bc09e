#include "dbtool/tables/engine_calls.h"

#include "dbengine/area/area.h"
#include "dbengine/area/use.h"
#include "dbengine/base/failure.h"

namespace dbtool {

using namespace dbengine;

void checked(const std::function<void()>& command) {
    const UncheckedScope unchecked;
    const ScopeExit handled(clearError);
    clearError();
    command();
    if (!failed()) return;
    const int code = errorState.DbfError;
    const std::string text = LastErrorText();
    throw CommandFailure(code, text.empty() ? ErrorText(code) : text);
}

HeldTable::HeldTable(const std::string& fileName) {
    checked([] { Select(0); });
    // A table and its staged successor have one name, which can't be the alias of both.
    const std::string alias = "HELD" + std::to_string(SelectedArea());
    checked([&] { UseTable({.fileName = fileName, .exclusive = true, .alias = alias}); });
    area_ = SelectedArea();
}

HeldTable::~HeldTable() {
    try {
        close();
    } catch (const std::exception&) {
        // Whoever wrote to the table has called `close`, or is failing already.
    }
}

const FieldList& HeldTable::fields() const { return areaAt(area_)->Fields; }

void HeldTable::close() {
    if (area_ == 0) return;
    const AreaScope selected(std::exchange(area_, 0));
    checked(CloseSelectedArea);
}

FieldList readStructure(const std::string& fileName) {
    try {
        return HeldTable(fileName).fields();
    } catch (const EVarkelError& error) {
        throw EVarkelError(fileName + "\r\ncannot be opened due to error:\r\n" + error.what());
    }
}

}  // namespace dbtool
