#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace dbengine {

/// The engine's exception: a message and nothing else.
class EVarkelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The error codes that the engine raises itself. `ErrorText` knows many more.
enum ErrorCode : int {
    errFileNotFound = 2,
    errAccessDenied = 5,
    errInvalidBlock = 9,
    errWriteFault = 29,
    errReadFault = 30,
    errSharingViolation = 32,
    errLockViolation = 33,
    errDiskRead = 100,
    errDiskWrite = 101,
    errNotAssigned = 102,
    errNotOpenForInput = 104,
    errNotOpenForOutput = 105,
    errNotDbase = 210,
    errFieldType = 211,
    errOutOfRange = 212,
    errUnexpectedEof = 213,
    errFileInUse = 214,
    errNoDatabase = 215,
    errInvalidParameter = 220,
    errIndexNotOpen = 221,
    errCorruptIndex = 222,
    errIndexVersion = 223,
    errCyclicalRelation = 224,
    errExclusiveRequired = 225,
    errDiskSpace = 227,
    errInternal = 254,
    errInvalidSize = 266,
    errMemoAddress = 1003,
    errMemoDiskFull = 1004,
    errMemoWrite = 1005,
    errMemoAlreadyOpen = 1007,
    errMemoPackSpace = 1012,
    errMemoLock = 1017,
    errNoMemoField = 1019,
    errNoVirtualFiles = 1101,
    errInvalidOperation = 1103,
    errRecordNotLocked = 1200,
    errSemaphore = 1202,
};

struct ErrorState {
    /// The last recorded code, 0 for none. It stays until the next error, or until a command or caller clears it.
    int DbfError = 0;
    std::string DbfErrorText;
    /// The code that `LastErrorText` will describe.
    int pendingCode = 0;
    /// On: every error goes to `DispatchError` at once. Off: the caller tests `DbfError`.
    bool AutoErrorCheck = true;
    /// On: `DispatchError` throws `EVarkelError` instead of ending the program.
    bool RaiseOnError = false;
    bool halting = false;
    /// Result of the last file search or file date query.
    int fileIoStatus = 0;
};

inline ErrorState errorState;

/// True while an error is recorded.
inline bool failed() { return errorState.DbfError != 0; }
inline void clearError() { errorState.DbfError = 0; }

/// Records a failure. Returns only when checking is off; `detail` ends with the routine's name in square brackets.
void SetError(int code, std::string detail);

/// Shows the recorded error and ends the program with its code, or throws it when `RaiseOnError` is on.
void DispatchError();

/// "Error # 2 (File not found)"; empty for 0.
std::string ErrorText(int code);

/// Hands out the detail of the last error and forgets it.
std::string TakeErrorDetail();

/// The code's text and, on a second line, `TakeErrorDetail`. Empty once the detail was taken.
std::string LastErrorText();

/// Both return the previous value.
bool SetAutoErrorCheck(bool on);
bool SetRaiseOnError(bool on);

[[noreturn]] void RaiseVarkelError(const std::string& message);

/// Switches automatic error checking off for its lifetime.
class UncheckedScope {
public:
    UncheckedScope() : previous_(SetAutoErrorCheck(false)) {}
    ~UncheckedScope() { SetAutoErrorCheck(previous_); }
    UncheckedScope(const UncheckedScope&) = delete;
    UncheckedScope& operator=(const UncheckedScope&) = delete;

private:
    bool previous_;
};

}  // namespace dbengine
