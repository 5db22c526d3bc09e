#pragma once

#include "platform/os/file.h"

namespace updater {

/// A malformed archive, or an entry that may not be written.
class EZipException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An entry of the central directory.
struct TZipHeader {
    std::string name;  ///< In UTF-8, with forward slashes.
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t unixMode = 0;  ///< 0 when the archive was not made on Unix.
    uint32_t localHeaderOffset = 0;
};

/// Reads zip archives of stored and deflated entries, without the 64-bit extension. File failures throw os::FileError.
class TZipFile {
public:
    using Sink = std::function<void(std::string_view block)>;

    static void ExtractZipFile(const os::Path& archive, const os::Path& folder);

    void Open(const os::Path& archive);
    void Close();

    const std::vector<TZipHeader>& entries() const { return entries_; }

    /// Hands the entry's content to `sink`, and then checks its CRC-32.
    void Read(int index, const Sink& sink) const;
    /// Writes the entry below `folder`, executable if it was. Refuses a name that would leave the folder, and links.
    void Extract(int index, const os::Path& folder) const;
    /// A failure stops it; what was written stays.
    void ExtractAll(const os::Path& folder) const;

private:
    void requireOpen() const;
    const TZipHeader& entry(int index) const;

    os::File file_;
    std::vector<TZipHeader> entries_;
};

inline void UnZipToFolder(const os::Path& archive, const os::Path& folder) {
    TZipFile::ExtractZipFile(archive, folder);
}

/// `folder / name`. Throws when that could lie outside the folder: by "..", a drive, an absolute name or a symbolic
/// link.
os::Path pathWithin(const os::Path& folder, const std::string& name);

}  // namespace updater
