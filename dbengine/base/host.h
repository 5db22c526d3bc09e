#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dbengine {

enum class MessageStyle { Information, Warning, Error };

/// A display of a hundred steps, visible while the object lives.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void step() = 0;
};

/// What the engine needs from the program around it. Any entry may be empty.
/// `installWindowHooks` (dbengine/windows) fills them for a program with windows.
struct HostHooks {
    /// Empty: the message goes to the standard error stream.
    std::function<void(const std::string& text, const std::string& caption, MessageStyle style)> showMessage;
    /// Ends the program. Empty: `std::exit`.
    std::function<void(int exitCode)> halt;
    std::function<std::unique_ptr<Progress>(const std::string& caption)> openProgress;
    /// Keeps windows alive during a wait; returns false when the application is terminating.
    std::function<bool()> processMessages;
};

inline HostHooks hostHooks;

/// Shows a message box. Text and caption are cut to 255 characters.
void MessageBoxStr(const std::string& text, const std::string& caption, MessageStyle style);

/// A progress display under `caption`. Never null: without a host, its steps show nothing.
std::unique_ptr<Progress> openProgress(const std::string& caption);

/// Waits, processing the host's messages when the wait is 10 ms or more. Returns early when the program terminates.
void WaitMs(int milliseconds);

/// Called between the steps of long work; does nothing.
inline void Idle() {}

}  // namespace dbengine
