#pragma once

#include "platform/os/file.h"

namespace qrngis {

/// A ".shp" and a ".shx" with a point for each record, by which a table that has no shapes can be opened as a layer.
/// They last as long as this object. No other file is ever written over or removed.
class PlaceholderShapefile {
public:
    /// Throws when a file of either name is there already.
    explicit PlaceholderShapefile(const os::Path& table);

private:
    class OwnFile {
    public:
        OwnFile(const os::Path& path, const std::string& content);
        OwnFile(const OwnFile&) = delete;
        /// Spares a file that another command has put in its place since.
        ~OwnFile();

    private:
        os::Path path_;
        std::uint64_t size_;
        os::Time written_;
    };

    PlaceholderShapefile(const os::Path& table, std::uint32_t records);

    OwnFile index_;
    OwnFile shapes_;
};

}  // namespace qrngis
