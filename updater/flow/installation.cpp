#include "updater/flow/installation.h"

#include <ranges>
#include <thread>

#include "platform/os/leftovers.h"
#include "platform/os/replace.h"
#include "updater/archive/zip_file.h"
#include "updater/flow/process_control.h"

namespace updater {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view workPrefix = ".update-";
constexpr const char* inUseName = "in-use";

/// The work folders of other updates that no running updater holds.
void removeAbandoned(const os::Path& folder, const os::Path& own) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        const os::Path work = entry->path();
        std::error_code ignored;
        if (work == own || !work.filename().native().starts_with(workPrefix) ||
            !fs::is_directory(entry->symlink_status(ignored)))
            continue;
        try {
            const os::File held = os::File::open(work / inUseName, os::Access::ReadWrite, os::Share::Exclusive);
        } catch (const os::FileError& failure) {
            // One that has only just begun holds no mark yet.
            const bool young =
                fs::file_time_type::clock::now() - entry->last_write_time(ignored) < std::chrono::minutes(1);
            if (failure.code() != os::FileNotFound || young) continue;
        }
        fs::remove_all(work, ignored);
    }
}

/// The changes made so far. Unless they are kept, they are undone with this object, as far as they can be.
class Changes {
public:
    explicit Changes(os::Path backups) : backups_(std::move(backups)) {}
    ~Changes() {
        std::error_code ignored;
        for (const auto& [path, backup] : undo_ | std::views::reverse)
            backup.empty() ? void(fs::remove(path, ignored)) : fs::rename(backup, path, ignored);
    }

    void move(const os::Path& staged, const os::Path& place) {
        makeFolder(place.parent_path());
        os::Path backup;
        if (fs::exists(place)) {
            backup = backups_ / std::to_string(undo_.size());
            std::error_code noLinks;
            fs::create_hard_link(place, backup, noLinks);
            if (noLinks) fs::copy_file(place, backup);
        }
        os::renameFile(staged, place);
        undo_.emplace_back(place, backup);
    }

    void keep() { undo_.clear(); }

private:
    void makeFolder(const os::Path& folder) {
        if (fs::exists(folder)) return;
        makeFolder(folder.parent_path());
        os::createFolders(folder);
        undo_.emplace_back(folder, os::Path());
    }

    os::Path backups_;
    std::vector<std::pair<os::Path, os::Path>> undo_;
};

}  // namespace

Installation::Installation(const os::Path& folder, const os::Path& program)
    : folder_(fs::canonical(folder)),
      program_(fs::weakly_canonical(program)),
      work_(folder_, workPrefix),
      inUse_(os::File::createNew(work_ / inUseName)) {
    os::removeLeftoverFolders(folder_, workPrefix);
}

void Installation::stage() {
    const os::Path staging = work_ / "new";
    os::createFolders(staging);
    UnZipToFolder(archive(), staging);

    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(staging)) {
        if (entry.is_directory()) continue;
        const os::Path place = pathWithin(folder_, entry.path().lexically_relative(staging));
        if (fs::is_directory(place))
            throw std::runtime_error("The release has a file in place of the folder " + place.string() + ".");
        // A file keeps its permissions; an archive that was not made on Unix has no executable bits.
        os::matchPermissions(entry, place);
        os::File::open(entry).sync();
        moves_.emplace_back(entry, place);
    }
    if (std::ranges::partition(moves_, [&](const auto& move) { return move.second != program_; }).empty())
        throw std::runtime_error("The release does not hold " + program_.string() + ". Nothing was installed.");
}

void Installation::endProgram(std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (FindProcessIdByPath(program_) >= 0) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(program_.string() + " could not be closed. Nothing was changed.");
        KillProcessByPath(program_);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Installation::install() {
    Changes changes(work_.path());
    for (const auto& [staged, place] : moves_) changes.move(staged, place);
    changes.keep();
    removeAbandoned(folder_, work_.path());
}

}  // namespace updater
