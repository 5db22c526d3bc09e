#pragma once

#include "platform/net/http_client.h"
#include "platform/os/path.h"

namespace updater {

/// What a program file says of itself.
struct ProgramInfo {
    QString address;  ///< Of the release archive, always over HTTPS. Empty when the file names none.
    QString displayName;
};
ProgramInfo programInfo(const os::Path& program);

/// The server's answer to HEAD; nothing when that fails in any way.
std::optional<net::Response> findRelease(const QUrl& address);

/// Downloads the archive to `file`. Throws when the transfer fails.
void downloadRelease(const QUrl& address, const os::Path& file, const net::HttpClient::Progress& progress);

/// The publisher's Ed25519 key, from the installation's "deployment.ini". Throws when it has none.
QByteArray publisherKey(const os::Path& folder);

/// Fetches the signature that is published beside `address`, and throws unless it is that of `archive` under `key`.
void verifyRelease(const QUrl& address, const os::Path& archive, const QByteArray& key);

}  // namespace updater
