#include "platform/os/sockets.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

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

}  // namespace os
