#pragma once

#include "platform/net/http_client.h"

namespace common {

/// How QRNGIS and the updater present themselves to the release server.
inline net::HttpClient releaseClient() {
    return {.headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}}};
}

}  // namespace common
