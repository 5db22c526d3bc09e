#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUrl>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

class QNetworkRequest;

namespace net {

struct Response {
    int status = 0;
    QString reason;  ///< "Not Found"
    QUrl url;        ///< The address last requested, after any redirect.
    qint64 contentLength = -1;
    QDateTime lastModified;  ///< Invalid when the server gave none.
    QByteArray body;

    bool ok() const { return status >= 200 && status < 300; }
};

/// No answer: no connection, an untrusted certificate, a time-out, a broken transfer or a refused redirect. The text
/// never holds the query of an address, which is where keys travel.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Blocking HTTP. While it waits, windows repaint and timers fire, but clicks and keys are held back. An answer with an
/// error status is returned like any other. Redirects are followed, but never from https to http, and `headers` go to
/// the first host only. Certificates are verified against the system's authorities and those in $SSL_CERT_FILE.
class HttpClient {
public:
    using Sink = std::function<void(const QByteArray& piece)>;
    /// `total` is -1 when unknown.
    using Progress = std::function<void(qint64 received, qint64 total)>;

    std::vector<std::pair<QByteArray, QByteArray>> headers;
    /// How long the server may stay silent.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);

    Response head(const QUrl& url) const;
    Response get(const QUrl& url) const;
    /// The body of a successful answer goes to `sink` in place of `Response::body`. An exception from either callback
    /// ends the transfer and reaches the caller.
    Response get(const QUrl& url, const Sink& sink, const Progress& progress = {}) const;
    Response post(const QUrl& url, const QByteArray& body, const QByteArray& contentType) const;

private:
    struct Request;
    Response send(Request request) const;
    QNetworkRequest messageFor(const Request& request, bool withHeaders) const;
    Response exchange(const Request& request, bool withHeaders, QUrl& redirect) const;
};

}  // namespace net
