#pragma once

#include <functional>
#include <string>

namespace os {

struct TopLevelWindow {
    /// Its caption, in UTF-8.
    std::string caption;
    /// Whether a process of the asking program owns it: this one, or another copy of the same program file.
    bool ofThisProgram = false;
};

/// What the programs ask about their surroundings. Tests replace the members.
struct Desktop {
    /// Whether a network interface other than loopback is up.
    std::function<bool()> isOnline;
    /// Whether the user is connected by SSH or RDP.
    std::function<bool()> isRemoteSession;
    /// Restores and raises the first top-level window that `wanted` accepts. False when it accepts none, or there is no
    /// X11.
    std::function<bool(const std::function<bool(const TopLevelWindow&)>& wanted)> activateWindow;
};

Desktop& desktop();

}  // namespace os
