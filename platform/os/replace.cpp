#include "platform/os/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/os/leftovers.h"

// A set is swapped under a journal: a file beside the set that names the staging folder. Before the first member is
// touched, that folder gets old/ with a second link to each member about to go, and added/ with an empty file for each
// member that is new. Deleting the journal is the commit; while it exists, the swap can be undone from the two folders.

namespace os {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view stagingPrefix = ".staged-";

Path folderOf(const Path& file) { return file.has_parent_path() ? file.parent_path() : "."; }

Path journalOf(const Path& anchor) { return folderOf(anchor) / ("." + foldCase(anchor.filename().native()) + ".swap"); }

/// The folder in which to stage a replacement of `file`, cleared of the stagings of killed programs. While any journal
/// lies there, one of them may still be needed to undo its swap.
Path sweptFolderOf(const Path& file) {
    const Path folder = folderOf(file);
    if (listFiles(folder, ".*.swap").empty()) removeLeftoverFolders(folder, stagingPrefix);
    return folder;
}

/// Replacing a link would leave the real file as it was. A caller that means that file anchors the set where it lies.
void refuseLink(const Path& member) {
    if (fs::is_symlink(member))
        throw FileError(FileCall::Write, member, AccessDenied,
                        "It is a link. Open \"" + throughLinks(member).string() + "\" to change it");
}

void syncFolder(const Path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    ::close(descriptor);
}

/// Readies `staged` to take the place of `target`: on the disk, and with the permissions that `matchPermissions` gives.
void prepare(const Path& staged, const Path& target, Readers readers = Readers::Unchanged) {
    struct stat old = {};
    if (stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) throw FileError(FileCall::Write, target, EISDIR);
        if (access(target.c_str(), W_OK) != 0) throw FileError(FileCall::Write, target, errno);
    }
    matchPermissions(staged, target);
    if (readers == Readers::OwnerOnly) chmod(staged.c_str(), 0600);
    // Not through File: the caller may still hold the staged file exclusively.
    fileCall(FileCall::Sync, target, [&] {
        const int descriptor = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return -1;
        const int result = fdatasync(descriptor), reason = errno;
        ::close(descriptor);
        errno = reason;
        return result;
    });
}

void setAside(const Path& member, const Path& staging) {
    const Path aside = staging / "old" / member.filename();
    if (link(member.c_str(), aside.c_str()) != 0) renameFile(member, aside);  // FAT has no links
}

void undoSwap(const Path& folder, const Path& staging) {
    for (const Path& old : listFiles(staging / "old", "*")) renameFile(old, folder / old.filename());
    for (const Path& added : listFiles(staging / "added", "*")) removeFile(folder / added.filename());
    syncFolder(folder);
}

