#include "qrngis/geocoding/geocoding_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "platform/net/http_client.h"

namespace qrngis {
namespace {

QByteArray geocodeTarget(const ServiceAccess& service, const QString& address) {
    return "/maps/api/geocode/json?address=" + QUrl::toPercentEncoding(address) + "&key=" + service.key.toUtf8();
}

/// A place that the service cannot mean is no match: it would move the map off the globe and write a point that no
/// coordinate system has.
bool isOnTheGlobe(double latitude, double longitude) { return std::abs(latitude) <= 90 && std::abs(longitude) <= 180; }

std::vector<T_GeocodeResult> resultsOf(const QJsonDocument& answer, const QString& address, const QString& extraText) {
    std::vector<T_GeocodeResult> results;
    if (answer["status"].toString() != "OK") return results;
    for (const QJsonValue result : answer["results"].toArray()) {
        const QJsonValue geometry = result["geometry"];
        const QJsonValue latitude = geometry["location"]["lat"], longitude = geometry["location"]["lng"];
        if (!latitude.isDouble() || !longitude.isDouble() || !isOnTheGlobe(latitude.toDouble(), longitude.toDouble()))
            continue;
        results.push_back({.place = {latitude.toDouble(), longitude.toDouble()},
                           .locationType = geometry["location_type"].toString(),
                           .requestedAddress = address,
                           .formattedAddress = result["formatted_address"].toString(),
                           .extraText = extraText});
    }
    return results;
}

}  // namespace

QUrl ServiceAccess::url(const QByteArray& target) const {
    return QUrl::fromEncoded((baseUrl.endsWith('/') ? baseUrl.chopped(1) : baseUrl).toUtf8() + target);
}

ServiceAccess geocodingAccess(const Settings& settings) {
    const QString& typed = settings.options.googleApiKey;
    return {settings.deployment.geocodingBaseUrl, typed.isEmpty() ? settings.deployment.geocodingKey : typed};
}

std::vector<T_GeocodeResult> RequestGoogleGeocode(const ServiceAccess& service, const QString& address,
                                                  const QString& extraText) {
    const net::Response response =
        net::HttpClient().post(service.url(geocodeTarget(service, address)), {}, "application/x-www-form-urlencoded");
    const auto answer = QJsonDocument::fromJson(response.body);
    if (answer.isArray()) throw UnreadableAnswer();
    return resultsOf(answer, address, extraText);
}

std::optional<T_GeocodeResult> GeocodeAddress(const ServiceAccess& service, const QString& address) {
    const auto results = RequestGoogleGeocode(service, address);
    return results.empty() ? std::nullopt : std::optional(results.front());
}

std::optional<LatLon> geocodePlaceName(const ServiceAccess& service, const QString& name) {
    const net::Response response = net::HttpClient().get(service.url(geocodeTarget(service, name) + "&language=ja"));
    const auto answer = QJsonDocument::fromJson(response.body);
    if (!answer.isObject()) throw UnreadableAnswer();
    const auto results = resultsOf(answer, name, {});
    return results.empty() ? std::nullopt : std::optional(results.front().place);
}

}  // namespace qrngis
