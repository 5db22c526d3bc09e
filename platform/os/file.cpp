#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace os {
namespace {

// Each open announces what it does and what it forbids by shared locks on bytes far beyond any file's end.
enum Mark : uint64_t { Opened = uint64_t(1) << 62, Writes, DeniesAll, DeniesWrites };

bool setLock(int descriptor, short type, uint64_t offset, uint64_t length) {
    struct flock range = {.l_type = type, .l_whence = SEEK_SET, .l_start = off_t(offset), .l_len = off_t(length)};
    return fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

bool heldByOthers(int descriptor, uint64_t offset, uint64_t length = 1) {
    struct flock range = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = off_t(offset), .l_len = off_t(length)};
    return fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

/// Lets one opener at a time look at the marks and set its own. Gives up on a program that keeps its flock.
class Turn {
public:
    explicit Turn(int descriptor) : descriptor_(descriptor) {
        for (int attempt = 0; flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK && attempt < 2000;
             ++attempt)
            std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    ~Turn() { flock(descriptor_, LOCK_UN); }

private:
    int descriptor_;
};

struct stat statusOf(const Path& path) {
    struct stat status = {};
    if (stat(resolve(path).c_str(), &status) != 0) throw FileError(FileCall::Open, path, errno);
    return status;
}

}  // namespace

File::File(const Path& path, int flags, Share share, int permissions) : File() {
    path_ = resolve(path);
    writable_ = (flags & O_ACCMODE) == O_RDWR;
    descriptor_ = int(fileCall(FileCall::Open, path_,
                               [&] { return ::open(path_.c_str(), flags | O_CLOEXEC | O_NONBLOCK, permissions); }));
    struct stat status = {};
    if (fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) throw FileError(FileCall::Open, path_, EISDIR);
    claim(share);
}

void File::claim(Share share) {
    const Turn turn(descriptor_);
    if (heldByOthers(descriptor_, DeniesAll) || (writable_ && heldByOthers(descriptor_, DeniesWrites)) ||
        (share == Share::Exclusive && heldByOthers(descriptor_, Opened)) ||
        (share == Share::DenyWrite && heldByOthers(descriptor_, Writes)))
        throw FileError(FileCall::Open, path_, SharingViolation, "It is in use");
    setLock(descriptor_, F_RDLCK, Opened, writable_ ? 2 : 1);
    if (share != Share::DenyNone)
        setLock(descriptor_, F_RDLCK, share == Share::Exclusive ? DeniesAll : DeniesWrites, 1);
}

File& File::operator=(File&& other) noexcept {
    if (this == &other) return *this;
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    writable_ = other.writable_;
    path_ = std::move(other.path_);
    return *this;
}

File File::open(const Path& path, Access access, Share share) {
    return {path, access == Access::Read ? O_RDONLY : O_RDWR, share, 0};
}

File File::create(const Path& path, Share share) {
    File file(path, O_RDWR | O_CREAT, share, 0666);
    if (file.size() == 0) return file;
    if (heldByOthers(file.descriptor_, Opened)) throw FileError(FileCall::Open, path, SharingViolation, "It is in use");
    file.resize(0);
    return file;
}

File File::createNew(const Path& path, Share share, int permissions) {
    return {path, O_RDWR | O_CREAT | O_EXCL, share, permissions};
}

void File::close() noexcept {
    if (isOpen()) ::close(std::exchange(descriptor_, -1));
}

size_t File::readAt(uint64_t offset, std::span<char> buffer) const {
    size_t done = 0;
    const auto readMore = [&] {
        return pread(descriptor_, buffer.data() + done, buffer.size() - done, off_t(offset + done));
    };
    while (done < buffer.size()) {
        const long count = fileCall(FileCall::Read, path_, std::cref(readMore));
        if (count == 0) break;
        done += size_t(count);
    }
    return done;
}

void File::readExactlyAt(uint64_t offset, std::span<char> buffer) const {
    if (readAt(offset, buffer) < buffer.size())
        throw FileError(FileCall::Read, path_, ReadPastEnd, "The file ends too early");
}

void File::writeAt(uint64_t offset, std::string_view bytes) {
    size_t done = 0;
    const auto writeMore = [&] {
        return pwrite(descriptor_, bytes.data() + done, bytes.size() - done, off_t(offset + done));
    };
    while (done < bytes.size()) done += size_t(fileCall(FileCall::Write, path_, std::cref(writeMore)));
}

uint64_t File::size() const {
    struct stat status = {};
    if (fstat(descriptor_, &status) != 0) throw FileError(FileCall::Read, path_, errno);
    return uint64_t(status.st_size);
}

void File::resize(uint64_t size) {
    fileCall(FileCall::Resize, path_, [&] { return ftruncate(descriptor_, off_t(size)); });
}

void File::sync() {
    fileCall(FileCall::Sync, path_, [&] { return fdatasync(descriptor_); });
}

bool File::tryLock(uint64_t offset, uint64_t length) {
    if (writable_) return setLock(descriptor_, F_WRLCK, offset, length);
    // A read-only descriptor can take shared locks only, so it has to look for other holders itself.
    const Turn turn(descriptor_);
    return !heldByOthers(descriptor_, offset, length) && setLock(descriptor_, F_RDLCK, offset, length);
}

bool File::tryLockShared(uint64_t offset, uint64_t length) { return setLock(descriptor_, F_RDLCK, offset, length); }

bool File::lockedElsewhere(uint64_t offset, uint64_t length) const { return heldByOthers(descriptor_, offset, length); }

void File::unlock(uint64_t offset, uint64_t length) noexcept { setLock(descriptor_, F_UNLCK, offset, length); }

void FileWriter::write(std::string_view bytes) {
    constexpr size_t capacity = 1 << 20;
    if (buffer_.size() + bytes.size() > capacity) flush();
    if (bytes.size() < capacity) {
        buffer_ += bytes;
        return;
    }
    file_.writeAt(flushed_, bytes);
    flushed_ += bytes.size();
}

void FileWriter::flush() {
    file_.writeAt(flushed_, buffer_);
    flushed_ += buffer_.size();
    buffer_.clear();
}

std::string readFile(const Path& path) {
    const File file = File::open(path);
    std::string bytes(file.size(), '\0');
    bytes.resize(file.readAt(0, bytes));
    return bytes;
}

void writeFile(const Path& path, std::string_view bytes) { File::create(path).writeAt(0, bytes); }

void renameFile(const Path& from, const Path& to) {
    fileCall(FileCall::Rename, to, [&] { return rename(from.c_str(), to.c_str()); });
}

bool removeFile(const Path& path) {
    const std::optional<Path> found = findFile(path);
    if (found) fileCall(FileCall::Remove, *found, [&] { return unlink(found->c_str()); });
    return found.has_value();
}

void createFolders(const Path& path) {
    std::error_code error;
    create_directories(resolve(path), error);
    if (error) throw FileError(FileCall::Write, path, error.value());
}

uint64_t fileSize(const Path& path) { return uint64_t(statusOf(path).st_size); }

Time modificationTime(const Path& path) {
    const timespec time = statusOf(path).st_mtim;
    return Time(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

uint64_t freeDiskSpace(const Path& folder) {
    struct statvfs disk = {};
    if (statvfs(folder.empty() ? "." : resolve(folder).c_str(), &disk) != 0)
        throw FileError(FileCall::Open, folder, errno);
    return uint64_t(disk.f_bavail) * disk.f_frsize;
}

bool isSharedFolder(const Path& folder) {
    struct stat status = {};
    return stat(folder.empty() ? "." : resolve(folder).c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool keepsOwner(const Path& file) {
    struct stat status = {};
    return geteuid() == 0 || stat(resolve(file).c_str(), &status) != 0 || status.st_uid == geteuid();
}

TemporaryFolder::TemporaryFolder(const Path& parent, std::string_view prefix)
    : path_(parent / (std::string(prefix) + randomName())) {
    fileCall(FileCall::Write, parent, [&] { return mkdir(path_.c_str(), 0700); });
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!kept_) remove_all(path_, ignored);
}

}  // namespace os