/// The journal, once no running commit holds it; closed when there is none.
File openAbandoned(const Path& journal) {
    for (int attempt = 0;; ++attempt) {
        try {
            File file = File::open(journal, Access::ReadWrite, Share::Exclusive);
            return fs::exists(journal) ? std::move(file) : File();
        } catch (const FileError& error) {
            if (error.code() == FileNotFound) return {};
            if (error.code() != SharingViolation || attempt == 500) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

void matchPermissions(const Path& staged, const Path& target) {
    struct stat old = {}, folder = {}, made = {};
    if (stat(target.c_str(), &old) == 0) {
        if (chown(staged.c_str(), old.st_uid, old.st_gid) != 0) [[maybe_unused]]
            const int ignored = chown(staged.c_str(), uid_t(-1), old.st_gid);
        chmod(staged.c_str(), old.st_mode & 0777);
    } else if (stat(folderOf(target).c_str(), &folder) == 0 && !(folder.st_mode & S_ISVTX) &&
               stat(staged.c_str(), &made) == 0) {
        // A folder with the sticky bit, such as /tmp, lets all write into it but keeps each one's files their own.
        mode_t mode = made.st_mode & 0777;
        if (folder.st_mode & S_IWGRP) {
            mode |= S_IRGRP | S_IWGRP;
            [[maybe_unused]] const int ignored = chown(staged.c_str(), uid_t(-1), folder.st_gid);
        }
        if (folder.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
        chmod(staged.c_str(), mode);
    }
}

Path throughLinks(const Path& path) {
    std::error_code error;
    const Path spelt = resolve(path), real = fs::canonical(spelt, error);
    return error ? spelt : real;
}

void replaceFileWith(const Path& target, const std::function<void(const Path&)>& write, Readers readers) {
    const Path real = throughLinks(target);
    const TemporaryFolder staging(sweptFolderOf(real), stagingPrefix);
    const Path staged = staging / real.filename();
    write(staged);
    prepare(staged, real, readers);
    renameFile(staged, real);
    syncFolder(folderOf(real));
}

void replaceFile(const Path& target, std::string_view bytes, Readers readers) {
    replaceFileWith(
        target, [&](const Path& staged) { writeFile(staged, bytes); }, readers);
}

FileSetReplacement::FileSetReplacement(const Path& anchor)
    : anchor_(resolve(anchor)), staging_(sweptFolderOf(anchor_), stagingPrefix) {}

bool FileSetReplacement::canHold(const Path& member) const { return sameFile(folderOf(member), folderOf(anchor_)); }

void FileSetReplacement::commit() {
    recoverFileSet(anchor_);
    const Path home = folderOf(anchor_), journalPath = journalOf(anchor_);
    const auto memberFor = [&](const Path& file) { return resolve(home / file.filename()); };
    const std::vector<Path> staged = listFiles(folder(), "*");
    std::vector<Path> members, obsolete;
    for (const Path& file : staged) prepare(file, members.emplace_back(memberFor(file)));
    for (const Path& name : dropped_)
        if (const Path member = memberFor(name); fs::is_regular_file(member) && !std::ranges::count(members, member) &&
                                                 !std::ranges::count(obsolete, member))
            obsolete.push_back(member);
    std::ranges::for_each(members, refuseLink);
    std::ranges::for_each(obsolete, refuseLink);
    createFolders(staging_ / "old");
    createFolders(staging_ / "added");

    File journal = File::createNew(journalPath);
    try {
        journal.writeAt(0, folder().filename().native());
        journal.sync();
        for (const Path& member : members)
            fs::exists(member) ? setAside(member, folder()) : writeFile(staging_ / "added" / member.filename(), "");
        for (const Path& member : obsolete) setAside(member, folder());
        for (const Path& written : {staging_ / "old", staging_ / "added", home}) syncFolder(written);

        for (size_t i = 0; i < staged.size(); ++i) renameFile(staged[i], members[i]);
        for (const Path& member : obsolete) removeFile(member);
        syncFolder(home);
        removeFile(journalPath);
    } catch (...) {
        try {
            undoSwap(home, folder());
            removeFile(journalPath);
        } catch (const FileError&) {
            if (journal.size() > 0) staging_.keep();  // for the next open to undo from
        }
        throw;
    }
    syncFolder(home);
}

void recoverFileSet(const Path& anchor) {
    const Path journalPath = journalOf(resolve(anchor));
    if (access(journalPath.c_str(), F_OK) != 0) return;
    const File journal = openAbandoned(journalPath);
    if (!journal.isOpen()) return;

    std::string name(64, '\0');
    name.resize(journal.readAt(0, name));
    const Path staging = folderOf(journalPath) / name;
    const auto isRealFolder = [](const Path& path) { return fs::is_directory(fs::symlink_status(path)); };
    const bool started = name.starts_with(stagingPrefix) && name.find('/') == name.npos && isRealFolder(staging) &&
                         isRealFolder(staging / "old") && isRealFolder(staging / "added");
    if (started) undoSwap(folderOf(journalPath), staging);
    removeFile(journalPath);
    std::error_code ignored;
    if (started) fs::remove_all(staging, ignored);
}

}  // namespace os
