#include "qrngis/app/update_check.h"

#include "common/release_client.h"
#include "platform/os/file.h"

namespace qrngis {

bool IsServerFileNewer(const QUrl& address, const os::Path& localFile) try {
    net::HttpClient IdHTTP1 = common::releaseClient();
    IdHTTP1.timeout = std::chrono::seconds(2);
    const net::Response answer = IdHTTP1.head(address);
    return answer.ok() && answer.lastModified.isValid() &&
           answer.lastModified.toSecsSinceEpoch() >
               std::chrono::system_clock::to_time_t(os::modificationTime(localFile));
} catch (const net::TransportError&) {
    return false;
}

}  // namespace qrngis
