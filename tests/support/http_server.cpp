#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "platform/os/path.h"

namespace test {
namespace {

bool receiveMore(int client, std::string& data) {
    char buffer[4096];
    const ssize_t count = recv(client, buffer, sizeof buffer, 0);
    if (count > 0) data.append(buffer, size_t(count));
    return count > 0;
}

std::optional<HttpRequest> receiveRequest(int client) {
    std::string data;
    while (data.find("\r\n\r\n") == data.npos)
        if (!receiveMore(client, data)) return std::nullopt;
    const size_t headEnd = data.find("\r\n\r\n");

    HttpRequest request{.body = data.substr(headEnd + 4)};
    std::istringstream head(data.substr(0, headEnd + 2));
    std::string line;
    std::getline(head >> request.method >> request.target, line);
    while (std::getline(head, line))
        if (const size_t colon = line.find(": "); colon != line.npos)
            request.headers[os::foldCase(line.substr(0, colon))] = line.substr(colon + 2, line.size() - colon - 3);

    const size_t length =
        request.headers.contains("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    while (request.body.size() < length)
        if (!receiveMore(client, request.body)) return std::nullopt;
    return request;
}

}  // namespace

HttpServer::HttpServer(std::function<HttpAnswer(const HttpRequest&)> handler)
    : handler_(std::move(handler)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* general = reinterpret_cast<sockaddr*>(&address);
    if (bind(listener_, general, size) != 0 || listen(listener_, 64) != 0 ||
        getsockname(listener_, general, &size) != 0)
        throw std::runtime_error("Cannot listen on loopback.");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        for (int client; (client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(client))
            serve(client);
    });
}

HttpServer::~HttpServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

std::string HttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<HttpRequest> HttpServer::requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

void HttpServer::serve(int client) {
    const timeval patience{.tv_sec = 5};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const std::optional<HttpRequest> request = receiveRequest(client);
    if (!request) return;
    {
        const std::scoped_lock lock(mutex_);
        requests_.push_back(*request);
    }
    HttpAnswer answer = handler_(*request);
    if (answer.status == 0) {
        for (std::string ignored; receiveMore(client, ignored);) continue;
        return;
    }
    answer.headers.try_emplace("Content-Length", std::to_string(answer.body.size()));
    std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\nConnection: close\r\n";
    for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
    text += "\r\n" + (request->method == "HEAD" ? "" : answer.body);
    send(client, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace test
