#pragma once

#include <QTest>

#include "qrngis/workspace/geodesy.h"
#include "tests/qrngis/support/main_window_test.h"
#include "tests/support/http_server.h"

namespace test {

inline constexpr qrngis::LatLon denver{39.7392, -104.9903}, springfieldIllinois{39.7817, -89.6501};

/// One result as the service writes it, with locations that are not the result's own.
inline std::string geocodeResult(const std::string& address, qrngis::LatLon place, const std::string& type) {
    return R"({"address_components": [{"long_name": "x", "types": ["route"]}], "formatted_address": ")" + address +
           R"(", "geometry": {"bounds": {"northeast": {"lat": 1, "lng": 2}}, "location": {"lat": )" +
           std::to_string(place.latitude) + R"(, "lng": )" + std::to_string(place.longitude) +
           R"(}, "location_type": ")" + type +
           R"("}, "navigation_points": [{"location": {"latitude": 3, "longitude": 4}}]})";
}

/// QRNGIS with both web services on loopback. The geocoder answers by a word in the address.
class GeocodingTest : public MainWindowTest {
protected:
    GeocodingTest() {
        setIni("deployment.ini", "Geocoding", "BaseUrl", server.url("/"));
        setIni("deployment.ini", "Geocoding", "Key", "SECRET-default");
        setIni("deployment.ini", "GenerativeLanguage", "BaseUrl", server.url());
        setIni("deployment.ini", "GenerativeLanguage", "ApiKey", "SECRET-api");
        setIni("deployment.ini", "GenerativeLanguage", "AccessToken", "SECRET-token");
        setIni("deployment.ini", "GenerativeLanguage", "GeocodingKey", "SECRET-places");
        start();
    }

    /// What the generative-language service says from now on.
    void modelAnswers(const HttpAnswer& answer) {
        const std::lock_guard lock(mutex_);
        modelAnswer_ = answer;
    }

    /// Checks where the map shows a point.
    void expectAt(const mappack::TGIS_LayerVector& layer, mappack::Uid uid, qrngis::LatLon place) {
        const auto& system = map().coordinateSystem();
        const auto shown = qrngis::MapPointToLatLon(system, layer.geometryIn(uid, system).points()[0]);
        EXPECT_NEAR(shown.latitude, place.latitude, 1e-4);
        EXPECT_NEAR(shown.longitude, place.longitude, 1e-4);
    }

    static inline const HttpAnswer brokenTransfer{200, "{", {{"Content-Length", "99"}}};

private:
    HttpAnswer answer(const std::string& target) {
        const auto has = [&](const char* word) { return target.find(word) != target.npos; };
        const auto found = [](const std::string& results) {
            return HttpAnswer{
                200, R"({"plus_code": {"global_code": "85FQ"}, "results": [)" + results + R"(], "status": "OK"})"};
        };
        const std::lock_guard lock(mutex_);
        if (has("/v1beta/")) return modelAnswer_;
        if (has("Denver")) return found(geocodeResult("Denver, CO, USA", denver, "ROOFTOP"));
        if (has("Springfield"))
            return found(geocodeResult("Springfield, IL, USA", springfieldIllinois, "APPROXIMATE") + "," +
                         geocodeResult("Springfield, MA, USA", {42.1015, -72.5898}, "GEOMETRIC_CENTER"));
        if (has("Atlantis")) return found(geocodeResult("Atlantic Ocean", {30, -40}, "APPROXIMATE"));
        if (has("offworld")) return found(geocodeResult("Off the world", {999, -999}, "ROOFTOP"));
        if (has("empty")) return found("");
        if (has("denied")) return {200, R"({"error_message": "Bad key.", "results": [], "status": "REQUEST_DENIED"})"};
        if (has("html")) return {502, "<html>Bad Gateway</html>"};
        if (has("array")) return {200, "[]"};
        if (has("broken")) return brokenTransfer;
        return {200, R"({"results": [], "status": "ZERO_RESULTS"})"};
    }

    std::mutex mutex_;
    HttpAnswer modelAnswer_;

protected:
    HttpServer server{[this](const HttpRequest& request) { return answer(request.target); }};
};

}  // namespace test
