#include "platform/net/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

namespace net {
namespace {

constexpr int mostRedirects = 10;

[[noreturn]] void fail(const QUrl& url, const QString& reason) {
    const QString address = url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    throw TransportError(QString("No answer from %1: %2.").arg(address, reason).toStdString());
}

/// Our own words, since Qt's may quote the whole address.
QString reasonFor(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::ConnectionRefusedError: return "the connection was refused";
        case QNetworkReply::RemoteHostClosedError: return "the server broke off the connection";
        case QNetworkReply::HostNotFoundError: return "the host was not found";
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError: return "the request timed out";
        case QNetworkReply::SslHandshakeFailedError: return "the server's certificate could not be verified";
        default: return QString("network error %1").arg(int(error));
    }
}

bool isTransportFailure(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QSslConfiguration tlsConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (const QString file = qEnvironmentVariable("SSL_CERT_FILE"); !file.isEmpty()) {
        configuration.addCaCertificates(QSslConfiguration::systemCaCertificates());
        configuration.addCaCertificates(file);
    }
    return configuration;
}

void readHead(const QNetworkReply& reply, Response& response) {
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    response.contentLength = length.isValid() ? length.toLongLong() : -1;
    response.lastModified = reply.header(QNetworkRequest::LastModifiedHeader).toDateTime();
}

}  // namespace

struct HttpClient::Request {
    QByteArray method;
    QUrl url;
    QByteArray body, contentType;
    Sink sink;
    Progress progress;
};

Response HttpClient::head(const QUrl& url) const { return send({"HEAD", url}); }
Response HttpClient::get(const QUrl& url) const { return send({"GET", url}); }

Response HttpClient::get(const QUrl& url, const Sink& sink, const Progress& progress) const {
    return send({.method = "GET", .url = url, .sink = sink, .progress = progress});
}

Response HttpClient::post(const QUrl& url, const QByteArray& body, const QByteArray& contentType) const {
    return send({"POST", url, body, contentType});
}

Response HttpClient::send(Request request) const {
    const QString firstHost = request.url.host();
    for (int hop = 0; hop <= mostRedirects; ++hop) {
        if (request.url.scheme() != "http" && request.url.scheme() != "https")
            fail(request.url, "this is no web address");
        QUrl redirect;
        Response response = exchange(request, request.url.host() == firstHost, redirect);
        if (redirect.isEmpty()) return response;
        if (request.url.scheme() == "https" && redirect.scheme() != "https")
            fail(request.url, "it redirects to an address that is not secure");
        if (request.method == "POST" && response.status <= 303) request.method = "GET";
        request.url = redirect;
    }
    fail(request.url, "too many redirects");
}

QNetworkRequest HttpClient::messageFor(const Request& request, bool withHeaders) const {
    QNetworkRequest message(request.url);
    message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (request.url.scheme() == "https") message.setSslConfiguration(tlsConfiguration());
    if (request.method == "POST") message.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    if (request.method == "HEAD" || request.sink) message.setRawHeader("Accept-Encoding", "identity");
    if (withHeaders)
        for (const auto& [name, value] : headers) message.setRawHeader(name, value);
    return message;
}

Response HttpClient::exchange(const Request& request, bool withHeaders, QUrl& redirect) const {
    const QNetworkRequest message = messageFor(request, withHeaders);
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(request.method == "HEAD"  ? network.head(message)
                                               : request.method == "GET" ? network.get(message)
                                                                         : network.post(message, request.body));
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    Response response{.url = request.url};
    qint64 received = 0;
    while (!reply->isFinished() || reply->bytesAvailable() > 0) {
        if (reply->bytesAvailable() == 0) {
            silence.start(timeout);
            // Once the program has been told to quit, no event loop runs any more.
            if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) reply->abort();
            silence.stop();
        }
        if (!reply->isOpen()) break;
        readHead(*reply, response);
        const QByteArray piece = reply->readAll();
        if (!request.sink || !response.ok()) {
            response.body += piece;
            continue;
        }
        request.sink(piece);
        received += piece.size();
        if (request.progress) request.progress(received, response.contentLength);
    }
    readHead(*reply, response);
    if (response.status == 0 || isTransportFailure(reply->error())) fail(request.url, reasonFor(reply->error()));
    if (const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(); !target.isEmpty())
        redirect = request.url.resolved(target);
    return response;
}

}  // namespace net
