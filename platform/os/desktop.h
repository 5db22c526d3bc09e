#pragma once

#include <functional>
#include <string>

namespace os {

/// What the programs ask about their surroundings. Tests replace the members.
struct Desktop {
    /// Whether a network interface other than loopback is up.
    std::function<bool()> isOnline;
    /// Whether the user is connected by SSH or RDP.
    std::function<bool()> isRemoteSession;
    /// Restores and raises the top-level window with this title, in any case. False when there is none, or no X11.
    std::function<bool(const std::string& title)> activateWindow;
};

Desktop& desktop();

}  // namespace os
