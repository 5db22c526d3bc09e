#pragma once

#include <map>

#include "platform/os/file.h"

namespace test {

using os::TemporaryFolder;

/// The root of the source tree, and the folder of the built programs. Tests only read them.
os::Path sourceFolder();
os::Path programFolder();

/// A shipped sample, as in sample("counties.shp").
os::Path sample(const std::string& name);
/// Copies the files of a shipped shapefile ("counties") into `folder`, and returns the copy's .shp.
os::Path copySample(const std::string& layer, const os::Path& folder);

/// Every file under `folder`, by its relative name, with its content.
std::map<std::string, std::string> snapshot(const os::Path& folder);

/// Gives the process a home of its own, with no keyring, display, proxy or remote session.
class PrivateHome {
public:
    PrivateHome();

private:
    TemporaryFolder folder_;
};

}  // namespace test
