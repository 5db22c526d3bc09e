#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace test {

/// A TCP relay on loopback to a local port that holds every byte, either way, on command: to the program on the
/// client side, the server has stopped answering while its connection stays open. It ends by itself after
/// `lifetime`.
class StallingRelay {
public:
    explicit StallingRelay(int serverPort, std::chrono::seconds lifetime = std::chrono::seconds(180));
    ~StallingRelay();

    int port() const { return port_; }

    /// From now on nothing passes, until `resume`. Connections are still accepted, and then held too.
    void stall();
    void resume();
    /// Lets bytes pass until `text` has gone to the server and after it `more` bytes either way, then stalls.
    void stallAfter(const std::string& text, std::size_t more = 0);
    /// The same, but then closes both ends of every connection, as a server does that is killed.
    void cutAfter(const std::string& text, std::size_t more = 0);

private:
    struct Trigger {
        std::string text;
        std::size_t more = 0;
        bool cut = false;
    };

    void relay(std::chrono::steady_clock::time_point end);
    void wake() const;

    int serverPort_;
    int listener_;
    int port_ = 0;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::mutex mutex_;
    bool stalled_ = false;
    bool stopping_ = false;
    std::optional<Trigger> trigger_;
    std::thread thread_;
};

}  // namespace test
