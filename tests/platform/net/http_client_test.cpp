#include "platform/net/http_client.h"

#include <gmock/gmock.h>

#include "tests/support/http_server.h"

namespace net {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

const std::string large(3'000'000, 'x');

struct HttpClientTest : testing::Test {
    test::HttpServer server{[](const test::HttpRequest& request) -> test::HttpAnswer {
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (path == "/moved") return {302, "elsewhere", {{"Location", "/file"}}};
        if (path == "/loop") return {302, "", {{"Location", "/loop?key=SECRET"}}};
        if (path == "/local") return {302, "", {{"Location", "file:///etc/passwd"}}};
        if (path == "/file") return {200, large, {{"Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT"}}};
        if (path == "/broken") return {200, "part", {{"Content-Length", "100"}}};
        if (path == "/silent") return {0};
        return {404, request.body};
    }};
    HttpClient client;

    QUrl url(const std::string& target) const { return QString::fromStdString(server.url(target)); }
};

TEST_F(HttpClientTest, FollowsARedirectAndStreamsOnlyTheFile) {
    const Response head = client.head(url("/moved"));
    EXPECT_EQ(head.url, url("/file"));
    EXPECT_EQ(head.contentLength, qint64(large.size()));
    EXPECT_EQ(head.lastModified.toSecsSinceEpoch(), 1445412480);

    std::string body;
    qint64 remaining = -1;
    EXPECT_TRUE(client
                    .get(
                        url("/moved"), [&](const QByteArray& piece) { body += piece.toStdString(); },
                        [&](qint64 received, qint64 total) { remaining = total - received; })
                    .ok());
    EXPECT_TRUE(body == large);
    EXPECT_EQ(remaining, 0);
    EXPECT_THROW(client.get(url("/file"), [](const QByteArray&) { throw std::length_error("disk full"); }),
                 std::length_error);
}

TEST_F(HttpClientTest, AnErrorStatusComesBackWithItsBody) {
    client.headers = {{"X-Token", "t"}};
    const Response response = client.post(url("/none"), "{}", "application/json");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "{}");
    EXPECT_THAT(
        server.requests().at(0).headers,
        testing::IsSupersetOf({testing::Pair("x-token", "t"), testing::Pair("content-type", "application/json")}));
}

TEST_F(HttpClientTest, AFailureIsExplainedWithoutTheQuery) {
    const std::pair<QUrl, const char*> cases[] = {
        {url("/loop"), "too many redirects"},     {url("/local"), "no web address"}, {url("/broken"), "broke off"},
        {QUrl("http://127.0.0.1:1/"), "refused"}, {url("/silent"), "timed out"},
    };
    for (auto [address, reason] : cases) {
        if (address.path() == "/silent") client.timeout = std::chrono::milliseconds(100);
        address.setQuery("key=SECRET");
        EXPECT_THAT([&] { client.get(address); },
                    testing::ThrowsMessage<TransportError>(AllOf(HasSubstr(reason), Not(HasSubstr("SECRET")))));
    }
}

}  // namespace
}  // namespace net
