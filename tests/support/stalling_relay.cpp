#include "tests/support/stalling_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace test {
namespace {

sockaddr_in loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(uint16_t(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// One relayed connection. What a side sent waits in `pending` until the other side takes it; bytes beyond a stall
/// wait in `held` until the relay resumes.
struct Pair {
    int sides[2];
    std::string pending[2];  ///< By the side it goes to.
    std::string held[2];
    bool closed = false;
};

constexpr int kClient = 0, kServer = 1;
constexpr std::size_t kBuffered = 1 << 20;

}  // namespace

StallingRelay::StallingRelay(int serverPort, std::chrono::seconds lifetime)
    : serverPort_(serverPort), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    auto* general = reinterpret_cast<sockaddr*>(&address);
    int pipeEnds[2];
    if (bind(listener_, general, size) != 0 || listen(listener_, 64) != 0 ||
        getsockname(listener_, general, &size) != 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot listen on loopback.");
    port_ = ntohs(address.sin_port);
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    thread_ = std::thread([this, end = std::chrono::steady_clock::now() + lifetime] { relay(end); });
}

StallingRelay::~StallingRelay() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    for (const int descriptor : {listener_, wakeRead_, wakeWrite_}) close(descriptor);
}

void StallingRelay::wake() const { [[maybe_unused]] const auto ignored = write(wakeWrite_, "!", 1); }

void StallingRelay::stall() {
    {
        const std::scoped_lock lock(mutex_);
        stalled_ = true;
    }
    wake();
}

void StallingRelay::resume() {
    {
        const std::scoped_lock lock(mutex_);
        stalled_ = false;
        trigger_.reset();
    }
    wake();
}

void StallingRelay::stallAfter(const std::string& text, std::size_t more) {
    {
        const std::scoped_lock lock(mutex_);
        trigger_ = Trigger{text, more};
    }
    wake();
}

void StallingRelay::cutAfter(const std::string& text, std::size_t more) {
    {
        const std::scoped_lock lock(mutex_);
        trigger_ = Trigger{text, more, true};
    }
    wake();
}

void StallingRelay::relay(std::chrono::steady_clock::time_point end) {
    std::list<Pair> pairs;
    std::string seen;  // the end of what went to the server, to find a trigger's text in
    std::optional<std::size_t> budget;
    bool wasStalled = false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        bool stalled = false;
        {
            const std::scoped_lock lock(mutex_);
            if (stopping_ || std::chrono::steady_clock::now() > end) break;
            stalled = stalled_;
            if (!trigger_) budget.reset();
        }
        if (stalled && !wasStalled) {
            for (Pair& pair : pairs)
                for (int side : {kClient, kServer}) pair.held[side] = pair.pending[side] + pair.held[side];
            for (Pair& pair : pairs)
                for (int side : {kClient, kServer}) pair.pending[side].clear();
        }
        if (!stalled && wasStalled)
            for (Pair& pair : pairs)
                for (int side : {kClient, kServer}) pair.pending[side] += std::exchange(pair.held[side], {});
        wasStalled = stalled;

        std::vector<pollfd> watched{{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        std::vector<std::pair<Pair*, int>> owners;
        for (Pair& pair : pairs) {
            for (int side : {kClient, kServer}) {
                short events = 0;
                if (!stalled && pair.pending[1 - side].size() < kBuffered) events |= POLLIN;
                if (!pair.pending[side].empty()) events |= POLLOUT;
                watched.push_back({pair.sides[side], events, 0});
                owners.emplace_back(&pair, side);
            }
        }
        if (poll(watched.data(), watched.size(), 100) < 0) continue;
        if (watched[0].revents) {
            char drained[64];
            while (read(wakeRead_, drained, sizeof drained) > 0) continue;
        }
        if (watched[1].revents & POLLIN) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in address = loopback(serverPort_);
            if (client >= 0 && connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                fcntl(server, F_SETFL, O_NONBLOCK);
                pairs.push_back({{client, server}});
            } else {
                close(client);
                close(server);
            }
        }
        for (std::size_t i = 2; i < watched.size(); ++i) {
            auto [pair, side] = owners[i - 2];
            if (pair->closed) continue;
            const int other = 1 - side;
            if (watched[i].revents & POLLOUT) {
                const ssize_t sent =
                    send(pair->sides[side], pair->pending[side].data(), pair->pending[side].size(), MSG_NOSIGNAL);
                if (sent > 0) pair->pending[side].erase(0, size_t(sent));
            }
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (wasStalled) {
                // Only a hang-up wakes a stalled side: it ends the pair, as a server would notice at once.
                pair->closed = true;
                continue;
            }
            const ssize_t count = recv(pair->sides[side], buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                pair->closed = true;
                continue;
            }
            std::string data(buffer.data(), size_t(count));
            const std::scoped_lock lock(mutex_);
            if (trigger_ && !budget && side == kClient) {
                seen += data;
                if (const size_t found = seen.find(trigger_->text); found != seen.npos) {
                    // The text ends in this chunk, or it would have been found before.
                    const size_t after = seen.size() - found - trigger_->text.size();
                    budget = trigger_->more + data.size() - after;
                    seen.clear();
                } else if (seen.size() > trigger_->text.size()) {
                    seen.erase(0, seen.size() - trigger_->text.size());
                }
            }
            if (budget) {
                const size_t passing = std::min(*budget, data.size());
                pair->pending[other] += data.substr(0, passing);
                pair->held[other] += data.substr(passing);
                *budget -= passing;
                if (*budget == 0 && trigger_->cut) {
                    for (Pair& each : pairs) each.closed = true;
                    trigger_.reset();
                    budget.reset();
                } else if (*budget == 0) {
                    stalled_ = true;
                    wasStalled = true;
                }
            } else {
                pair->pending[other] += data;
            }
        }
        for (auto pair = pairs.begin(); pair != pairs.end();) {
            if (!pair->closed) {
                ++pair;
                continue;
            }
            for (const int descriptor : pair->sides) close(descriptor);
            pair = pairs.erase(pair);
        }
    }
    for (const Pair& pair : pairs)
        for (const int descriptor : pair.sides) close(descriptor);
}

}  // namespace test
