#include "dbengine/base/error.h"

#include <cstdlib>

#include "dbengine/base/host.h"

namespace dbengine {

void SetError(int code, std::string detail) {
    errorState.DbfError = code;
    errorState.pendingCode = code;
    errorState.DbfErrorText = std::move(detail);
    if (errorState.AutoErrorCheck) DispatchError();
}

void DispatchError() {
    if (errorState.halting) return;
    const int code = errorState.DbfError;
    errorState.pendingCode = code;
    if (code == 0) return;

    const std::string message = LastErrorText();
    if (errorState.RaiseOnError) RaiseVarkelError(message);
    MessageBoxStr(message, "Program halted.", MessageStyle::Error);
    errorState.halting = true;
    if (!hostHooks.halt) std::exit(code);
    hostHooks.halt(code);
}

std::string TakeErrorDetail() {
    errorState.pendingCode = 0;
    return std::exchange(errorState.DbfErrorText, {});
}

std::string LastErrorText() {
    if (errorState.pendingCode == 0) return {};
    const std::string heading = ErrorText(errorState.pendingCode);
    return heading + "\r\n" + TakeErrorDetail();
}

bool SetAutoErrorCheck(bool on) { return std::exchange(errorState.AutoErrorCheck, on); }

bool SetRaiseOnError(bool on) { return std::exchange(errorState.RaiseOnError, on); }

void RaiseVarkelError(const std::string& message) { throw EVarkelError(message); }

}  // namespace dbengine
