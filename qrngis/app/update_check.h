#pragma once

#include <QUrl>

#include "platform/os/path.h"

namespace qrngis {

/// Whether the file at `address` was changed after `localFile`. False too when the server gives no answer in time.
bool IsServerFileNewer(const QUrl& address, const os::Path& localFile);

}  // namespace qrngis
