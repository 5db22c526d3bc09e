#pragma once

#include "platform/os/file.h"

namespace updater {

/// One update of the installation in `folder`. All work is done in a private folder inside it, which goes with this
/// object, and the installation changes only in `install`. Every step throws when it fails.
class Installation {
public:
    /// `program` is the file of QRNGIS, which must lie in `folder`.
    Installation(const os::Path& folder, const os::Path& program);

    /// Where to download the archive to.
    os::Path archive() const { return work_ / "release.zip"; }

    /// Extracts the archive, and makes sure that it holds the program and that every file can be put in its place.
    void stage();

    /// Ends every process that runs the program; gives up after `patience`.
    void endProgram(std::chrono::milliseconds patience = std::chrono::seconds(10)) const;

    /// Renames the staged files into place, the program last, so that a kill at any moment leaves one that starts and
    /// that offers the update again. After a failure the old files are put back; after success, what earlier updates
    /// that were killed left behind is removed.
    void install();

private:
    os::Path folder_;
    os::Path program_;
    os::TemporaryFolder work_;
    os::File inUse_;  ///< Held while this update runs, so that no other takes its folder for a leftover.
    std::vector<std::pair<os::Path, os::Path>> moves_;  ///< From the staged file to its place.
};

}  // namespace updater
