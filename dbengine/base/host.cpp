#include "dbengine/base/host.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "dbengine/base/strings.h"

namespace dbengine {
namespace {

constexpr std::size_t longestMessage = 255;

class NoProgress : public Progress {
    void step() override {}
};

}  // namespace

void MessageBoxStr(const std::string& text, const std::string& caption, MessageStyle style) {
    const std::string shownText = firstCharacters(text, longestMessage);
    const std::string shownCaption = firstCharacters(caption, longestMessage);
    if (hostHooks.showMessage) {
        hostHooks.showMessage(shownText, shownCaption, style);
    } else {
        std::cerr << shownCaption << '\n' << shownText << '\n';
    }
}

std::unique_ptr<Progress> openProgress(const std::string& caption) {
    if (hostHooks.openProgress) return hostHooks.openProgress(caption);
    return std::make_unique<NoProgress>();
}

void WaitMs(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds slice(5);
    const auto end = Clock::now() + std::chrono::milliseconds(std::abs(milliseconds));
    const bool pump = milliseconds >= 10 && hostHooks.processMessages;
    do {
        if (pump && !hostHooks.processMessages()) return;
        std::this_thread::sleep_until(std::min(end, Clock::now() + slice));
    } while (Clock::now() < end);
}

}  // namespace dbengine
