#include "platform/os/sockets.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>

namespace os {

int peerPortOf(int descriptor) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM ||
        getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return 0;
    if (peer.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    if (peer.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
    return 0;
}

std::vector<TcpSocket> connectedTcpSockets() {
    std::vector<TcpSocket> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename();
        int descriptor = -1;
        struct stat status {};
        if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc() ||
            fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        if (const int port = peerPortOf(descriptor)) sockets.push_back({descriptor, port});
    }
    return sockets;
}

std::int64_t trafficOf(int descriptor) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return -1;
    return std::int64_t(info.tcpi_bytes_received) + std::int64_t(info.tcpi_bytes_acked);
}

void cutConnection(int descriptor) { shutdown(descriptor, SHUT_RDWR); }

std::optional<std::string> askOverUdp(const std::string& host, int port, std::string_view request,
                                      std::chrono::milliseconds wait) {
    const addrinfo hints{.ai_flags = AI_NUMERICSERV, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return std::nullopt;
    const int descriptor = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    // Connected, so that only the host's answers come in, and a refusal is seen at once.
    const bool ready = descriptor >= 0 && connect(descriptor, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    std::optional<std::string> answer;
    const auto end = std::chrono::steady_clock::now() + wait;
    for (int asked = 0; ready && asked < 2 && !answer; ++asked) {
        if (send(descriptor, request.data(), request.size(), 0) < 0) break;
        const auto until = asked == 0 ? end - wait / 2 : end;
        for (auto now = std::chrono::steady_clock::now(); now < until && !answer;
             now = std::chrono::steady_clock::now()) {
            pollfd waiting{.fd = descriptor, .events = POLLIN, .revents = 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            if (poll(&waiting, 1, int(left.count())) <= 0) continue;
            std::string bytes(65536, '\0');
            const ssize_t size = recv(descriptor, bytes.data(), bytes.size(), 0);
            if (size < 0) {
                if (errno == ECONNREFUSED) asked = 2;  // nothing listens there
                break;
            }
            bytes.resize(size_t(size));
            answer = std::move(bytes);
        }
    }
    if (descriptor >= 0) close(descriptor);
    return answer;
}

}  // namespace os
