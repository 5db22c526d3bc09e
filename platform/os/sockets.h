#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os {

/// One of the process's connected TCP sockets.
struct TcpSocket {
    int descriptor = -1;
    int peerPort = 0;
};

std::vector<TcpSocket> connectedTcpSockets();

/// The port at the other end of a connected TCP socket, else 0.
int peerPortOf(int descriptor);

/// The bytes that the socket has received and had acknowledged so far; -1 when it is no TCP socket.
std::int64_t trafficOf(int descriptor);

/// Ends the connection, so that whoever waits on it wakes and fails. The descriptor stays open for its owner to close.
void cutConnection(int descriptor);

/// Sends `request` in one datagram to `host`:`port` and waits up to `wait` for the first datagram that comes back from
/// there, asking again halfway. Nothing when none came or the host is unknown.
std::optional<std::string> askOverUdp(const std::string& host, int port, std::string_view request,
                                      std::chrono::milliseconds wait);

}  // namespace os
