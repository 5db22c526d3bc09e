#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "platform/os/file_error.h"

namespace os {

enum class Access { Read, ReadWrite };

/// What other opens of the file may do meanwhile, in this process or in another.
enum class Share { DenyNone, DenyWrite, Exclusive };

using Time = std::chrono::system_clock::time_point;

/// An open file. Names are found in any case. Every failure throws FileError. Reads and writes are positioned and
/// unbuffered, and may come from several threads.
class File {
public:
    File() = default;
    File(File&& other) noexcept { *this = std::move(other); }
    File& operator=(File&& other) noexcept;
    ~File() { close(); }

    /// Fails with SharingViolation when another open forbids this one, or does what `share` forbids.
    static File open(const Path& path, Access access = Access::Read, Share share = Share::DenyNone);
    /// Creates or empties the file. One that is in use is left as it is.
    static File create(const Path& path, Share share = Share::Exclusive);
    /// Fails with FileExists when the name is taken.
    static File createNew(const Path& path, Share share = Share::Exclusive, int permissions = 0666);

    bool isOpen() const { return descriptor_ >= 0; }
    const Path& path() const { return path_; }
    /// Releases the locks too.
    void close() noexcept;

    /// The number of bytes read: less than asked for only at the end of the file.
    size_t readAt(uint64_t offset, std::span<char> buffer) const;
    /// Fails with ReadPastEnd when the file is too short.
    void readExactlyAt(uint64_t offset, std::span<char> buffer) const;
    void writeAt(uint64_t offset, std::string_view bytes);

    uint64_t size() const;
    void resize(uint64_t size);
    /// Returns once what was written is on the disk.
    void sync();

    /// Locks a byte range against every other open of the file; false when one of them holds part of it. Locks bind
    /// only those who ask for them. One open's own ranges merge, so unlocking a range frees all that it covers.
    bool tryLock(uint64_t offset, uint64_t length);
    /// The same, but any number of opens may hold the range in this way.
    bool tryLockShared(uint64_t offset, uint64_t length);
    void unlock(uint64_t offset, uint64_t length) noexcept;
    /// Whether another open holds a lock of either kind on part of the range.
    bool lockedElsewhere(uint64_t offset, uint64_t length) const;

private:
    File(const Path& path, int flags, Share share, int permissions);
    void claim(Share share);

    int descriptor_ = -1;
    bool writable_ = false;
    Path path_;
};

/// Writes a file from front to back through a buffer. What has not been flushed is dropped with the writer.
class FileWriter {
public:
    explicit FileWriter(File& file, uint64_t offset = 0) : file_(file), flushed_(offset) {}

    void write(std::string_view bytes);
    void flush();
    uint64_t position() const { return flushed_ + buffer_.size(); }

private:
    File& file_;
    uint64_t flushed_;
    std::string buffer_;
};

std::string readFile(const Path& path);
/// Writes in place. For a file that may already hold something of value use replaceFile (replace.h).
void writeFile(const Path& path, std::string_view bytes);
/// Replaces `to` if it exists. Both names are taken exactly as they are spelt.
void renameFile(const Path& from, const Path& to);
/// False when there was no such file.
bool removeFile(const Path& path);
void createFolders(const Path& path);

uint64_t fileSize(const Path& path);
Time modificationTime(const Path& path);
uint64_t freeDiskSpace(const Path& folder);
/// Whether users other than its owner may create and replace files in `folder`, as in an installation that several
/// users share.
bool isSharedFolder(const Path& folder);
/// Whether a replacement of `file` by this user keeps its owner: the user owns it, or may give files to others.
bool keepsOwner(const Path& file);

/// A new private folder, removed with its content when this object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const Path& parent = temporaryFolder(), std::string_view prefix = "qrngis-");
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Path& path() const { return path_; }
    Path operator/(const Path& name) const { return path_ / name; }
    /// Leaves the folder on disk.
    void keep() { kept_ = true; }

private:
    Path path_;
    bool kept_ = false;
};

}  // namespace os
