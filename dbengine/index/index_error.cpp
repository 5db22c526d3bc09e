#include "dbengine/index/index_error.h"

namespace dbengine {

void IndexError(int code, const std::string& detail) {
    SetError(code, detail);
    if (!errorState.AutoErrorCheck) RaiseVarkelError(LastErrorText());
}

}  // namespace dbengine
