#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct HttpRequest {
    std::string method;
    std::string target;                          ///< Path and query, as sent.
    std::map<std::string, std::string> headers;  ///< By lower-case name.
    std::string body;
};

struct HttpAnswer {
    int status = 200;  ///< 0 keeps the client waiting for an answer that never comes.
    std::string body;
    /// A Content-Length beyond the body's size makes a broken transfer.
    std::map<std::string, std::string> headers;
};

/// A web server on loopback. `handler` runs on the server's own thread, one request at a time.
class HttpServer {
public:
    explicit HttpServer(std::function<HttpAnswer(const HttpRequest&)> handler);
    ~HttpServer();

    /// "http://127.0.0.1:port" and `target`.
    std::string url(const std::string& target = "") const;
    int port() const { return port_; }
    std::vector<HttpRequest> requests() const;

private:
    void serve(int client);

    std::function<HttpAnswer(const HttpRequest&)> handler_;
    int listener_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

}  // namespace test
