#pragma once

#include <QUrl>
#include <optional>
#include <vector>

#include "qrngis/settings/settings.h"
#include "qrngis/workspace/geodesy.h"

// Google's geocoding web service. Every request blocks, and throws net::TransportError when no answer comes.

namespace qrngis {

/// Where a web service is, and the key to send to it.
struct ServiceAccess {
    QString baseUrl;
    QString key;

    /// `target` is a path from "/" with its query, already percent-encoded.
    QUrl url(const QByteArray& target) const;
};

/// With the key of the settings window or, when that is empty, the installation's.
ServiceAccess geocodingAccess(const Settings& settings);

struct T_GeocodeResult {
    LatLon place;
    QString locationType;
    QString requestedAddress;
    QString formattedAddress;
    QString extraText;  ///< The caller's own, carried along.
};

/// Every match, in the service's order; a place outside ±90° of latitude or ±180° of longitude is none. None also
/// when the service refuses the request or answers with no JSON; JSON of another shape throws.
std::vector<T_GeocodeResult> RequestGoogleGeocode(const ServiceAccess& service, const QString& address,
                                                  const QString& extraText = {});

/// The first match.
std::optional<T_GeocodeResult> GeocodeAddress(const ServiceAccess& service, const QString& address);

/// The service answered with something other than a JSON object.
class UnreadableAnswer : public std::runtime_error {
public:
    UnreadableAnswer() : std::runtime_error("The answer of the geocoding service can't be read.") {}
};

/// The first match for the name of a place, asked for in Japanese. Throws UnreadableAnswer.
std::optional<LatLon> geocodePlaceName(const ServiceAccess& service, const QString& name);

}  // namespace qrngis
